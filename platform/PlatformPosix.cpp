// Paths and definition-file text on POSIX systems: bytes, used as they are.
#include "Platform.h"

#include <cstdlib>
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

std::string ResolvedPath(const std::string& Path) {
    std::error_code Error;
    std::filesystem::path Resolved = std::filesystem::weakly_canonical(Path, Error);
    if (Error) {
        Resolved = std::filesystem::absolute(Path, Error).lexically_normal();
    }
    return Error ? Path : Resolved.string();
}

std::optional<std::string> ProgramDataFolder() {
    // As the XDG base directories have it: a relative XDG_DATA_HOME is ignored.
    const char* DataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path Base;
    if (DataHome != nullptr && DataHome[0] == '/') {
        Base = DataHome;
    } else {
        const char* Home = std::getenv("HOME");
        if (Home == nullptr || Home[0] == '\0') {
            return std::nullopt;
        }
        Base = std::filesystem::path(Home) / ".local" / "share";
    }
    return (Base / "Orvinder").lexically_normal().string();
}

std::optional<std::string> FileNameText(std::string_view DefinitionText) {
    return std::string(DefinitionText);
}

} // namespace Orvinder
