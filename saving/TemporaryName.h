// The names of temporary files, shared by every file system of the save.
#pragma once

#include <random>
#include <string>

namespace Orvinder {

// Attempts at a free temporary name before giving up; six letters or digits
// leave 56 billion names, so a clash more than once means something else is wrong.
inline constexpr int TemporaryNameAttempts = 100;

// Prefix followed by six letters or digits drawn from Random.
std::string RandomTemporaryName(const std::string& Prefix, std::minstd_rand& Random);

} // namespace Orvinder
