// The save's main road: the definition file, the back-up, the flags, and the
// exact file operations of a first and a later save.
#include "SaveFixture.h"
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "dialogs/Messages.h"
#include "support/HostFiles.h"

namespace Orvinder {
namespace {

using Testing::DataBytes;
using Testing::DestBits;
using Testing::FileBytes;
using Testing::RecordTypeSteps;
using Testing::SavedAlpha;
using Testing::SavedAlphaAndBeta;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::Strings;
using Testing::TreeLines;
namespace fs = std::filesystem;

// Runs saves on a real temporary folder through the recording file system, then compares the files
// on disk, the dialogs shown, the flags of the session and the list of steps. A test loads both
// databases, copies something and saves, because a save does nothing until a copy has enabled the
// button. The first save after choosing a destination also makes the back-up, and later ones leave
// it alone. Where a save is stopped, the tests expect the old files untouched and the copies still
// waiting, so that saving can be tried again.
unsigned PermissionBits(const std::string& Path) {
    return static_cast<unsigned>(fs::status(FileSystemPath(Path)).permissions() & fs::perms::mask);
}

TEST_F(SaveFixture, FirstSaveReplacesAnOldBackUpWithThePreviousFileItself) {
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    Copy("Records/ALPHA");
    const Strings DestTree = TreeLines(Session.DestTree());
    const unsigned long long PreviousFile = FileNumber("control.ged");

    Save();

    EXPECT_EQ(Dialogs.Texts(), Strings{}) << "a successful save says nothing";
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest)) << "the old file, byte for byte";
    EXPECT_EQ(FileNumber("control.gbk"), PreviousFile) << "moved, not copied";
    EXPECT_NE(FileNumber("control.ged"), PreviousFile);
    EXPECT_EQ(DestNames(),
              (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk", "control.ged"}))
        << "no temporary file is left";
    EXPECT_TRUE(Session.BackedUp());
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanSave());
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftUnknown);
    EXPECT_EQ(Session.NewRecordTypes().EntryCount(), 3) << "a new registry";
    EXPECT_EQ(TreeLines(Session.DestTree()), DestTree) << "the trees stay as they are";
}

TEST_F(SaveFixture, FirstSaveRunsTheseStepsInThisOrder) {
    Load();
    Copy("Records/ALPHA");
    Save();
    const std::string Size = std::to_string(SavedAlpha.size());
    EXPECT_EQ(Files.Steps(), (Strings{
                                 "resolve control.ged",
                                 "lock control.ged",
                                 "permissions control.ged",
                                 "read control.ged",
                                 "permissions control.gbk",
                                 "create-temporary control.ged.~",
                                 "write control.ged.~ " + Size,
                                 "set-permissions control.ged.~ " + std::string(DestBits),
                                 "flush control.ged.~",
                                 "close control.ged.~",
                                 "link control.ged as control.gbk.~",
                                 "rename control.gbk.~ to control.gbk",
                                 "flush-folder .",
                                 "rename control.ged.~ to control.ged",
                                 "flush-folder .",
                                 "unlock control.ged",
                                 "exists ALPHA.dat",
                                 "create ALPHA.ind",
                                 "write ALPHA.ind 256",
                                 "flush ALPHA.ind",
                                 "close ALPHA.ind",
                                 "create-new ALPHA.dat",
                                 "write ALPHA.dat 8064",
                                 "flush ALPHA.dat",
                                 "close ALPHA.dat",
                                 "create ALPHA.spc",
                                 "write ALPHA.spc 256",
                                 "flush ALPHA.spc",
                                 "close ALPHA.spc",
                                 "flush-folder .",
                             }));
}

TEST_F(SaveFixture, LaterSaveRewritesTheFileAndLeavesTheBackUpAlone) {
    Load();
    Copy("Records/ALPHA");
    Save();
    const unsigned long long BackUp = FileNumber("control.gbk");
    Files.ForgetSteps();

    Copy("Records/BETA");
    Save();

    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest))
        << "the back-up keeps the file as it was before the first save";
    EXPECT_EQ(FileNumber("control.gbk"), BackUp);
    Strings Expected = {
        "resolve control.ged",
        "lock control.ged",
        "permissions control.ged",
        "read control.ged",
        "create-temporary control.ged.~",
        "write control.ged.~ " + std::to_string(SavedAlphaAndBeta.size()),
        "set-permissions control.ged.~ " + std::string(DestBits),
        "flush control.ged.~",
        "close control.ged.~",
        "rename control.ged.~ to control.ged",
        "flush-folder .",
        "unlock control.ged",
    };
    const Strings Beta = RecordTypeSteps("BETA");
    Expected.insert(Expected.end(), Beta.begin(), Beta.end());
    EXPECT_EQ(Files.Steps(), Expected)
        << "ALPHA's files were made by the first save and are not made again";
    EXPECT_EQ(Dialogs.Texts(), Strings{});
}

