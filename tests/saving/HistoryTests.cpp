// Saves that keep the file they replace as a version: what is kept, in which order of the
// save's steps, what a failure of any of those steps leaves, and the folder of each database.
#include "SaveFixture.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"
#include "saving/VersionStore.h"

#include <chrono>
#include <filesystem>

namespace Orvinder {
namespace {

using Testing::FileBytes;
using Testing::SavedAlpha;
using Testing::SavedAlphaAndGamma;
using Testing::SaveDest;
using Testing::Strings;

std::int64_t SecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class HistoryFixture : public Testing::SaveFixture {
protected:
    void SaveKeeping() { SaveChanges(Session, Files, TOutsideChange::Ask, &History); }

    std::vector<TVersion> Versions() {
        Testing::TRecordingFileSystem Quiet(DestFolder());
        return History.Versions(Quiet, DestPath);
    }
    // The versions' bytes, newest first.
    Strings VersionBytes() {
        Strings Bytes;
        for (const TVersion& Version : Versions()) {
            Bytes.push_back(Testing::ReadWholeFile(FileSystemPath(Version.File)));
        }
        return Bytes;
    }
    // The names in the database's history folder, sorted; none without one.
    Strings HistoryNames() const {
        Strings Names;
        const std::filesystem::path Folder = FileSystemPath(History.DatabaseFolder(DestPath));
        if (std::filesystem::exists(Folder)) {
            for (const auto& Entry : std::filesystem::directory_iterator(Folder)) {
                Names.push_back(PathString(Entry.path().filename()));
            }
        }
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    Testing::TTempFolder DataFolder;
    TVersionStore History{TVersionStore::HistoryFolderIn(PathString(DataFolder.Path()))};
};

TEST_F(HistoryFixture, EachSaveKeepsTheFileItReplacesWithItsTimeLinesAndSummary) {
    Load();
    Copy("Records/ALPHA");
    const std::int64_t Before = SecondsNow();
    SaveKeeping();
    Copy("Groups/GAMMA");
    SaveKeeping();
    const std::int64_t After = SecondsNow();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndGamma);
    EXPECT_EQ(VersionBytes(), (Strings{SavedAlpha, FileBytes(SaveDest)})) << "newest first";
    const std::vector<TVersion> Kept = Versions();
    ASSERT_EQ(Kept.size(), 2u);
    EXPECT_EQ(Kept[0].Number, 1);
    EXPECT_EQ(Kept[0].Lines, 8);
    EXPECT_EQ(Kept[0].Summary, Strings{"Copied group GAMMA"});
    EXPECT_EQ(Kept[1].Number, 2);
    EXPECT_EQ(Kept[1].Lines, 4);
    EXPECT_EQ(Kept[1].Summary, Strings{"Copied record ALPHA"});
    for (const TVersion& Version : Kept) {
        EXPECT_GE(Version.Time, Before);
        EXPECT_LE(Version.Time, After);
    }
    EXPECT_EQ(HistoryNames(), (Strings{"000001.ged", "000001.txt", "000002.ged", "000002.txt"}));
    EXPECT_EQ(DestNames(), (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk",
                                    "control.ged"}))
        << "nothing more in the database's folder";
}

TEST_F(HistoryFixture, VersionIsKeptAfterTheChecksAndBeforeTheBackUpAndTheFileChange) {
    Load();
    Copy("Records/ALPHA");
    SaveKeeping();
    const std::string Folder = History.DatabaseFolder(DestPath);
    const auto In = [&](const std::string& Name) {
        return PathString(FileSystemPath(Folder) / FileSystemPath(Name));
    };
    const std::string Notes = "time=" + std::to_string(Versions()[0].Time) +
                              "\nlines=4\nsummary=Copied record ALPHA\n";
    const Strings Expected = {
        "resolve control.ged",
        "lock control.ged",
        "permissions control.ged",
        "read control.ged",
        "permissions control.gbk",
        "create-temporary control.ged.~",
        "write control.ged.~ " + std::to_string(SavedAlpha.size()),
        "set-permissions control.ged.~ " + std::string(Testing::DestBits),
        "flush control.ged.~",
        "close control.ged.~",
        "create-folder " + Folder,
        "list " + Folder,
        "create-temporary " + In("000001.txt.~"),
        "write " + In("000001.txt.~") + " " + std::to_string(Notes.size()),
        "close " + In("000001.txt.~"),
        "rename " + In("000001.txt.~") + " to " + In("000001.txt"),
        "create-temporary " + In("000001.ged.~"),
        "write " + In("000001.ged.~") + " " + std::to_string(FileBytes(SaveDest).size()),
        "flush " + In("000001.ged.~"),
        "close " + In("000001.ged.~"),
        "rename " + In("000001.ged.~") + " to " + In("000001.ged"),
        "flush-folder " + Folder,
        "link control.ged as control.gbk.~",
        "rename control.gbk.~ to control.gbk",
        "flush-folder .",
        "rename control.ged.~ to control.ged",
        "flush-folder .",
    };
    const Strings& Steps = Files.Steps();
    ASSERT_GE(Steps.size(), Expected.size());
    EXPECT_EQ(Strings(Steps.begin(), Steps.begin() + static_cast<long>(Expected.size())),
              Expected);
    EXPECT_EQ(Testing::ReadWholeFile(FileSystemPath(In("000001.txt"))), Notes);
}

// A save of bytes that the file already holds, after another program wrote them.
TEST_F(HistoryFixture, SaveOfTheBytesTheFileHoldsKeepsNothing) {
    Load();
    Copy("Records/ALPHA");
    Folder.WriteFile("Dest/control.ged", SavedAlpha);
    Dialogs.Answer({TAnswer::Ok});
    SaveKeeping();
    EXPECT_EQ(Dialogs.Texts(), (Strings{FormatMessage(Messages::ChangedByAnotherProgram,
                                                      {Session.DestFile()})}));
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(HistoryNames(), Strings{});
    EXPECT_FALSE(Session.Modified());
}

TEST_F(HistoryFixture, NoneKeptWithACountOfNoneOrWithoutAHistory) {
    Load();
    History = TVersionStore(History.Folder(), 0);
    Copy("Records/ALPHA");
    SaveKeeping();
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndGamma);
    EXPECT_FALSE(std::filesystem::exists(FileSystemPath(History.Folder())));
}

