// Checks that every file system of the program must pass, whichever system it serves.
#pragma once

#include "platform/Platform.h"
#include "saving/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Orvinder::Testing {

// Two temporary files made with one prefix: each named the prefix and six letters or
// digits, present and empty, and not the same file.
inline void ExpectTemporaryNamesAreNewAndFollowThePrefix(TFileSystem& Files,
                                                         const std::string& Prefix) {
    std::unique_ptr<TOutputFile> First = Files.CreateTemporary(Prefix);
    std::unique_ptr<TOutputFile> Second = Files.CreateTemporary(Prefix);
    for (const TOutputFile* File : {First.get(), Second.get()}) {
        const std::string& Name = File->Name();
        ASSERT_EQ(Name.size(), Prefix.size() + 6);
        EXPECT_TRUE(Name.starts_with(Prefix));
        for (const char Character : Name.substr(Prefix.size())) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(Character))) << Name;
        }
        EXPECT_TRUE(std::filesystem::exists(FileSystemPath(Name)));
        EXPECT_EQ(std::filesystem::file_size(FileSystemPath(Name)), 0u);
    }
    EXPECT_NE(First->Name(), Second->Name());
}

// A folder made with the folders above it, made again without complaint, and its
// names listed (none for a folder that is not there).
inline void ExpectFoldersAreMadeAndListed(TFileSystem& Files, const std::filesystem::path& Root) {
    const std::string Deep = PathString(Root / "one" / "two" / "three");
    EXPECT_EQ(Files.ListFolder(Deep), std::vector<std::string>{});
    Files.CreateFolder(Deep);
    Files.CreateFolder(Deep);
    EXPECT_TRUE(std::filesystem::is_directory(FileSystemPath(Deep)));
    Files.Create(PathString(FileSystemPath(Deep) / "file"), TCreation::NewOnly)->Close();
    Files.CreateFolder(PathString(FileSystemPath(Deep) / "inner"));
    std::vector<std::string> Names = Files.ListFolder(Deep);
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names, (std::vector<std::string>{"file", "inner"}));
}

} // namespace Orvinder::Testing
