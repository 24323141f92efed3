// The real file operations on Windows: results, the names of temporary files,
// attributes, files held open elsewhere, and the exact error messages.
#include "FileSystemChecks.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"
#include "platform/WindowsText.h"
#include "saving/WindowsFileSystem.h"
#include "support/ExpectError.h"
#include "support/HeldFileWindows.h"
#include "support/HostFiles.h"
#include "support/TempFolder.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

namespace Orvinder {
namespace {

using Testing::AttributesOf;
using Testing::FileNumber;
using Testing::ReadWholeFile;
using Testing::SetAttributesOf;
using Testing::ShareReadWrite;
using Testing::THeldFile;
using Testing::TTempFolder;
using Testing::Wide;
namespace fs = std::filesystem;

// Sharing reading, writing and deleting keeps an open that only examines a file from clashing with
// handles that others hold on it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Returns 0 if the file cannot be opened or examined. An existing file has at least one link, so 0
// is never mistaken for a real count.
DWORD LinkCount(const std::string& Path) {
    const HANDLE File = ::CreateFileW(Wide(Path).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION Information{};
    const bool Examined = ::GetFileInformationByHandle(File, &Information);
    ::CloseHandle(File);
    return Examined ? Information.nNumberOfLinks : 0;
}

// Makes the folder and those above it, for paths of any length.
void MakeFolders(const std::string& Folder) {
    // The search starts at index 3 to pass over a drive root such as "C:\". For "C:\a\b" the parts
    // are "C:\a" and then, when no further backslash is found, the whole path.
    for (std::size_t End = Folder.find('\\', 3);; End = Folder.find('\\', End + 1)) {
        const std::string Part = Folder.substr(0, End);
        // A folder that is already there is expected, since the upper parts usually exist; any
        // other reason stops the helper.
        if (!::CreateDirectoryW(Wide(Part).c_str(), nullptr)) {
            ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << Part;
        }
        if (End == std::string::npos) {
            return;
        }
    }
}

// Removes File and the folders above it up to and including Top, for paths of
// any length (which std::filesystem cannot walk here).
void RemoveDeep(const std::string& File, const std::string& Top) {
    EXPECT_TRUE(::DeleteFileW(Wide(File).c_str())) << File;
    // RemoveDirectoryW takes only empty folders, so the walk goes from the deepest one up. Top
    // must be a leading part of File, because only lengths are compared: with File "T\d\e\f" and
    // Top "T\d" it removes "T\d\e" and "T\d", and stops at "T", which is shorter than Top.
    for (std::string Folder = File.substr(0, File.rfind('\\')); Folder.size() >= Top.size();
         Folder = Folder.substr(0, Folder.rfind('\\'))) {
        EXPECT_TRUE(::RemoveDirectoryW(Wide(Folder).c_str())) << Folder;
    }
}

class WindowsFileSystemTest : public testing::Test {
protected:
    // Name may contain backslashes to reach below the test's folder, and the file need not exist.
    std::string At(const std::string& Name) const {
        return PathString(Folder.Path() / FileSystemPath(Name));
    }

    TTempFolder Folder;
    TWindowsFileSystem Files;
};

using Testing::ExpectError;
using Testing::ExpectErrorAround;

TEST_F(WindowsFileSystemTest, FailuresNameTheFileAndTheSystemsReason) {
    Folder.WriteFile("file", "x");
    const std::string Missing = At("missing");
    const std::string NotFound = SystemMessage(ERROR_FILE_NOT_FOUND);
    // A missing folder on the way gives ERROR_PATH_NOT_FOUND, while a missing last name gives
    // ERROR_FILE_NOT_FOUND. The expected texts come from SystemMessage, so they hold in whatever
    // language Windows speaks.
    ExpectError([&] { Files.Create(Missing + "\\x", TCreation::ReplaceExisting); },
                "Create file " + Missing + "\\x: " + SystemMessage(ERROR_PATH_NOT_FOUND));
    ExpectError([&] { Files.Create(At("file"), TCreation::NewOnly); },
                "Create file " + At("file") + ": " + SystemMessage(ERROR_FILE_EXISTS));
    ExpectError([&] { Files.ReadAll(Missing); }, "Open file " + Missing + ": " + NotFound);
    ExpectError([&] { Files.Rename(Missing, At("other")); },
                "Rename file " + Missing + " to " + At("other") + ": " + NotFound);
    ExpectError([&] { Files.Remove(Missing); }, "Delete file " + Missing + ": " + NotFound);
    ExpectError([&] { Files.FlushFolder(Missing); }, "Open file " + Missing + ": " + NotFound);
    // Paths inside the program are UTF-8; a byte that is none cannot reach the system.
    const std::string NotUtf8 = PathString(Folder.Path()) + "\\bad\xFF";
    ExpectError([&] { Files.Create(NotUtf8, TCreation::NewOnly); },
                "Create file " + NotUtf8 + ": " + SystemMessage(ERROR_NO_UNICODE_TRANSLATION));
    // The reason stands at the end of each message, so a line break left on it would end up in the
    // message too.
    EXPECT_FALSE(SystemMessage(ERROR_FILE_NOT_FOUND).ends_with("\n"));
}

TEST_F(WindowsFileSystemTest, TemporaryFailuresNameTheTemporaryFile) {
    const std::string Missing = At("missing");
    // The end of a temporary name is made up during the call, so only the text before and after it
    // can be compared.
    ExpectErrorAround([&] { Files.CreateTemporary(Missing + "\\t."); },
                      "Create file " + Missing + "\\t.",
                      ": " + SystemMessage(ERROR_PATH_NOT_FOUND));
    ExpectErrorAround([&] { Files.LinkTemporary(Missing, At("link.")); },
                      "Link file " + Missing + " as " + At("link."),
                      ": " + SystemMessage(ERROR_FILE_NOT_FOUND));
}

TEST_F(WindowsFileSystemTest, ExistsSeesFilesAndFolders) {
    Folder.WriteFile("file", "x");
    Folder.WriteFile("hidden", "x");
    SetAttributesOf(At("hidden"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_TRUE(Files.Exists(At("file")));
    EXPECT_TRUE(Files.Exists(At("FILE"))) << "names are compared without letter case";
    EXPECT_TRUE(Files.Exists(At("hidden")));
    EXPECT_TRUE(Files.Exists(PathString(Folder.Path())));
    EXPECT_FALSE(Files.Exists(At("missing")));
    // A missing or unsuitable parent is reported by Windows with a different error than a missing
    // file, yet Exists has to answer false and not throw.
    EXPECT_FALSE(Files.Exists(At("missing\\below")));
    EXPECT_FALSE(Files.Exists(At("file\\below"))) << "a file in place of a folder";
}

TEST_F(WindowsFileSystemTest, PermissionsAreTheAttributesANewFileTakesOver) {
    Folder.WriteFile("plain", "x");
    Folder.WriteFile("marked", "x");
    SetAttributesOf(At("marked"),
                    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    // The result is optional: 0 means a file with no attributes to take over, nullopt means that
    // there is no such file.
    EXPECT_EQ(Files.Permissions(At("plain")), 0u) << "archive is not taken over";
    EXPECT_EQ(Files.Permissions(At("marked")),
              FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Files.Permissions(At("missing")), std::nullopt);
    EXPECT_EQ(Files.Permissions(At("plain\\below")), std::nullopt);
}

TEST_F(WindowsFileSystemTest, WrittenFileHoldsEveryByteAndTheAttributesGiven) {
    std::string Bytes;
    for (int Index = 0; Index < 300000; ++Index) {
        // The pattern repeats every 251 bytes, which does not divide the usual buffer sizes: the
        // byte at offset 4096 is 80, not 0. A block lost, doubled or moved therefore shows, and so
        // does a translation of line ends, as the values 10 and 13 occur.
        Bytes += static_cast<char>(Index % 251);
    }
    std::unique_ptr<TOutputFile> File = Files.Create(At("out"), TCreation::NewOnly);
    File->Write(Bytes);
    File->Write("");
    // Windows checks the read-only attribute when a file is opened, so the handle already open can
    // still be flushed and closed afterwards.
    File->SetPermissions(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    File->Flush();
    File->Close();
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("out"))), Bytes);
    EXPECT_EQ(Files.ReadAll(At("out")), Bytes);
    // Archive was not among the attributes given; Windows sets it itself on a file that is
    // written.
    EXPECT_EQ(AttributesOf(At("out")), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                           FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE)
        << "the file was still written to after it became read-only";
}

TEST_F(WindowsFileSystemTest, ReplaceExistingEmptiesTheFileAndKeepsItsAttributes) {
    Folder.WriteFile("old", "a long old content");
    // Hidden is the awkward case: CreateFileW with CREATE_ALWAYS refuses a hidden file unless the
    // call also names that attribute.
    SetAttributesOf(At("old"), FILE_ATTRIBUTE_HIDDEN);
    std::unique_ptr<TOutputFile> File = Files.Create(At("old"), TCreation::ReplaceExisting);
    // The new content is shorter on purpose. If the file were not emptied first, it would read
    // "newong old content".
    File->Write("new");
    File->Close();
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("old"))), "new");
    EXPECT_NE(AttributesOf(At("old")) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFileSystemTest, FileDroppedUnclosedIsClosedAndKeepsWhatWasWritten) {
    {
        // Close() is left out on purpose: the end of the block destroys the object, which has to
        // release the handle without deleting the file.
        std::unique_ptr<TOutputFile> File = Files.Create(At("dropped"), TCreation::NewOnly);
        File->Write("part");
    }
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("dropped"))), "part");
    EXPECT_NO_THROW(Files.Remove(At("dropped"))) << "no handle is left open on it";
}

