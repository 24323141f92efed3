// A file's content state, and whether two paths name one file.
#include "copying/FileState.h"
#include "definitions/GedErrors.h"
#include "definitions/ReadGed.h"
#include "paths/PathRules.h"
#include "platform/Platform.h"
#include "support/ExpectError.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

using Testing::TTempFolder;
namespace fs = std::filesystem;

// The state of a file as the session takes it: of its bytes as the reader reads them.
TFileState StateOfFile(const std::string& Path) {
    const TGedText Bytes = ReadDefinitionBytes(Path);
    return TFileState::OfContent({Bytes.Begin(), Bytes.Size});
}

TEST(FileState, EqualExactlyWhenTheContentIs) {
    const TTempFolder Folder;
    // Many rounds of the hash, and a change far inside.
    std::string Long(200'000, 'x');
    Long[150'000] = 'y';
    const std::string LongFile = Folder.WriteFile("long.ged", Long);
    EXPECT_EQ(StateOfFile(LongFile), TFileState::OfContent(Long));
    EXPECT_TRUE(StateOfFile(LongFile).Exists());

    std::string Changed = Long;
    Changed[150'000] = 'x';
    EXPECT_NE(TFileState::OfContent(Changed), TFileState::OfContent(Long)) << "one byte, same size";
    EXPECT_NE(TFileState::OfContent(Long + "x"), TFileState::OfContent(Long));
    EXPECT_EQ(StateOfFile(Folder.WriteFile("copy.ged", Long)), StateOfFile(LongFile))
        << "another file with the same bytes";

    const TFileState Empty = StateOfFile(Folder.WriteFile("empty.ged", ""));
    EXPECT_TRUE(Empty.Exists());
    EXPECT_EQ(Empty, TFileState::OfContent(""));
    EXPECT_NE(Empty, TFileState()) << "an empty file is not a missing one";
    EXPECT_FALSE(TFileState().Exists());
}

// A change of one byte anywhere in a content of several megabytes, also at either
// side of a mebibyte's end, changes the state, and so do two mebibytes swapped.
TEST(FileState, AOneByteChangeOfABigContentIsFound) {
    constexpr std::size_t Block = std::size_t(1) << 20;
    for (const std::size_t Size : {Block, Block + 1, 3 * Block + Block / 2}) {
        std::string Big(Size, 'a');
        for (std::size_t At = 0; At < Size; ++At) {
            Big[At] = static_cast<char>('a' + (At * 7919 % 26));
        }
        const TFileState State = TFileState::OfContent(Big);
        EXPECT_EQ(TFileState::OfContent(std::string(Big)), State);
        for (const std::size_t At : {std::size_t(0), Block - 1, Block, Size / 2, Size - 1}) {
            if (At >= Size) {
                continue;
            }
            std::string Changed = Big;
            Changed[At] = static_cast<char>(Changed[At] ^ 1);
            EXPECT_NE(TFileState::OfContent(Changed), State) << Size << " bytes, at " << At;
        }
        // The same blocks in another order.
        if (Size >= 2 * Block) {
            std::string Swapped =
                Big.substr(Block, Block) + Big.substr(0, Block) + Big.substr(2 * Block);
            EXPECT_NE(TFileState::OfContent(Swapped), State);
        }
    }
}

TEST(FileState, FileThatCannotBeReadThrowsAsTheReaderDoes) {
    const TTempFolder Folder;
    const std::string Missing = PathString(Folder.Path() / "missing.ged");
    const std::string Directory = PathString(Folder.Path());
    struct {
        std::string Path;
        std::string Message;
    } Cases[] = {
        {Missing, "Cannot open file " + Missing + ": No such file or directory"},
        // POSIX opens a folder and fails at the read; Windows refuses to open it.
        {Directory, HostPathStyle == TPathStyle::Windows
                        ? "Cannot open file " + Directory + ": Permission denied"
                        : "Cannot read file " + Directory + ": Is a directory"},
    };
    for (const auto& Case : Cases) {
        Testing::ExpectError([&] { (void)StateOfFile(Case.Path); }, Case.Message);
    }
}

TEST(SameFile, SeesThroughEveryOtherNameOfOneFile) {
    const TTempFolder Folder;
    const fs::path Root = Folder.Path();
    const std::string File = Folder.WriteFile("A/control.ged", "0 HEAD\r\n");
    const std::string Twin = Folder.WriteFile("B/control.ged", "0 HEAD\r\n");
    // Symbolic links need a privilege on Windows that users lack: there the cases
    // through them are left out.
    const bool Symlinks = HostPathStyle == TPathStyle::Posix;
    if (Symlinks) {
        fs::create_directory_symlink(Root / "A", Root / "LinkToA");
        fs::create_symlink(FileSystemPath(File), Root / "link.ged");
    }
    fs::create_hard_link(FileSystemPath(File), Root / "hard.ged");
    const std::string Gone = PathString(Root / "Gone" / "control.ged");

    struct TCase {
        std::string Left;
        std::string Right;
        bool Same;
    };
    std::vector<TCase> Cases = {
        {File, File, true},
        {File, PathString(Root / "A" / ".." / "A" / "control.ged"), true},
        {File, PathString(Root / "A" / "." / "control.ged"), true},
        {File, PathString(Root / "hard.ged"), true},
        {File, Twin, false},
        {File, Gone, false},
        // Files that cannot be examined: the cleaned paths decide.
        {Gone, PathString(Root / "Gone" / ".." / "Gone" / "control.ged"), true},
        {Gone, PathString(Root / "Gone" / "other.ged"), false},
        {File, "", false},
        {"", "", false},
    };
    if (HostPathStyle == TPathStyle::Windows) {
        // Another spelling of the name, on file systems that ignore letter case.
        Cases.push_back({File, PathString(Root / "a" / "CONTROL.GED"), true});
    }
    if (Symlinks) {
        Cases.insert(Cases.end(),
                     {{File, PathString(Root / "LinkToA" / "control.ged"), true},
                      {File, PathString(Root / "link.ged"), true},
                      {PathString(Root / "hard.ged"), PathString(Root / "link.ged"), true},
                      {PathString(Root / "LinkToA" / "none.ged"),
                       PathString(Root / "A" / "none.ged"), true}});
    }
    for (const auto& Case : Cases) {
        EXPECT_EQ(SameFile(Case.Left, Case.Right), Case.Same) << Case.Left << " / " << Case.Right;
        EXPECT_EQ(SameFile(Case.Right, Case.Left), Case.Same) << Case.Right << " / " << Case.Left;
    }
}

} // namespace
} // namespace Orvinder
