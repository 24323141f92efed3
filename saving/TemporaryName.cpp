// Random names for temporary files.
#include "TemporaryName.h"

#include <string_view>

namespace Orvinder {

// Appends six random picks to Prefix without looking at the disk; callers find a clash when
// creating the file and draw again.
std::string RandomTemporaryName(const std::string& Prefix, std::minstd_rand& Random) {
    static constexpr std::string_view Characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Both bounds are inclusive: 62 characters give indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> Pick(0, Characters.size() - 1);
    std::string Name = Prefix;
    for (int Count = 0; Count < 6; ++Count) {
        Name += Characters[Pick(Random)];
    }
    return Name;
}

} // namespace Orvinder
