// Checks that every file system of the program must pass, whichever system it serves.
#pragma once

#include "platform/Platform.h"
#include "saving/FileSystem.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

} // namespace Orvinder::Testing
