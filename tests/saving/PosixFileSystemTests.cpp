// The real file operations: results, the names of temporary files, and the exact
// error messages.
#include "FileSystemChecks.h"
#include "definitions/GedErrors.h"
#include "saving/PosixFileSystem.h"
#include "support/ExpectError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Orvinder {
namespace {

using Testing::ReadWholeFile;
using Testing::TTempFolder;
namespace fs = std::filesystem;

class PosixFileSystemTest : public testing::Test {
protected:
    std::string At(const std::string& Name) const { return (Folder.Path() / Name).string(); }

    TTempFolder Folder;
    TPosixFileSystem Files;
};

using Testing::ExpectError;
using Testing::ExpectErrorAround;

TEST_F(PosixFileSystemTest, FailuresNameTheFileAndTheSystemsReason) {
    Folder.WriteFile("file", "x");
    const std::string Missing = At("missing");
    const std::string Below = At("file/x");
    ExpectError([&] { Files.Create(Missing + "/x", TCreation::ReplaceExisting); },
                "Create file " + Missing + "/x: No such file or directory");
    ExpectError([&] { Files.Create(At("file"), TCreation::NewOnly); },
                "Create file " + At("file") + ": File exists");
    ExpectError([&] { Files.ReadAll(Missing); },
                "Open file " + Missing + ": No such file or directory");
    ExpectError([&] { Files.Rename(Missing, At("other")); },
                "Rename file " + Missing + " to " + At("other") + ": No such file or directory");
    ExpectError([&] { Files.Remove(Missing); },
                "Delete file " + Missing + ": No such file or directory");
    ExpectError([&] { Files.FlushFolder(Missing); },
                "Open file " + Missing + ": No such file or directory");
    ExpectError([&] { Files.Permissions(Below); }, "Examine file " + Below + ": Not a directory");
    // The file in the way is named, not the folder that was to be made below it.
    ExpectError([&] { Files.CreateFolder(Below); }, "Create file " + At("file") + ": File exists");
    ExpectError([&] { Files.CreateFolder(At("file")); }, "Create file " + At("file") + ": File exists");
    ExpectError([&] { Files.ListFolder(At("file")); }, "Open file " + At("file") + ": Not a directory");
}

TEST_F(PosixFileSystemTest, TemporaryFailuresNameTheTemporaryFile) {
    const std::string Missing = At("missing");
    ExpectErrorAround([&] { Files.CreateTemporary(Missing + "/t."); },
                      "Create file " + Missing + "/t.", ": No such file or directory");
    ExpectErrorAround([&] { Files.LinkTemporary(Missing, At("link.")); },
                      "Link file " + Missing + " as " + At("link."), ": No such file or directory");
}

TEST_F(PosixFileSystemTest, ExistsSeesEveryKindOfName) {
    Folder.WriteFile("file", "x");
    fs::create_symlink(At("nowhere"), At("dangling"));
    EXPECT_TRUE(Files.Exists(At("file")));
    EXPECT_TRUE(Files.Exists(At("dangling")));
    EXPECT_TRUE(Files.Exists(Folder.Path().string()));
    EXPECT_FALSE(Files.Exists(At("missing")));
    EXPECT_FALSE(Files.Exists(At("file/below"))) << "a file in place of a folder";
}

TEST_F(PosixFileSystemTest, PermissionsOfAFileOrOfNone) {
    Folder.WriteFile("file", "x");
    fs::permissions(At("file"), fs::perms(02640));
    EXPECT_EQ(Files.Permissions(At("file")), 02640u);
    EXPECT_EQ(Files.Permissions(At("missing")), std::nullopt);
}

TEST_F(PosixFileSystemTest, WrittenFileHoldsEveryByteAndTheBitsGiven) {
    std::string Bytes;
    for (int Index = 0; Index < 300000; ++Index) {
        Bytes += static_cast<char>(Index % 251);
    }
    const mode_t Mask = ::umask(077);
    std::unique_ptr<TOutputFile> File = Files.Create(At("out"), TCreation::NewOnly);
    ::umask(Mask);
    File->Write(Bytes);
    File->Write("");
    File->SetPermissions(0664);
    File->Flush();
    File->Close();
    EXPECT_EQ(ReadWholeFile(At("out")), Bytes);
    EXPECT_EQ(Files.ReadAll(At("out")), Bytes);
    EXPECT_EQ(Files.Permissions(At("out")), 0664u) << "not cut down by the creation mask";
}

TEST_F(PosixFileSystemTest, ReplaceExistingEmptiesTheFile) {
    Folder.WriteFile("old", "a long old content");
    std::unique_ptr<TOutputFile> File = Files.Create(At("old"), TCreation::ReplaceExisting);
    File->Write("new");
    File->Close();
    EXPECT_EQ(ReadWholeFile(At("old")), "new");
}

TEST_F(PosixFileSystemTest, FileDroppedUnclosedIsClosedAndKeepsWhatWasWritten) {
    {
        std::unique_ptr<TOutputFile> File = Files.Create(At("dropped"), TCreation::NewOnly);
        File->Write("part");
    }
    EXPECT_EQ(ReadWholeFile(At("dropped")), "part");
}

TEST_F(PosixFileSystemTest, TemporaryNamesAreNewAndFollowThePrefix) {
    Testing::ExpectTemporaryNamesAreNewAndFollowThePrefix(Files, At("control.ged."));
}

TEST_F(PosixFileSystemTest, FoldersAreMadeWithTheirParentsAndListed) {
    Testing::ExpectFoldersAreMadeAndListed(Files, Folder.Path());
}

TEST_F(PosixFileSystemTest, TemporaryLinkIsASecondNameOfTheSameFile) {
    Folder.WriteFile("file", "content");
    const std::string Link = Files.LinkTemporary(At("file"), At("file.gbk."));
    EXPECT_TRUE(Link.starts_with(At("file.gbk.")));
    EXPECT_EQ(Link.size(), At("file.gbk.").size() + 6);
    EXPECT_TRUE(fs::equivalent(Link, At("file")));
    EXPECT_EQ(fs::hard_link_count(At("file")), 2u);
}

TEST_F(PosixFileSystemTest, RenameReplacesTheTargetAndTheOldNameGoes) {
    Folder.WriteFile("from", "new");
    Folder.WriteFile("to", "old");
    Files.Rename(At("from"), At("to"));
    EXPECT_EQ(ReadWholeFile(At("to")), "new");
    EXPECT_FALSE(fs::exists(At("from")));
}

TEST_F(PosixFileSystemTest, RenameBetweenTwoLinksOfOneFileDropsTheOldName) {
    Folder.WriteFile("file", "content");
    fs::create_hard_link(At("file"), At("link"));
    Files.Rename(At("link"), At("file"));
    EXPECT_FALSE(fs::exists(At("link")));
    EXPECT_EQ(ReadWholeFile(At("file")), "content");
    EXPECT_EQ(fs::hard_link_count(At("file")), 1u);
}

TEST_F(PosixFileSystemTest, RemoveAndFlushFolder) {
    Folder.WriteFile("file", "x");
    Files.Remove(At("file"));
    EXPECT_FALSE(fs::exists(At("file")));
    EXPECT_NO_THROW(Files.FlushFolder(Folder.Path().string()));
}

} // namespace
} // namespace Orvinder
