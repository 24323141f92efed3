// Re-apply, as the window goes through it: a save finds another program's change, the
// session's copies are made again on the file as it is now, reviewed, and saved with
// nothing of either side lost.
#include "SaveFixture.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"
#include "plans/Reapply.h"
#include "saving/Review.h"

namespace Orvinder {

// For readable failures.
void PrintTo(const TLeftOutCopy& Copy, std::ostream* Stream) {
    *Stream << Copy.Path << ": " << Copy.Reason;
}

namespace {

using Testing::Expected;
using Testing::FileBytes;
using Testing::SaveDest;
using Testing::SaveFixture;
using Testing::Strings;
namespace fs = std::filesystem;

class ReapplyFixture : public SaveFixture {
protected:
    // Save Changes, answered Re-apply: nothing is written, and the session replays.
    std::optional<TReapplied> SaveAnsweringReapply() {
        Dialogs.Answer({TAnswer::Reapply});
        EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Reapply, ""}));
        EXPECT_EQ(Dialogs.Shown(),
                  (std::vector{Expected(Messages::ChangedByAnotherProgram, {DestPath})}));
        Dialogs.Forget();
        return ReapplySession(Session);
    }
};

TEST_F(ReapplyFixture, AnotherProgramsRecordSurvivesNextToTheReplayedCopies) {
    Load();
    Copy("Records/ALPHA");
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/DELTA"); // brings BETA along
    Copy("Groups/GAMMA");
    ASSERT_TRUE(Dialogs.AllAnswersUsed());
    Dialogs.Forget();
    // Meanwhile another program adds a record of its own, and a GAMMA of its own.
    const Strings Theirs = {"0 HEAD",       "0 @OLD@ RECORD",  "1 FIELD text", "0 @THEIRS@ RECORD",
                            "1 FIELD date", "0 @GAMMA@ GROUP", "1 FIELD date", "0 @SEX@ CHOICE"};
    Folder.WriteFile("Dest/control.ged", FileBytes(Theirs));

    const std::optional<TReapplied> Replay = SaveAnsweringReapply();

    ASSERT_TRUE(Replay.has_value());
    EXPECT_EQ(Replay->Replayed, (Strings{"Records/ALPHA", "Groups/DELTA"}));
    EXPECT_EQ(Replay->LeftOut,
              (std::vector<TLeftOutCopy>{
                  {"Groups/GAMMA",
                   "cannot copy Groups/GAMMA: Dest already has a group or record named GAMMA"}}))
        << "the destination has one now";
    EXPECT_EQ(Dialogs.Texts(), Strings{}) << "the questions are answered as before, unasked";
    EXPECT_EQ(ReadDest("control.ged"), FileBytes(Theirs)) << "nothing written yet";
    EXPECT_TRUE(Session.Modified());

    // The review shows what the save will do, and the user confirms it.
    const TReview Review = ReviewChanges(Session, Files);
    EXPECT_EQ(Review.Summary,
              (Strings{"Copied record ALPHA", "Copied group DELTA, with record BETA"}));
    EXPECT_EQ(Review.DiffProblem, "");
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_EQ(Dialogs.Texts(), Strings{}) << "the file is the one read for the replay";

    EXPECT_EQ(ReadDest("control.ged"),
              FileBytes({"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @THEIRS@ RECORD ",
                         "1 FIELD date", "0 @ALPHA@ RECORD ", "1 FIELD text", "1 @Card@ PICTURE c",
                         "2 CONT c1", "0 @BETA@ RECORD ", "1 FIELD date", "0 @GAMMA@ GROUP ",
                         "1 FIELD date", "0 @DELTA@ GROUP ", "1 FIELD BETA", "0 @SEX@ CHOICE "}));
    EXPECT_EQ(ReadDest("control.gbk"), FileBytes(Theirs))
        << "the other program's version is the back-up";
    EXPECT_EQ(ReadDest("ALPHA.dat"), Testing::DataBytes);
    EXPECT_EQ(ReadDest("BETA.dat"), Testing::DataBytes);
    EXPECT_FALSE(Session.Modified());
}

// A replace is made again where the session replaced; where it copied anew and the
// other program has added an item of that name meanwhile, theirs stays.
TEST_F(ReapplyFixture, ReplaceQuestionsAreAnsweredAsTheCopyWasMade) {
    // New reports go before the chart.
    const Strings Dest = {"0 HEAD",         "0 @ALPHA@ RECORD",
                          "1 FIELD text",   "1 @Card@ PICTURE old",
                          "0 @SEX@ CHOICE", "0 ACHART"};
    Load(Testing::SaveSource, Dest);
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    Copy("Records/ALPHA/Reports/Monthly");
    ASSERT_EQ(Session.ChangeSummary(),
              (Strings{"Replaced picture Card of ALPHA", "Copied report Monthly of ALPHA"}));
    Dialogs.Forget();
    const Strings Theirs = {
        "0 HEAD",         "0 @ALPHA@ RECORD",   "1 FIELD text", "1 @Card@ PICTURE old",
        "0 @SEX@ CHOICE", "0 @Monthly@ REPORT", "1 OF ALPHA",   "1 LINE theirs",
        "0 ACHART"};
    Folder.WriteFile("Dest/control.ged", FileBytes(Theirs));

    const std::optional<TReapplied> Replay = SaveAnsweringReapply();

    ASSERT_TRUE(Replay.has_value());
    EXPECT_EQ(Replay->Replayed, Strings{"Records/ALPHA/Pictures/Card"});
    EXPECT_EQ(Replay->LeftOut,
              (std::vector<TLeftOutCopy>{
                  {"Records/ALPHA/Reports/Monthly", "ALPHA REPORT Monthly already exists"}}));
    EXPECT_EQ(Save(), (TSaveResult{TSaveOutcome::Saved, ""}));
    EXPECT_EQ(ReadDest("control.ged"),
              FileBytes({"0 HEAD ", "0 @ALPHA@ RECORD ", "1 FIELD text", "1 @Card@ PICTURE c",
                         "2 CONT c1", "0 @SEX@ CHOICE ", "0 @Monthly@ REPORT ", "1 OF ALPHA",
                         "1 LINE theirs", "0 ACHART "}));
}

TEST_F(ReapplyFixture, FileThatCannotBeReadLeavesTheCopiesAsTheyWere) {
    Load();
    Copy("Records/ALPHA");
    Folder.WriteFile("Dest/control.ged", FileBytes({"0 HEAD", "0 @THEIRS@ GROUP"}));
    Dialogs.Answer({TAnswer::Reapply});
    ASSERT_EQ(Save().Outcome, TSaveOutcome::Reapply);
    const Strings Lines = Testing::Dump(Session.DestLines());
    fs::remove(DestPath);
    fs::create_directories(FileSystemPath(DestPath));
    EXPECT_THROW(ReapplySession(Session), TInputOutputError);
    EXPECT_EQ(Session.DestFile(), DestPath);
    EXPECT_EQ(Testing::Dump(Session.DestLines()), Lines);
    EXPECT_TRUE(Session.Modified());
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied record ALPHA"});
}

} // namespace
} // namespace Orvinder
