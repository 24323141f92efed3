// Temporary folders and whole-file helpers for tests.
#include "TempFolder.h"

#include "platform/Platform.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace Orvinder::Testing {

TTempFolder::TTempFolder() {
    // A new folder of a random name, made for this test alone and open to its
    // owner only, as mkdtemp() makes them (which Windows lacks).
    static constexpr std::string_view Characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device Seed;
    std::minstd_rand Random(Seed());
    std::uniform_int_distribution<std::size_t> Pick(0, Characters.size() - 1);
    const std::filesystem::path Temporary = std::filesystem::temp_directory_path();
    for (int Attempt = 0; Attempt < 100 && Root.empty(); ++Attempt) {
        std::string Name = "orvinder-test-";
        for (int Count = 0; Count < 6; ++Count) {
            Name += Characters[Pick(Random)];
        }
        if (std::filesystem::create_directory(Temporary / Name)) {
            Root = Temporary / Name;
        }
    }
    if (Root.empty()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all);
}

TTempFolder::~TTempFolder() {
    std::error_code Ignored;
    // Tests may have made files read-only; give everything back its write bit first.
    // A destructor may not throw, so the walk stops at the first error.
    std::filesystem::recursive_directory_iterator Entry(Root, Ignored);
    for (; !Ignored && Entry != std::filesystem::recursive_directory_iterator();
         Entry.increment(Ignored)) {
        std::error_code Unchanged;
        std::filesystem::permissions(Entry->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Unchanged);
    }
    Ignored.clear();
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, Ignored);
    std::filesystem::remove_all(Root, Ignored);
}

std::string TTempFolder::WriteFile(const std::string& Name, std::string_view Bytes) const {
    // With the system's own separators, as the program's paths have them.
    const std::filesystem::path FilePath = (Root / FileSystemPath(Name)).make_preferred();
    std::filesystem::create_directories(FilePath.parent_path());
    std::ofstream Stream(FilePath, std::ios::binary | std::ios::trunc);
    Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Stream) {
        throw std::runtime_error("cannot write " + PathString(FilePath));
    }
    return PathString(FilePath);
}

std::string ReadWholeFile(const std::filesystem::path& Path) {
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream) {
        throw std::runtime_error("cannot read " + PathString(Path));
    }
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

} // namespace Orvinder::Testing