TEST_F(WindowsFileSystemTest, TemporaryNamesAreNewAndFollowThePrefix) {
    Testing::ExpectTemporaryNamesAreNewAndFollowThePrefix(Files, At("control.ged."));
}

TEST_F(WindowsFileSystemTest, FoldersAreMadeWithTheirParentsAndListed) {
    Testing::ExpectFoldersAreMadeAndListed(Files, Folder.Path());
}

TEST_F(WindowsFileSystemTest, TemporaryLinkIsASecondNameOfTheSameFile) {
    Folder.WriteFile("file", "content");
    const std::string Link = Files.LinkTemporary(At("file"), At("file.gbk."));
    EXPECT_TRUE(Link.starts_with(At("file.gbk.")));
    // Six made-up characters follow the prefix, so the name here is "file.gbk." with 9 characters
    // plus 6, 15 in all.
    EXPECT_EQ(Link.size(), At("file.gbk.").size() + 6);
    // Equal file numbers tell a link from a copy, which would have the same content too.
    EXPECT_EQ(FileNumber(Link), FileNumber(At("file")));
    EXPECT_EQ(LinkCount(At("file")), 2u);
}

TEST_F(WindowsFileSystemTest, RenameReplacesTheTargetAndTheOldNameGoes) {
    Folder.WriteFile("from", "new");
    Folder.WriteFile("to", "old");
    Files.Rename(At("from"), At("to"));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("to"))), "new");
    EXPECT_FALSE(fs::exists(FileSystemPath(At("from"))));
}

