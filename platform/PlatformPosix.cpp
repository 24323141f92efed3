// Paths and definition-file text on POSIX systems: bytes, used as they are.
#include "Platform.h"

#include <system_error>

namespace Orvinder {

std::filesystem::path FileSystemPath(std::string_view Path) {
    return std::filesystem::path(Path);
}

std::string PathString(const std::filesystem::path& Path) {
    return Path.string();
}

std::FILE* OpenForReading(const std::string& Path) {
    return std::fopen(Path.c_str(), "rb");
}

std::optional<bool> HaveOneIdentity(const std::string& Left, const std::string& Right) {
    std::error_code Error;
    const bool Equivalent = std::filesystem::equivalent(Left, Right, Error);
    if (Error) {
        return std::nullopt;
    }
    return Equivalent;
}

std::vector<std::string> DriveRoots() {
    return {};
}

std::optional<std::string> FileNameText(std::string_view DefinitionText) {
    return std::string(DefinitionText);
}

} // namespace Orvinder
