// A file's content state, and whether two paths name one file.
#include "copying/FileState.h"
#include "definitions/GedErrors.h"
#include "paths/PathRules.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace Orvinder {
namespace {

using Testing::TTempFolder;
namespace fs = std::filesystem;

TEST(FileState, EqualExactlyWhenTheContentIs) {
    const TTempFolder Folder;
    // Longer than one block that Read takes at a time.
    std::string Long(200'000, 'x');
    Long[150'000] = 'y';
    const std::string LongFile = Folder.WriteFile("long.ged", Long);
    EXPECT_EQ(TFileState::Read(LongFile), TFileState::OfContent(Long));
    EXPECT_TRUE(TFileState::Read(LongFile).Exists());

    std::string Changed = Long;
    Changed[150'000] = 'x';
    EXPECT_NE(TFileState::OfContent(Changed), TFileState::OfContent(Long)) << "one byte, same size";
    EXPECT_NE(TFileState::OfContent(Long + "x"), TFileState::OfContent(Long));
    EXPECT_EQ(TFileState::Read(Folder.WriteFile("copy.ged", Long)), TFileState::Read(LongFile))
        << "another file with the same bytes";

    const TFileState Empty = TFileState::Read(Folder.WriteFile("empty.ged", ""));
    EXPECT_TRUE(Empty.Exists());
    EXPECT_EQ(Empty, TFileState::OfContent(""));
    EXPECT_NE(Empty, TFileState()) << "an empty file is not a missing one";
    EXPECT_FALSE(TFileState().Exists());
}

TEST(FileState, FileThatCannotBeReadThrowsAsTheReaderDoes) {
    const TTempFolder Folder;
    const std::string Missing = (Folder.Path() / "missing.ged").string();
    const std::string Directory = Folder.Path().string();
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
        try {
            TFileState::Read(Case.Path);
            ADD_FAILURE() << "no error for " << Case.Path;
        } catch (const TInputOutputError& Error) {
            EXPECT_EQ(std::string(Error.what()), Case.Message);
        }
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
        fs::create_symlink(File, Root / "link.ged");
    }
    fs::create_hard_link(File, Root / "hard.ged");
    const std::string Gone = (Root / "Gone" / "control.ged").string();

    struct TCase {
        std::string Left;
        std::string Right;
        bool Same;
    };
    std::vector<TCase> Cases = {
        {File, File, true},
        {File, (Root / "A" / ".." / "A" / "control.ged").string(), true},
        {File, (Root / "A" / "." / "control.ged").string(), true},
        {File, (Root / "hard.ged").string(), true},
        {File, Twin, false},
        {File, Gone, false},
        // Files that cannot be examined: the cleaned paths decide.
        {Gone, (Root / "Gone" / ".." / "Gone" / "control.ged").string(), true},
        {Gone, (Root / "Gone" / "other.ged").string(), false},
        {File, "", false},
        {"", "", false},
    };
    if (HostPathStyle == TPathStyle::Windows) {
        // Another spelling of the name, on file systems that ignore letter case.
        Cases.push_back({File, (Root / "a" / "CONTROL.GED").string(), true});
    }
    if (Symlinks) {
        Cases.insert(
            Cases.end(),
            {{File, (Root / "LinkToA" / "control.ged").string(), true},
             {File, (Root / "link.ged").string(), true},
             {(Root / "hard.ged").string(), (Root / "link.ged").string(), true},
             {(Root / "LinkToA" / "none.ged").string(), (Root / "A" / "none.ged").string(), true}});
    }
    for (const auto& Case : Cases) {
        EXPECT_EQ(SameFile(Case.Left, Case.Right), Case.Same) << Case.Left << " / " << Case.Right;
        EXPECT_EQ(SameFile(Case.Right, Case.Left), Case.Same) << Case.Right << " / " << Case.Left;
    }
}

} // namespace
} // namespace Orvinder