TEST_F(WindowsFileSystemTest, RenameBetweenTwoLinksOfOneFileDropsTheOldName) {
    Folder.WriteFile("file", "content");
    ASSERT_TRUE(::CreateHardLinkW(Wide(At("link")).c_str(), Wide(At("file")).c_str(), nullptr));
    // POSIX rename does nothing and leaves both names when they are links to one file. Here the
    // old name has to go, so callers need no special case for it.
    Files.Rename(At("link"), At("file"));
    EXPECT_FALSE(fs::exists(FileSystemPath(At("link"))));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("file"))), "content");
    EXPECT_EQ(LinkCount(At("file")), 1u);
}

TEST_F(WindowsFileSystemTest, RenameNeverReplacesAReadOnlyFile) {
    Folder.WriteFile("from", "new");
    Folder.WriteFile("to", "old");
    SetAttributesOf(At("to"), FILE_ATTRIBUTE_READONLY);
    ExpectError([&] { Files.Rename(At("from"), At("to")); },
                "Rename file " + At("from") + " to " + At("to") + ": " +
                    SystemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("to"))), "old");
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("from"))), "new");
}

TEST_F(WindowsFileSystemTest, RemoveTakesAReadOnlyNameAndLeavesTheAttributeOnTheOtherName) {
    Folder.WriteFile("file", "content");
    ASSERT_TRUE(::CreateHardLinkW(Wide(At("link")).c_str(), Wide(At("file")).c_str(), nullptr));
    // Attributes belong to the file and not to one of its names, so "link" becomes read-only as
    // well. DeleteFileW refuses such a name, so removing it takes more than a plain delete, and
    // "file" must still have both attributes afterwards.
    SetAttributesOf(At("file"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    Files.Remove(At("link"));
    EXPECT_FALSE(fs::exists(FileSystemPath(At("link"))));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("file"))), "content");
    EXPECT_EQ(AttributesOf(At("file")) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
}