TEST_F(SaveFixture, ChoosingTheDestinationAgainMakesTheNextSaveBackUpAnew) {
    Load();
    Copy("Records/ALPHA");
    Save();
    // Everything was saved, so no question comes up and no answer is prepared.
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    ASSERT_FALSE(Session.BackedUp());

    Copy("Records/BETA");
    Save();

    // Choosing the file again, even the same one, clears BackedUp. The next save therefore
    // replaces the back-up, and the content from before the first save is gone.
    EXPECT_EQ(ReadDest("control.gbk"), SavedAlpha) << "the file as the first save left it";
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    EXPECT_TRUE(Session.BackedUp());
}

TEST_F(SaveFixture, CopiesAbandonedBeforeACancelledChooserAreNeverSaved) {
    Load();
    Copy("Records/ALPHA");
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChoiceCancelled();

    Save();
    EXPECT_TRUE(Files.Steps().empty()) << "the Save button is disabled: nothing happens";
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));

    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(ReadDest("control.ged"),
              FileBytes({"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @GAMMA@ GROUP ",
                         "1 FIELD text", "0 @SEX@ CHOICE "}))
        << "the later copy alone";
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}))
        << "no data files for the abandoned record";
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
}

TEST_F(SaveFixture, NothingHappensWhileTheSaveButtonIsDisabled) {
    Load();
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::NothingToSave, ""}));
    EXPECT_TRUE(Files.Steps().empty());
    EXPECT_EQ(DestNames(), (Strings{"control.ged"}));
    EXPECT_FALSE(Session.BackedUp());
}

TEST_F(SaveFixture, NothingHappensWithoutADestination) {
    Testing::TScriptedDialogs NoDialogs;
    TCopySession Empty(NoDialogs);
    SaveChanges(Empty, Files);
    EXPECT_TRUE(Files.Steps().empty());
    EXPECT_TRUE(NoDialogs.Shown().empty());
}

class PermissionFixture : public SaveFixture, public testing::WithParamInterface<unsigned> {};

TEST_P(PermissionFixture, NewFileAndBackUpKeepThePermissionBits) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "Windows has no permission bits; its attributes are tested on their own";
    }
    Load();
    // Replaces the 0640 that Load sets, and must come before Save, which reads the bits from the
    // file.
    fs::permissions(DestPath, fs::perms(GetParam()));
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(PermissionBits(InDest("control.ged")), GetParam());
    // The back-up gets the bits without any step to set them, since it is the old file itself
    // under a new name.
    EXPECT_EQ(PermissionBits(InDest("control.gbk")), GetParam());
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
}

INSTANTIATE_TEST_SUITE_P(Bits, PermissionFixture, testing::Values(0600u, 0644u, 0664u, 0604u));

TEST_F(SaveFixture, LaterSaveRecreatesAMissingDefinitionFile) {
    Load();
    Copy("Records/ALPHA");
    Save();
    fs::remove(DestPath);
    Files.ForgetSteps();
    Copy("Records/BETA");
    Dialogs.Answer({TAnswer::Ok});
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndBeta);
    EXPECT_EQ(
        Strings(Files.Steps().begin(), Files.Steps().begin() + 13),
        (Strings{"resolve control.ged", "lock control.ged", "permissions control.ged",
                 "unlock control.ged", "lock control.ged", "permissions control.ged",
                 "create-temporary control.ged.~",
                 "write control.ged.~ " + std::to_string(SavedAlphaAndBeta.size()),
                 "flush control.ged.~", "close control.ged.~",
                 "rename control.ged.~ to control.ged", "flush-folder .", "unlock control.ged"}))
        << "no bits to keep: the new file keeps those it was created with; no back-up";
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::RemovedByAnotherProgram, {DestPath})}));
}

TEST_F(SaveFixture, FirstSaveWithoutADefinitionFileAsksAndCancelWritesNothing) {
    Load();
    Copy("Records/ALPHA");
    fs::remove(DestPath);
    Dialogs.Answer({TAnswer::Cancel});
    Save();
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::RemovedByAnotherProgram, {DestPath})}));
    EXPECT_TRUE(DestNames().empty()) << "neither the new file nor a temporary one";
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);
}

