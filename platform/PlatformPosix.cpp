// Paths and definition-file text on POSIX systems: bytes, used as they are.
#include "Platform.h"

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

std::optional<std::string> FileNameText(std::string_view DefinitionText) {
    return std::string(DefinitionText);
}

} // namespace Orvinder
