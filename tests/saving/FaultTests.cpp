// Each step of a first save made to fail in turn: what is left on the disk, the
// flags, and a later save that mends everything.
#include "SaveFixture.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"

namespace Orvinder {
namespace {

using Testing::DataBytes;
using Testing::FileBytes;
using Testing::IndexBytes;
using Testing::SavedAlpha;
using Testing::SavedAlphaAndGamma;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::SpaceBytes;
using Testing::Strings;

// Makes one numbered file step of a save fail, then checks the files on the disk, the session's
// flags and what is reported to the user. The rows of TFaultCase give the step and, for the first
// table, the expected result. FaultFixture prepares a session with a new record ALPHA to save, and
// its two derived fixtures reuse that for a back-up made by copying and for a later save. Step
// numbers follow the exact order in which a save works, so each test also checks the text of the
// failed step against its row.
enum class TOutcome { Thrown, Warned, Saved };
// What control.gbk holds after the failure: the bytes it had before the save, or the definition
// file as it was before the save.
enum class TBackUp { OldBackUp, PreviousFile };

struct TFaultCase {
    // Counted from 1, so the step is found at index Step - 1 of the recorded steps.
    int Step;
    std::string StepText; // "write control.ged.~" stands for the write of any size
    TOutcome Outcome;
    // This and Modified are the session's flags expected straight after the failed save, before
    // the second one.
    bool BackedUp;
    bool Modified;
    // Whether control.ged already has the new contents. In row 12 it has, yet Modified stays true,
    // because the folder flush that makes the rename last has failed.
    bool NewDefinition;
    TBackUp BackUp;
};

// GoogleTest finds this through the namespace of TFaultCase, so it has to stay beside the type. It
// makes a failing row show its step in place of raw bytes.
void PrintTo(const TFaultCase& Case, std::ostream* Stream) {
    *Stream << "step " << Case.Step << " (" << Case.StepText << ")";
}

using enum TOutcome;
using enum TBackUp;

// The steps of FirstSaveRunsTheseStepsInThisOrder; the 16th, the lock's release,
// cannot fail.
const TFaultCase FaultCases[] = {
    {1, "resolve control.ged", Thrown, false, true, false, OldBackUp},
    {2, "lock control.ged", Thrown, false, true, false, OldBackUp},
    {3, "permissions control.ged", Thrown, false, true, false, OldBackUp},
    // Reading the file to see whether another program changed it.
    {4, "read control.ged", Thrown, false, true, false, OldBackUp},
    // Whether the old back-up may be replaced.
    {5, "permissions control.gbk", Thrown, false, true, false, OldBackUp},
    {6, "create-temporary control.ged.~", Thrown, false, true, false, OldBackUp},
    {7, "write control.ged.~", Thrown, false, true, false, OldBackUp},
    {8, "set-permissions control.ged.~ " + std::string(Testing::DestBits), Thrown, false, true,
     false, OldBackUp},
    {9, "flush control.ged.~", Thrown, false, true, false, OldBackUp},
    {10, "close control.ged.~", Thrown, false, true, false, OldBackUp},
    // Without a link the back-up is made by copying, and the save goes on.
    {11, "link control.ged as control.gbk.~", Saved, true, false, true, PreviousFile},
    {12, "rename control.gbk.~ to control.gbk", Warned, false, true, false, OldBackUp},
    // The back-up is in place but might not last: no save is built on it.
    {13, "flush-folder .", Warned, false, true, false, PreviousFile},
    {14, "rename control.ged.~ to control.ged", Thrown, true, true, false, PreviousFile},
    {15, "flush-folder .", Thrown, true, true, true, PreviousFile},
    {17, "exists ALPHA.dat", Thrown, true, false, true, PreviousFile},
    {18, "create ALPHA.ind", Thrown, true, false, true, PreviousFile},
    {19, "write ALPHA.ind 256", Thrown, true, false, true, PreviousFile},
    {20, "flush ALPHA.ind", Thrown, true, false, true, PreviousFile},
    {21, "close ALPHA.ind", Thrown, true, false, true, PreviousFile},
    {22, "create-new ALPHA.dat", Thrown, true, false, true, PreviousFile},
    {23, "write ALPHA.dat 8064", Thrown, true, false, true, PreviousFile},
    {24, "flush ALPHA.dat", Thrown, true, false, true, PreviousFile},
    {25, "close ALPHA.dat", Thrown, true, false, true, PreviousFile},
    {26, "create ALPHA.spc", Thrown, true, false, true, PreviousFile},
    {27, "write ALPHA.spc 256", Thrown, true, false, true, PreviousFile},
    {28, "flush ALPHA.spc", Thrown, true, false, true, PreviousFile},
    {29, "close ALPHA.spc", Thrown, true, false, true, PreviousFile},
    {30, "flush-folder .", Thrown, true, false, true, PreviousFile},
};

// Differs from every definition file used here, so the contents of control.gbk show whether it was
// replaced.
const std::string OldBackUpBytes = "an old back-up";
const Strings AllFiles = {"ALPHA.dat", "ALPHA.ind", "ALPHA.spc", "control.gbk", "control.ged"};

class FaultFixture : public SaveFixture, public testing::WithParamInterface<TFaultCase> {
protected:
    void SetUp() override {
        Load();
        // With a back-up already there, the save has to replace a file, and a failure before that
        // point must leave these bytes alone.
        Folder.WriteFile("Dest/control.gbk", OldBackUpBytes);
        // A new record makes the save write its index, data and space files after the definition
        // file, which gives steps 13 to 26.
        Copy("Records/ALPHA");
    }
};

TEST_P(FaultFixture, FailedStepLeavesAWholeDefinitionFileAndALaterSaveMendsAll) {
    const TFaultCase& Case = GetParam();
    Files.FailStep(Case.Step);
    std::string Error;
    try {
        Save();
    } catch (const TInputOutputError& Thrown) {
        Error = Thrown.what();
    }
    ASSERT_GE(Files.Steps().size(), static_cast<std::size_t>(Case.Step));
    const std::string FailedStep = Files.Steps()[static_cast<std::size_t>(Case.Step) - 1];
    ASSERT_TRUE(FailedStep.starts_with(Case.StepText)) << FailedStep;
    for (std::size_t After = static_cast<std::size_t>(Case.Step); After < Files.Steps().size();
         ++After) {
        if (Case.Outcome != Saved) {
            const std::string& Next = Files.Steps()[After];
            EXPECT_TRUE(Next.starts_with("remove ") || Next == "unlock control.ged") << Next;
        }
    }

    switch (Case.Outcome) {
    case Thrown:
        EXPECT_EQ(Error, "Injected failure: " + FailedStep) << "the failure itself is reported";
        EXPECT_EQ(Dialogs.Texts(), Strings{});
        break;
    case Warned:
        EXPECT_EQ(Error, "");
        EXPECT_EQ(Dialogs.Shown(), (std::vector{Testing::Expected(Messages::BackupFailed)}));
        break;
    case Saved:
        EXPECT_EQ(Error, "");
        EXPECT_EQ(Dialogs.Texts(), Strings{});
        break;
    }
    EXPECT_EQ(ReadDest("control.ged"), Case.NewDefinition ? SavedAlpha : FileBytes(SaveDest));
    EXPECT_EQ(ReadDest("control.gbk"),
              Case.BackUp == OldBackUp ? OldBackUpBytes : FileBytes(SaveDest));
    EXPECT_EQ(DestNames(),
              Case.Outcome == Saved ? AllFiles : (Strings{"control.gbk", "control.ged"}))
        << "no temporary file and no part of ALPHA's files stays";
    EXPECT_EQ(Session.BackedUp(), Case.BackedUp);
    EXPECT_EQ(Session.Modified(), Case.Modified);
    EXPECT_EQ(Session.CanSave(), Case.Modified);
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"),
              Case.Outcome == Saved ? ftUnknown : ftNewRecord);