TEST_F(SaveFixture, OldBackUpThatCannotBeReplacedStopsTheSave) {
    Load();
    // A folder with something in it cannot be replaced by a file, even by root.
    Folder.WriteFile("Dest/control.gbk/inside", "kept");
    Copy("Records/ALPHA");

    Save();

    EXPECT_EQ(Dialogs.Shown(), (std::vector{Testing::Expected(Messages::BackupFailed)}));
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest)) << "neither moved nor written";
    EXPECT_EQ(ReadDest("control.gbk/inside"), "kept");
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}))
        << "the temporary file and the staged back-up are gone";
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftNewRecord);

    fs::remove_all(InDest("control.gbk"));
    Dialogs.Forget();
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
}

TEST_F(SaveFixture, OldBackUpThatCannotBeDeletedStopsTheSave) {
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    Copy("Records/ALPHA");
    // What a locked or protected back-up does to the rename that would replace it.
    Files.FailStepsStartingWith("rename control.gbk.~ to control.gbk");
    Save();
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Testing::Expected(Messages::BackupFailed)}));
    EXPECT_EQ(ReadDest("control.gbk"), "an old back-up");
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
}

TEST_F(SaveFixture, ReadOnlyFolderFailsBeforeAnythingChanges) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "a folder's read-only attribute does not stop writing in it on Windows";
    }
    if (Testing::RunsAsSuperUser()) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    Copy("Records/ALPHA");
    fs::permissions(DestFolder(), fs::perms(0555));
    try {
        Save();
        ADD_FAILURE() << "no error";
    } catch (const TInputOutputError& Error) {
        EXPECT_EQ(std::string(Error.what()), "Create file " + DestPath + ": Permission denied")
            << "the definition file, not the temporary file that could not be made";
    }
    fs::permissions(DestFolder(), fs::perms(0755));
    EXPECT_EQ(ReadDest("control.gbk"), "an old back-up");
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
}

TEST_F(SaveFixture, WhereLinksFailTheBackUpIsAFlushedCopy) {
    Load();
    Copy("Records/ALPHA");
    const unsigned long long PreviousFile = FileNumber("control.ged");
    const unsigned PreviousBits = PermissionBits(DestPath);
    Files.FailStepsStartingWith("link ");
    Save();

    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_NE(FileNumber("control.gbk"), PreviousFile);
    EXPECT_EQ(PermissionBits(InDest("control.gbk")), PreviousBits);
    EXPECT_EQ(ReadDest("control.ged"), SavedAlpha);
    const std::string OldSize = std::to_string(FileBytes(SaveDest).size());
    const Strings BackUpSteps(Files.Steps().begin() + 10, Files.Steps().begin() + 19);
    EXPECT_EQ(BackUpSteps, (Strings{
                               "link control.ged as control.gbk.~",
                               "create-temporary control.gbk.~",
                               "write control.gbk.~ " + OldSize,
                               "set-permissions control.gbk.~ " + std::string(DestBits),
                               "flush control.gbk.~",
                               "close control.gbk.~",
                               "rename control.gbk.~ to control.gbk",
                               "flush-folder .",
                               "rename control.ged.~ to control.ged",
                           }));
    EXPECT_EQ(DestNames(),
              (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk", "control.ged"}));
}

// SaveDest with ALPHA as the source has it, in the form a save writes: replacing
// its picture changes no byte.
const Strings WrittenWithAlpha = {"0 HEAD ",           "0 @OLD@ RECORD ", "1 FIELD text",
                                  "0 @ALPHA@ RECORD ", "1 FIELD text",    "1 @Card@ PICTURE c",
                                  "2 CONT c1",         "0 @SEX@ CHOICE "};

TEST_F(SaveFixture, SaveThatChangesNoByteWritesNothingAndEndsTheUnsavedChanges) {
    Load(Testing::SaveSource, WrittenWithAlpha);
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    const unsigned long long File = FileNumber("control.ged");
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    ASSERT_TRUE(Session.Modified());
    Dialogs.Forget();

    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Unchanged, ""}));

    EXPECT_EQ(Files.Steps(),
              (Strings{"resolve control.ged", "lock control.ged", "permissions control.ged",
                       "read control.ged", "unlock control.ged"}))
        << "nothing written, renamed or backed up";
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.gbk"), "an old back-up") << "the only back-up is kept";
    EXPECT_EQ(FileNumber("control.ged"), File);
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanSave());
    EXPECT_FALSE(Session.BackedUp()) << "the next save that writes makes the back-up";

    // A later copy that does change the file is saved as a first save.
    Copy("Groups/GAMMA");
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(WrittenWithAlpha));
}