TEST_F(HistoryFixture, NewestVersionsAreKeptUpToTheCountAndTheOldestDropped) {
    Load();
    History = TVersionStore(History.Folder(), 3);
    Testing::TRecordingFileSystem Real(DestFolder());
    for (int Round = 1; Round <= 5; ++Round) {
        History.Keep(Real, DestPath, "version " + std::to_string(Round), {});
    }
    EXPECT_EQ(VersionBytes(), (Strings{"version 5", "version 4", "version 3"}));
    EXPECT_EQ(HistoryNames(), (Strings{"000003.ged", "000003.txt", "000004.ged", "000004.txt",
                                       "000005.ged", "000005.txt"}));
}

TEST_F(HistoryFixture, TwentyFirstSaveDropsTheOldest) {
    Load();
    TObjectList WithAlpha;
    ReadDefinitionText(SavedAlpha, WithAlpha);
    TObjectList WithGamma;
    ReadDefinitionText(SavedAlphaAndGamma, WithGamma);
    Strings Replaced;
    for (int Round = 1; Round <= 21; ++Round) {
        Replaced.insert(Replaced.begin(), ReadDest("control.ged"));
        ASSERT_TRUE(Session.RestoreLines(Round % 2 == 1 ? WithAlpha : WithGamma,
                                         "Round " + std::to_string(Round)));
        SaveKeeping();
        ASSERT_EQ(Dialogs.Texts(), Strings{});
    }
    Replaced.resize(TVersionStore::DefaultCount);
    EXPECT_EQ(VersionBytes(), Replaced);
    EXPECT_EQ(Versions().front().Summary, Strings{"Round 21"});
    EXPECT_EQ(Versions().back().Summary, Strings{"Round 2"})
        << "the second save's version is the oldest left";
}

// Each step of keeping a version made to fail on a first save: the warning, and
// the definition file, its back-up and the history as they were.
class HistoryFaultFixture : public HistoryFixture, public testing::WithParamInterface<int> {};

