// The real file operations: results, the names of temporary files, and the exact
// error messages.
#include "FileSystemChecks.h"
#include "definitions/GedErrors.h"
#include "saving/PosixFileSystem.h"
#include "support/ExpectError.h"
#include "support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orvinder {
namespace {

using Testing::ReadWholeFile;
using Testing::TTempFolder;
namespace fs = std::filesystem;

// Calls the real file operations in a temporary folder and judges them by what the disk then
// holds, mostly seen through std::filesystem or ReadWholeFile and not through the class under
// test. Create and CreateTemporary hand out a TOutputFile, which is written, given its
// permissions, flushed and closed in that order. LinkTemporary and Rename are the two operations
// that together put a back-up in place. Failures are compared as text: the operation, the path or
// paths, and the system's reason.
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
    // The six characters after the prefix differ from run to run, so only the text before and
    // after them can be compared.
    ExpectErrorAround([&] { Files.CreateTemporary(Missing + "/t."); },
                      "Create file " + Missing + "/t.", ": No such file or directory");
    ExpectErrorAround([&] { Files.LinkTemporary(Missing, At("link.")); },
                      "Link file " + Missing + " as " + At("link."), ": No such file or directory");
}

TEST_F(PosixFileSystemTest, ExistsSeesEveryKindOfName) {
    Folder.WriteFile("file", "x");
    // A link whose target is missing still occupies its name. A check that followed the link would
    // call the name free.
    fs::create_symlink(At("nowhere"), At("dangling"));
    EXPECT_TRUE(Files.Exists(At("file")));
    EXPECT_TRUE(Files.Exists(At("dangling")));
    EXPECT_TRUE(Files.Exists(Folder.Path().string()));
    EXPECT_FALSE(Files.Exists(At("missing")));
    EXPECT_FALSE(Files.Exists(At("file/below"))) << "a file in place of a folder";
}

TEST_F(PosixFileSystemTest, PermissionsOfAFileOrOfNone) {
    Folder.WriteFile("file", "x");
    // Octal 02640 is the set-group-ID bit together with read and write for the owner and read for
    // the group. The result has to keep the bit above 0777 as well.
    fs::permissions(At("file"), fs::perms(02640));
    EXPECT_EQ(Files.Permissions(At("file")), 02640u);
    EXPECT_EQ(Files.Permissions(At("missing")), std::nullopt);
}

TEST_F(PosixFileSystemTest, WrittenFileHoldsEveryByteAndTheBitsGiven) {
    std::string Bytes;
    for (int Index = 0; Index < 300000; ++Index) {
        // The pattern repeats every 251 bytes, which fits no power of two: a block of 4096 bytes
        // lost or written twice shifts what follows by 80 places and shows in the comparison. Zero
        // bytes occur too.
        Bytes += static_cast<char>(Index % 251);
    }
    // With this mask a file created with 0664 would end up as 0600, so the final 0664 can only
    // come from SetPermissions. The mask belongs to the whole process and is put back straight
    // after the creation.
    const mode_t Mask = ::umask(077);
    std::unique_ptr<TOutputFile> File = Files.Create(At("out"), TCreation::NewOnly);
    ::umask(Mask);
    File->Write(Bytes);
    // An empty write is allowed and adds nothing.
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
    // Shorter than the old content on purpose: were the file not emptied first, it would read
    // "newong old content".
    File->Write("new");
    File->Close();
    EXPECT_EQ(ReadWholeFile(At("old")), "new");
}