TEST_F(WindowsFileSystemTest, RemoveAndFlushFolder) {
    Folder.WriteFile("file", "x");
    Files.Remove(At("file"));
    EXPECT_FALSE(fs::exists(FileSystemPath(At("file"))));
    // What a flush does to the disk cannot be seen from here; the test only shows that a folder is
    // accepted.
    EXPECT_NO_THROW(Files.FlushFolder(PathString(Folder.Path())));
}

// Another program reading the file that a rename would replace: the rename
// fails with the system's reason and leaves both files as they were, or, where
// the system lets a file shared for deleting be replaced, the reader keeps the
// old content.
TEST_F(WindowsFileSystemTest, RenameOntoAFileOpenElsewhere) {
    for (const bool ShareDelete : {false, true}) {
        Folder.WriteFile("from", "new");
        Folder.WriteFile("to", "old");
        THeldFile Reader(At("to"), ShareReadWrite | (ShareDelete ? FILE_SHARE_DELETE : 0));
        // Without FILE_SHARE_DELETE the rename has to end in the catch block. With it, either
        // outcome passes, but each must be complete: the target replaced and the old name gone, or
        // both files untouched.
        try {
            Files.Rename(At("from"), At("to"));
            EXPECT_TRUE(ShareDelete) << "replaced a file open without FILE_SHARE_DELETE";
            EXPECT_EQ(ReadWholeFile(FileSystemPath(At("to"))), "new");
            EXPECT_FALSE(fs::exists(FileSystemPath(At("from"))));
        } catch (const TInputOutputError& Error) {
            const std::string Start = "Rename file " + At("from") + " to " + At("to") + ": ";
            const std::string Message = Error.what();
            EXPECT_TRUE(Message == Start + SystemMessage(ERROR_ACCESS_DENIED) ||
                        Message == Start + SystemMessage(ERROR_SHARING_VIOLATION))
                << Message;
            EXPECT_EQ(ReadWholeFile(FileSystemPath(At("to"))), "old");
            EXPECT_EQ(ReadWholeFile(FileSystemPath(At("from"))), "new");
        }
        EXPECT_EQ(Reader.Content(), "old") << "the reader's file is unchanged";
        // The reader has to let go before the clean-up, as a file held without delete sharing
        // cannot be removed. After a successful rename "from" is already gone, and fs::remove then
        // just returns false.
        Reader.Close();
        fs::remove(FileSystemPath(At("from")));
        fs::remove(FileSystemPath(At("to")));
    }
}

// A virus scanner or indexer lets go of a file within moments; the rename waits
// for it instead of failing the save.
TEST_F(WindowsFileSystemTest, RenameWaitsForAFileHeldOpenForAMoment) {
    Folder.WriteFile("from", "new");
    Folder.WriteFile("to", "old");
    THeldFile Reader(At("to"), ShareReadWrite);
    // The rename begins while the file is still held, so it can only succeed by trying again for
    // longer than these 100 milliseconds.
    std::thread Release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Reader.Close();
    });
    // The check also catches the exception: if one left the test before join(), destroying the
    // running thread would end the whole program.
    EXPECT_NO_THROW(Files.Rename(At("from"), At("to")));
    Release.join();
    EXPECT_EQ(ReadWholeFile(FileSystemPath(At("to"))), "new");
    EXPECT_FALSE(fs::exists(FileSystemPath(At("from"))));
}