TEST_P(HistoryFaultFixture, FailureRefusesTheSaveAndChangesNothing) {
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    Copy("Records/ALPHA");
    Copy("Groups/GAMMA");
    SaveKeeping();
    Copy("Records/BETA");
    const std::string Saved = ReadDest("control.ged");
    const Strings HistoryBefore = HistoryNames();
    // The steps of a later save before its version: resolve, lock, permissions,
    // read and the five of the temporary file.
    const int Step = 9 + GetParam();
    Files.ForgetSteps();
    Files.FailStep(Step);
    SaveKeeping();
    ASSERT_GE(Files.Steps().size(), static_cast<std::size_t>(Step));
    const std::string Failed = Files.Steps()[static_cast<std::size_t>(Step) - 1];
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{FormatMessage(Messages::HistoryFailed,
                                     {Session.DestFile(), "Injected failure: " + Failed})}));
    EXPECT_EQ(Dialogs.Shown().back().Type, TMessageType::Error);
    EXPECT_EQ(ReadDest("control.ged"), Saved);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_EQ(DestNames(), (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk",
                                    "control.ged"}));
    EXPECT_EQ(HistoryNames(), HistoryBefore) << "after " << Failed;
    EXPECT_TRUE(Session.Modified());

    Files.FailNothing();
    Dialogs.Forget();
    SaveKeeping();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(VersionBytes().front(), Saved);
    EXPECT_EQ(Versions().size(), 2u);
}

// From "create-folder" to the folder's flush: the twelve steps of a version.
INSTANTIATE_TEST_SUITE_P(EveryStep, HistoryFaultFixture, testing::Range(1, 13));

// A first save whose back-up cannot be made, or whose rename fails, takes back the
// version it kept, so that the next save does not keep the same bytes twice.
TEST_F(HistoryFixture, SaveThatFailsAfterItsVersionTakesTheVersionBack) {
    Load();
    Copy("Records/ALPHA");
    Files.FailStepsStartingWith("rename control.gbk.~");
    SaveKeeping();
    EXPECT_EQ(Dialogs.Texts(), (Strings{std::string(Messages::BackupFailed.Format)}));
    EXPECT_EQ(HistoryNames(), Strings{});
    Files.FailStepsStartingWith("rename control.ged.~");
    EXPECT_THROW(SaveKeeping(), TInputOutputError);
    EXPECT_EQ(HistoryNames(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    Files.FailNothing();
    SaveKeeping();
    EXPECT_EQ(VersionBytes(), Strings{FileBytes(SaveDest)});
}

TEST_F(HistoryFixture, WithoutAFolderForTheHistoryNothingIsWritten) {
    Load();
    const TVersionStore Nowhere("");
    Copy("Records/ALPHA");
    SaveChanges(Session, Files, TOutsideChange::Ask, &Nowhere);
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{FormatMessage(Messages::HistoryFailed,
                                     {Session.DestFile(),
                                      "No folder for the history of " + Session.DestFile() +
                                          ": the environment names no data folder of the user"})}));
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    EXPECT_EQ(DestNames(), Strings{"control.ged"});
}

TEST_F(HistoryFixture, OneDatabaseThroughLinksHasOneHistoryFolder) {
    Load();
    const std::filesystem::path Real = Folder.Path() / "Dest";
    try {
        std::filesystem::create_directory_symlink(Real, Folder.Path() / "FolderLink");
        std::filesystem::create_symlink(Real / "control.ged", Folder.Path() / "control.ged");
    } catch (const std::filesystem::filesystem_error&) {
        GTEST_SKIP() << "no symbolic links here";
    }
    const std::string Own = History.DatabaseFolder(DestPath);
    EXPECT_EQ(History.DatabaseFolder(PathString(Folder.Path() / "FolderLink" / "control.ged")),
              Own);
    EXPECT_EQ(History.DatabaseFolder(PathString(Folder.Path() / "control.ged")), Own);
    EXPECT_EQ(History.DatabaseFolder(PathString(Real / "." / "control.ged")), Own);
    EXPECT_NE(History.DatabaseFolder(SourcePath), Own);
    EXPECT_TRUE(PathString(FileSystemPath(Own).filename()).starts_with("Dest-"));
    EXPECT_EQ(PathString(FileSystemPath(Own).parent_path()), History.Folder());
}

} // namespace
} // namespace Orvinder