    // The user copies one more element and saves again, with nothing failing.
    Files.FailNothing();
    Dialogs.Forget();
    Copy("Groups/GAMMA");
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndGamma);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest))
        << "the back-up holds the file from before the first attempt";
    EXPECT_EQ(DestNames(), AllFiles);
    EXPECT_EQ(ReadDest("ALPHA.ind"), IndexBytes);
    EXPECT_EQ(ReadDest("ALPHA.dat"), DataBytes);
    EXPECT_EQ(ReadDest("ALPHA.spc"), SpaceBytes);
    EXPECT_TRUE(Session.BackedUp());
    EXPECT_FALSE(Session.Modified());
    EXPECT_EQ(Session.NewRecordTypes().GetState("ALPHA"), ftUnknown);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultFixture, testing::ValuesIn(FaultCases));

// With links failing, the steps of the copy that stands in for the link.
class CopiedBackUpFaultFixture : public FaultFixture {};

TEST_P(CopiedBackUpFaultFixture, FailedCopyShowsTheWarningAndLeavesNoStagedFile) {
    // Every link fails, so the back-up is always made by copying. The failed link remains step 8,
    // and the copy starts at step 9.
    Files.FailStepsStartingWith("link ");
    Files.FailStep(GetParam().Step);
    // Not wrapped in a try block: a failed copy must end in the warning, and an exception would
    // fail the test.
    Save();
    ASSERT_GE(Files.Steps().size(), static_cast<std::size_t>(GetParam().Step));
    EXPECT_TRUE(Files.Steps()[static_cast<std::size_t>(GetParam().Step) - 1].starts_with(
        GetParam().StepText));
    EXPECT_EQ(Dialogs.Shown(), (std::vector{Testing::Expected(Messages::BackupFailed)}));
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(SaveDest));
    // The copy is written to control.gbk.~ and renamed only at the end, so the old back-up
    // survives a failure at any of these steps.
    EXPECT_EQ(ReadDest("control.gbk"), OldBackUpBytes);
    EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}));
    EXPECT_FALSE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCopyStep, CopiedBackUpFaultFixture,
    testing::Values(
        TFaultCase{12, "create-temporary control.gbk.~", Warned, false, true, false, OldBackUp},
        TFaultCase{13, "write control.gbk.~", Warned, false, true, false, OldBackUp},
        TFaultCase{14, "set-permissions control.gbk.~ " + std::string(Testing::DestBits), Warned,
                   false, true, false, OldBackUp},
        TFaultCase{15, "flush control.gbk.~", Warned, false, true, false, OldBackUp},
        TFaultCase{16, "close control.gbk.~", Warned, false, true, false, OldBackUp},
        TFaultCase{17, "rename control.gbk.~ to control.gbk", Warned, false, true, false,
                   OldBackUp}));

