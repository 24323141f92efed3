// What a press of "Copy >>" tells its caller: copied, not copyable, refused,
// cancelled or failed, with the message that decided it, how many nodes it copied
// and the one it stopped at.
#include "CopyFixture.h"

namespace Orvinder {
namespace {

using namespace Testing;

// Twenty reports of PERSON, as many as a destination may list.
Strings WithTwentyReports() {
    Strings Dest = {"0 HEAD", "0 @PERSON@ RECORD"};
    for (int Index = 1; Index <= 20; ++Index) {
        Dest.insert(Dest.end(), {"0 @R" + std::to_string(Index) + "@ REPORT", "1 OF PERSON"});
    }
    Dest.push_back("0 ACHART");
    return Dest;
}

TEST(CopyResult, TellsWhatThePressDidAndWhy) {
    const Strings Source = {"0 HEAD",
                            "0 @PERSON@ RECORD",
                            "1 @Photo@ PICTURE p",
                            "0 @NEW@ REPORT",
                            "1 OF PERSON",
                            "0 @PLACE@ RECORD",
                            "0 @WITHPLACE@ GROUP",
                            "1 FIELD PLACE",
                            "0 @WITHMISSING@ GROUP",
                            "1 FIELD MISSING",
                            "0 ACHART",
                            "1 BRIEF b"};
    struct TCase {
        const char* Why;
        Strings Dest;
        const char* Node;
        std::vector<TAnswer> Answers;
        TCopyResult Expected;
        // Whether the press changed the destination.
        bool Modified;
    };
    using enum TCopyOutcome;
    const TCase Cases[] = {
        {"a new picture",
         {"0 HEAD", "0 @PERSON@ RECORD", "0 @C@ CHOICE"},
         "Records/PERSON/Pictures/Photo",
         {},
         {Copied, "", 1, ""},
         true},
        {"a group and the record included with it",
         {"0 HEAD", "0 @PERSON@ RECORD", "0 @C@ CHOICE"},
         "Groups/WITHPLACE",
         {TAnswer::Yes},
         {Copied, "", 1, ""},
         true},
        {"a category node",
         {"0 HEAD", "0 @PERSON@ RECORD", "0 @C@ CHOICE"},
         "Records",
         {},
         {NotCopyable, "", 0, ""},
         false},
        {"a chart script with no script of its tag to replace",
         {"0 HEAD", "0 ACHART"},
         "Charts/Ancestor Chart/Pictures/BRIEF",
         {},
         {Refused, "Internal error - failed to find existing Chart script", 0,
          "Charts/Ancestor Chart/Pictures/BRIEF"},
         false},
        {"a new report while twenty are listed",
         WithTwentyReports(),
         "Records/PERSON/Reports/NEW",
         {},
         {Refused, "Too many Reports", 0, "Records/PERSON/Reports/NEW"},
         false},
        {"the replace question answered Cancel",
         {"0 HEAD", "0 @PERSON@ RECORD", "1 @Photo@ PICTURE old"},
         "Records/PERSON/Pictures/Photo",
         {TAnswer::Cancel},
         {Cancelled, "", 0, "Records/PERSON/Pictures/Photo"},
         false},
        {"a group with no choice to go before",
         {"0 HEAD", "0 @PERSON@ RECORD"},
         "Groups/WITHPLACE",
         {},
         {Failed, "Internal failure - copy start not found", 0, "Groups/WITHPLACE"},
         false},
        {"a report placed before its record",
         {"0 HEAD", "0 ACHART", "0 @PERSON@ RECORD"},
         "Records/PERSON/Reports/NEW",
         {},
         {Failed, "Internal failure - copied item is not listed under its owner", 0,
          "Records/PERSON/Reports/NEW"},
         false},
        {"an included type that the source does not list",
         {"0 HEAD", "0 @PERSON@ RECORD", "0 @C@ CHOICE"},
         "Groups/WITHMISSING",
         {TAnswer::Yes},
         {Failed, "Error - cannot find Group or Record MISSING", 1, "Groups/WITHMISSING"},
         true},
        {"an included record with no place of its own",
         {"0 HEAD", "0 @C@ CHOICE"},
         "Groups/WITHPLACE",
         {TAnswer::Yes},
         {Failed, "Internal failure - copy start not found", 1, "Groups/WITHPLACE"},
         true},
    };
    for (const TCase& Case : Cases) {
        TTempFolder Folder;
        TScriptedDialogs Dialogs;
        TCopySession Session(Dialogs);
        Session.SourceChosen(Folder.WriteFile("Source/control.ged", FileBytes(Source)));
        Session.DestinationChosen(Folder.WriteFile("Dest/control.ged", FileBytes(Case.Dest)));
        for (const TAnswer Answer : Case.Answers) {
            Dialogs.Answer({Answer});
        }
        Session.SourceTree().Select(NodeAt(Session.SourceTree(), Case.Node));
        Session.SourceSelected();
        const TCopyResult Result = Session.Copy();
        EXPECT_EQ(Result.Outcome, Case.Expected.Outcome) << Case.Why;
        EXPECT_EQ(Result.Message, Case.Expected.Message) << Case.Why;
        EXPECT_EQ(Result.CopiedCount, Case.Expected.CopiedCount) << Case.Why;
        EXPECT_EQ(Result.StoppedAt, Case.Expected.StoppedAt) << Case.Why;
        EXPECT_EQ(Session.Modified(), Case.Modified) << Case.Why;
        EXPECT_TRUE(Dialogs.AllAnswersUsed()) << Case.Why;
        // The message that decided is the one the user saw first among the errors
        // and warnings.
        const auto Problem = std::find_if(
            Dialogs.Shown().begin(), Dialogs.Shown().end(), [](const TShownMessage& Message) {
                return Message.Type == TMessageType::Error || Message.Type == TMessageType::Warning;
            });
        EXPECT_EQ(Problem == Dialogs.Shown().end() ? "" : Problem->Text, Result.Message)
            << Case.Why;
    }
}

TEST_F(CopyFixture, AResultIsOfItsOwnPressOnly) {
    Load({"0 HEAD", "0 @G@ GROUP", "1 FIELD MISSING", "0 @PERSON@ RECORD", "1 @Photo@ PICTURE new"},
         {"0 HEAD", "0 @PERSON@ RECORD", "1 @Photo@ PICTURE old", "0 @C@ CHOICE"});
    Dialogs.Answer({TAnswer::Yes, TAnswer::Cancel, TAnswer::Ok});
    ASSERT_TRUE(Click("Groups/G"));
    const std::string Missing = "Error - cannot find Group or Record MISSING";
    EXPECT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::Failed, Missing, 1, "Groups/G"}));
    ASSERT_TRUE(Click("Records/PERSON/Pictures/Photo"));
    EXPECT_EQ(Session.Copy(),
              (TCopyResult{TCopyOutcome::Cancelled, "", 0, "Records/PERSON/Pictures/Photo"}))
        << "the error of the press before is not this one's";
    // The type stays included, and its error does not come back after the next copy.
    EXPECT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::Copied, "", 1, ""}));
    EXPECT_EQ(Dest()[2], "1 @Photo@ PICTURE new");
    EXPECT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::NotCopyable, "", 0, ""}));
}

} // namespace
} // namespace Orvinder