TEST_F(PosixFileSystemTest, FileDroppedUnclosedIsClosedAndKeepsWhatWasWritten) {
    {
        std::unique_ptr<TOutputFile> File = Files.Create(At("dropped"), TCreation::NewOnly);
        // The block ends without Close, so the destructor has to close the file and leave the four
        // bytes in it.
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
    // Both names lead to one file, so the count of links below is two; a copy would leave it at
    // one.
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
    // POSIX rename reports success and does nothing when both names are links to the same file.
    // The old name would then stay behind, so Files.Rename has to see to it that it goes.
    Files.Rename(At("link"), At("file"));
    EXPECT_FALSE(fs::exists(At("link")));
    EXPECT_EQ(ReadWholeFile(At("file")), "content");
    EXPECT_EQ(fs::hard_link_count(At("file")), 1u);
}

TEST_F(PosixFileSystemTest, RemoveAndFlushFolder) {
    Folder.WriteFile("file", "x");
    Files.Remove(At("file"));
    EXPECT_FALSE(fs::exists(At("file")));
    // What reaches the disk cannot be observed here, so the test asks only that a real folder is
    // accepted.
    EXPECT_NO_THROW(Files.FlushFolder(Folder.Path().string()));
}

TEST_F(PosixFileSystemTest, LinksAreFollowedToTheFileTheyLeadTo) {
    Folder.WriteFile("real/control.ged", "x");
    fs::create_directories(At("db"));
    fs::create_symlink("../real/control.ged", At("db/relative"));
    fs::create_symlink(At("real/control.ged"), At("db/absolute"));
    fs::create_symlink("relative", At("db/chain"));
    fs::create_symlink("../real/missing.ged", At("db/dangling"));
    fs::create_symlink("loop", At("db/loop"));
    const struct {
        const char* Name;
        std::string Resolved;
    } Cases[] = {
        {"real/control.ged", At("real/control.ged")},
        {"db/relative", At("db/../real/control.ged")},
        {"db/absolute", At("real/control.ged")},
        {"db/chain", At("db/../real/control.ged")},
        {"db/dangling", At("db/../real/missing.ged")},
        {"db/missing", At("db/missing")},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Files.ResolveLinks(At(Case.Name)), Case.Resolved) << Case.Name;
    }
    ExpectError([&] { Files.ResolveLinks(At("db/loop")); },
                "Examine file " + At("db/loop") + ": Too many levels of symbolic links");
}

// Whether some descriptor of this process, other than one a lock holds, could lock
// the file at Path now; it takes no lock.
bool Lockable(const std::string& Path) {
    const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(Descriptor, 0) << Path;
    const bool Free = ::flock(Descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(Descriptor);
    return Free;
}

TEST_F(PosixFileSystemTest, LockIsHeldUntilItGoes) {
    Folder.WriteFile("control.ged", "x");
    {
        const std::unique_ptr<TFileLock> Held = Files.Lock(At("control.ged"));
        EXPECT_FALSE(Lockable(At("control.ged")));
        EXPECT_EQ(ReadWholeFile(At("control.ged")), "x") << "readers are not kept out";
    }
    EXPECT_TRUE(Lockable(At("control.ged")));
    EXPECT_NE(Files.Lock(At("missing")), nullptr) << "no file, nothing to wait for";
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()), 1)
        << "no lock file";
}

TEST_F(PosixFileSystemTest, LockOfAKilledProcessIsLetGo) {
    const std::string Path = Folder.WriteFile("control.ged", "x");
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        const std::unique_ptr<TFileLock> Held = TPosixFileSystem().Lock(Path);
        ::kill(::getpid(), SIGKILL);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status));
    EXPECT_TRUE(Lockable(Path)) << "nothing is left to block the next save";
    EXPECT_NE(Files.Lock(Path), nullptr);
}

// Whether a process waits in flock() for the lock of the file with this number, as
// the system's list of locks shows it.
bool SomeoneWaitsForTheLockOf(ino_t File) {
    std::ifstream Locks("/proc/locks");
    const std::string Number = ":" + std::to_string(File) + " ";
    for (std::string Line; std::getline(Locks, Line);) {
        if (Line.find("->") != std::string::npos && Line.find(Number) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Another save holds the lock, and renames its new file over the definition file
// while this one waits: once the old file's lock comes free, the lock taken is that
// of the file the name now has.
TEST_F(PosixFileSystemTest, LockWaitedForMovesOnToTheFileThatTookTheName) {
    const std::string Path = Folder.WriteFile("control.ged", "old");
    const int Old = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(Old, LOCK_EX), 0);
    struct stat OldFile {};
    ASSERT_EQ(::fstat(Old, &OldFile), 0);

    std::future<std::unique_ptr<TFileLock>> Waiting =
        std::async(std::launch::async, [&] { return TPosixFileSystem().Lock(Path); });
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!SomeoneWaitsForTheLockOf(OldFile.st_ino)) {
        ASSERT_LT(std::chrono::steady_clock::now(), Deadline) << "the lock was not waited for";
        std::this_thread::yield();
    }
    fs::rename(Folder.WriteFile("control.ged.new", "new"), Path);
    ::close(Old);
    const std::unique_ptr<TFileLock> Held = Waiting.get();

    EXPECT_FALSE(Lockable(Path)) << "the lock is on the file that has the name";
    EXPECT_EQ(ReadWholeFile(Path), "new");
}

} // namespace
} // namespace Orvinder