// A later save (the back-up made) failing at each step of the definition file.
class LaterSaveFaultFixture : public FaultFixture {};

TEST_P(LaterSaveFaultFixture, FailedLaterSaveKeepsTheSavedFileAndTheBackUp) {
    Save();
    ASSERT_TRUE(Session.BackedUp());
    Copy("Groups/GAMMA");
    Files.ForgetSteps();
    Files.FailStep(GetParam().Step);
    EXPECT_THROW(Save(), TInputOutputError);
    ASSERT_GE(Files.Steps().size(), static_cast<std::size_t>(GetParam().Step));
    const std::string FailedStep = Files.Steps()[static_cast<std::size_t>(GetParam().Step) - 1];
    EXPECT_TRUE(FailedStep.starts_with(GetParam().StepText)) << FailedStep;
    EXPECT_EQ(ReadDest("control.ged"), GetParam().NewDefinition ? SavedAlphaAndGamma : SavedAlpha);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_EQ(DestNames(), AllFiles);
    EXPECT_TRUE(Session.BackedUp());
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());

    Files.FailNothing();
    Save();
    EXPECT_EQ(ReadDest("control.ged"), SavedAlphaAndGamma);
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(SaveDest));
    EXPECT_FALSE(Session.Modified());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, LaterSaveFaultFixture,
    testing::Values(
        TFaultCase{1, "resolve control.ged", Thrown, true, true, false, PreviousFile},
        TFaultCase{2, "lock control.ged", Thrown, true, true, false, PreviousFile},
        TFaultCase{3, "permissions control.ged", Thrown, true, true, false, PreviousFile},
        TFaultCase{4, "read control.ged", Thrown, true, true, false, PreviousFile},
        TFaultCase{5, "create-temporary control.ged.~", Thrown, true, true, false, PreviousFile},
        TFaultCase{6, "write control.ged.~", Thrown, true, true, false, PreviousFile},
        TFaultCase{7, "set-permissions control.ged.~", Thrown, true, true, false, PreviousFile},
        TFaultCase{8, "flush control.ged.~", Thrown, true, true, false, PreviousFile},
        TFaultCase{9, "close control.ged.~", Thrown, true, true, false, PreviousFile},
        TFaultCase{10, "rename control.ged.~ to control.ged", Thrown, true, true, false,
                   PreviousFile},
        TFaultCase{11, "flush-folder .", Thrown, true, true, true, PreviousFile}));

// The system's failures of the new file's steps, as a read-only folder or a full
// disk gives them: the error names the definition file, never its temporary file.
TEST_F(FaultFixture, ErrorsOfTheNewFileNameTheDefinitionFile) {
    const struct {
        std::string Step;
        std::string Action;
        std::string Reason;
    } Cases[] = {
        {"create-temporary control.ged.~", "Create", "Permission denied"},
        {"write control.ged.~", "Write", "No space left on device"},
        {"set-permissions control.ged.~", "Set permissions of", "Operation not permitted"},
        {"flush control.ged.~", "Flush", "Input/output error"},
        {"close control.ged.~", "Close", "No space left on device"},
        {"rename control.ged.~ to control.ged", "Rename", "Permission denied"},
    };
    const std::string Before = ReadDest("control.ged");
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Step);
        Files.FailStepsStartingWith(Case.Step, Case.Reason);
        try {
            Save();
            ADD_FAILURE() << "no error";
        } catch (const TInputOutputError& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      Case.Action + " file " + DestPath + ": " + Case.Reason);
        }
        EXPECT_EQ(ReadDest("control.ged"), Before);
        EXPECT_EQ(DestNames(), (Strings{"control.gbk", "control.ged"}))
            << "no temporary file stays";
        EXPECT_TRUE(Session.Modified());
    }
}

} // namespace
} // namespace Orvinder