// Names beyond the ASCII range and paths beyond the classic 260 characters reach
// the disk as they are.
TEST_F(WindowsFileSystemTest, UnicodeNamesAndLongPaths) {
    std::string Deep = "Zo\xC3\xAB";
    // The start is 4 bytes and each round adds 41, so eight rounds give 332 bytes, past 260 even
    // before the temporary folder is put in front. Each single name stays at 40 characters, well
    // within the limit for one name.
    while (Deep.size() < 300) {
        Deep += "\\" + std::string(40, 'd');
    }
    for (const std::string& Name : {std::string("Zo\xC3\xAB\\\xE5\xB1\xB1\xE7\x94\xB0 control.ged"),
                                    Deep + "\\control.ged"}) {
        MakeFolders(PathString(FileSystemPath(At(Name)).parent_path()));
        // These are the steps of a careful replacement: write a temporary file next to the target,
        // close it, then rename it. Name() is still needed after Close().
        std::unique_ptr<TOutputFile> File = Files.CreateTemporary(At(Name) + ".");
        File->Write("content");
        File->Close();
        Files.Rename(File->Name(), At(Name));
        EXPECT_TRUE(Files.Exists(At(Name))) << Name;
        EXPECT_EQ(Files.ReadAll(At(Name)), "content") << Name;
        const std::string Link = Files.LinkTemporary(At(Name), At(Name) + ".gbk.");
        // The link must go again, or the folder would not be empty when RemoveDeep comes to it.
        Files.Remove(Link);
        Files.FlushFolder(PathString(FileSystemPath(At(Name)).parent_path()));
    }
    // The name is spelled out in UTF-16 and looked up directly, because a conversion wrong in the
    // same way for writing and reading would pass the checks above.
    const std::wstring Expected = Folder.Path().native() + L"\\Zo\u00EB\\\u5C71\u7530 control.ged";
    EXPECT_NE(::GetFileAttributesW(Expected.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the name on the disk is the UTF-16 of the UTF-8 name";
    // Top is the first folder below "Zoë", not "Zoë" itself, which still holds the file of the
    // first name and could not be removed as an empty folder.
    RemoveDeep(At(Deep + "\\control.ged"), At("Zo\xC3\xAB\\" + std::string(40, 'd')));
}

// The lock is a lock file beside the definition file, open with no sharing while
// it is held: any other Orvinder that opens it waits. Readers of the definition
// file are not kept out, and nothing stays behind.
TEST_F(WindowsFileSystemTest, LockIsALockFileHeldUntilItGoes) {
    const std::string Path = Folder.WriteFile("control.ged", "x");
    const std::wstring LockFile = Wide(Path + ".lock");
    {
        const std::unique_ptr<TFileLock> Held = Files.Lock(Path);
        const HANDLE Other = ::CreateFileW(LockFile.c_str(), GENERIC_READ, ShareAll, nullptr,
                                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(Other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        if (Other != INVALID_HANDLE_VALUE) {
            ::CloseHandle(Other);
        }
        EXPECT_EQ(ReadWholeFile(FileSystemPath(Path)), "x");
        EXPECT_EQ(Files.ReadAll(Path), "x");
    }
    EXPECT_EQ(::GetFileAttributesW(LockFile.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the lock file goes with the lock";
    EXPECT_NE(Files.Lock(Path), nullptr) << "and the lock can be taken again";
    ExpectError([&] { Files.Lock(At("missing/control.ged")); },
                "Lock file " + At("missing/control.ged") + ": " +
                    SystemMessage(ERROR_PATH_NOT_FOUND));
}

// A second lock waits as long as the first is held, and is taken once it goes.
TEST_F(WindowsFileSystemTest, SecondLockWaitsForTheFirst) {
    const std::string Path = Folder.WriteFile("control.ged", "x");
    std::unique_ptr<TFileLock> First = Files.Lock(Path);
    std::future<std::unique_ptr<TFileLock>> Second =
        std::async(std::launch::async, [&] { return TWindowsFileSystem().Lock(Path); });
    EXPECT_EQ(Second.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "taken while the first was held";
    First.reset();
    EXPECT_NE(Second.get(), nullptr);
}

// Symbolic links to files, where this system lets them be made (Wine does not).
TEST_F(WindowsFileSystemTest, LinksAreFollowedToTheFileTheyLeadTo) {
    Folder.WriteFile("real/control.ged", "x");
    ::CreateDirectoryW(Wide(At("db")).c_str(), nullptr);
    const auto Link = [&](const char* Name, const std::string& Target) {
        return Testing::MakeFileLink(Target, At(Name));
    };
    if (const std::string Refused = Link("db\\absolute", At("real\\control.ged"));
        !Refused.empty()) {
        GTEST_SKIP() << "no symbolic links here: " << Refused;
    }
    ASSERT_EQ(Link("db\\relative", "..\\real\\control.ged"), "");
    ASSERT_EQ(Link("db\\chain", "relative"), "");
    EXPECT_EQ(Files.ResolveLinks(At("real\\control.ged")), At("real\\control.ged"));
    EXPECT_EQ(Files.ResolveLinks(At("db\\absolute")), At("real\\control.ged"));
    EXPECT_EQ(Files.ResolveLinks(At("db\\relative")), At("db\\..\\real\\control.ged"));
    EXPECT_EQ(Files.ResolveLinks(At("db\\chain")), At("db\\..\\real\\control.ged"));
    EXPECT_EQ(Files.ResolveLinks(At("db\\missing")), At("db\\missing"));
}

} // namespace
} // namespace Orvinder