// The same bytes do not make a save that has data files to make unchanged.
TEST_F(SaveFixture, SameBytesWithDataFilesDueAreSaved) {
    Load(Testing::SaveSource, WrittenWithAlpha);
    Copy("Records/BETA");
    // Another program writes exactly what this save would.
    Folder.WriteFile("Dest/control.ged", WriteLines(Session.DestLines()));
    Dialogs.Answer({TAnswer::Ok});
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
    EXPECT_EQ(ReadDest("BETA.dat"), DataBytes);
    EXPECT_FALSE(Session.Modified());
}

// Read-only files, whoever runs the program: the save looks at the permission bits
// (the read-only attribute on Windows) and refuses before anything changes.
struct TReadOnlyCase {
    const char* Name;
    bool DefinitionReadOnly;
    bool BackUpReadOnly;
    bool LaterSave;      // a save has made the back-up already
    const char* Refused; // the file named, or empty when the save goes on
};

void PrintTo(const TReadOnlyCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class ReadOnlyFixture : public SaveFixture, public testing::WithParamInterface<TReadOnlyCase> {
protected:
    void TearDown() override {
        for (const char* Name : {"control.ged", "control.gbk"}) {
            if (fs::exists(InDest(Name))) {
                fs::permissions(InDest(Name), fs::perms::owner_write, fs::perm_options::add);
            }
        }
    }
};

TEST_P(ReadOnlyFixture, ReadOnlyFileIsNeverReplaced) {
    const TReadOnlyCase& Case = GetParam();
    Load();
    Folder.WriteFile("Dest/control.gbk", "an old back-up");
    if (Case.LaterSave) {
        Copy("Records/ALPHA");
        ASSERT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    }
    Copy("Groups/GAMMA");
    const auto ReadOnly = [&](const char* Name) {
        fs::permissions(InDest(Name),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    if (Case.DefinitionReadOnly) {
        ReadOnly("control.ged");
    }
    if (Case.BackUpReadOnly) {
        ReadOnly("control.gbk");
    }
    const std::string DefinitionBefore = ReadDest("control.ged");
    const std::string BackUpBefore = ReadDest("control.gbk");
    Files.ForgetSteps();

    const TSaveResult Result = Save();

    if (*Case.Refused == '\0') {
        EXPECT_EQ(Result, (TSaveResult{TSaveOutcome::Saved, ""}));
        EXPECT_EQ(Dialogs.Texts(), Strings{});
        EXPECT_NE(ReadDest("control.ged"), DefinitionBefore);
        EXPECT_EQ(ReadDest("control.gbk"), BackUpBefore);
        return;
    }
    const std::string Named = std::string(Case.Refused) == "control.ged" ? DestPath : BackUpPath();
    EXPECT_EQ(Result, (TSaveResult{TSaveOutcome::Refused,
                                   FormatMessage(Messages::ReadOnlyNotReplaced, {Named})}));
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Testing::Expected(Messages::ReadOnlyNotReplaced, {Named})}));
    EXPECT_EQ(Dialogs.Shown()[0].Text,
              Named + " is read-only, so Orvinder does not replace it. Nothing was written.");
    EXPECT_EQ(ReadDest("control.ged"), DefinitionBefore);
    EXPECT_EQ(ReadDest("control.gbk"), BackUpBefore);
    EXPECT_EQ(DestNames(), Case.LaterSave ? (Strings{"ALPHA.dat", "ALPHA.ind", "ALPHA.spc",
                                                     "control.gbk", "control.ged"})
                                          : (Strings{"control.gbk", "control.ged"}));
    for (const std::string& Step : Files.Steps()) {
        EXPECT_TRUE(Step.starts_with("resolve ") || Step.starts_with("lock ") ||
                    Step.starts_with("permissions ") || Step.starts_with("read ") ||
                    Step.starts_with("unlock "))
            << "only looked: " << Step;
    }
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOnlyFixture,
    testing::Values(TReadOnlyCase{"definition file", true, false, false, "control.ged"},
                    TReadOnlyCase{"definition file, later save", true, false, true, "control.ged"},
                    TReadOnlyCase{"both", true, true, false, "control.ged"},
                    TReadOnlyCase{"back-up to replace", false, true, false, "control.gbk"},
                    TReadOnlyCase{"back-up kept by a later save", false, true, true, ""}));

TEST_F(SaveFixture, ReadOnlyFileThatWouldNotChangeIsUnchanged) {
    Load(Testing::SaveSource, WrittenWithAlpha);
    fs::permissions(DestPath, fs::perms(0444));
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Unchanged, ""}));
    EXPECT_EQ(Dialogs.Shown().size(), 1u) << "the replace question only";
    fs::permissions(DestPath, fs::perms(0644));
}

} // namespace
} // namespace Orvinder
