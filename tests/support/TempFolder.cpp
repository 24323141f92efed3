// Temporary folders and whole-file helpers for tests.
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Orvinder::Testing {

TTempFolder::TTempFolder() {
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "orvinder-test-XXXXXX").string();
    if (mkdtemp(Pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    Root = Pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code Ignored;
    // Tests may have made files read-only; give everything back its write bit first.
    for (auto& Entry : std::filesystem::recursive_directory_iterator(Root, Ignored)) {
        std::filesystem::permissions(Entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Ignored);
    }
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ignored);
    std::filesystem::remove_all(Root, Ignored);
}

std::string TTempFolder::WriteFile(const std::string& Name, std::string_view Bytes) const {
    const std::filesystem::path FilePath = Root / Name;
    std::filesystem::create_directories(FilePath.parent_path());
    std::ofstream Stream(FilePath, std::ios::binary | std::ios::trunc);
    Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Stream) {
        throw std::runtime_error("cannot write " + FilePath.string());
    }
    return FilePath.string();
}

std::string ReadWholeFile(const std::filesystem::path& Path) {
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream) {
        throw std::runtime_error("cannot read " + Path.string());
    }
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

} // namespace Orvinder::Testing
