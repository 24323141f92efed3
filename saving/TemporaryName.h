// The names of temporary files, shared by every file system of the save, and a file
// written whole under one.
#pragma once

#include "saving/FileSystem.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace Orvinder {

// Attempts at a free temporary name before giving up; six letters or digits
// leave 56 billion names, so a clash more than once means something else is wrong.
inline constexpr int TemporaryNameAttempts = 100;

// Prefix followed by six letters or digits drawn from Random.
std::string RandomTemporaryName(const std::string& Prefix, std::minstd_rand& Random);

// Writes Content to a new file named Prefix and six characters, gives it Bits
// when known, and flushes it to the disk. Returns its name; a failure leaves no file.
std::string WriteTemporary(TFileSystem& Files, const std::string& Prefix, std::string_view Content,
                           std::optional<unsigned> Bits);

// Removes the file, ignoring a failure: cleaning up after one failure must not hide
// the failure itself.
void RemoveQuietly(TFileSystem& Files, const std::string& Path);

} // namespace Orvinder
