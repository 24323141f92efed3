// Copying groups and records: insertion points, the field filter and included types.
#include "CopyFixture.h"

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::Shown;
using Testing::Strings;
using enum TMessageType;
using enum TButtons;

const Strings ElementSource = {
    "0 HEAD",           "0 @ADDRESS@ GROUP", "1 FIELD text",
    "1 FIELD longtext", "0 @FAMILY@ RECORD", "1 FIELD PERSON",
    "2 LABEL Husband",  "1 FIELD HOUSE",     "2 LABEL Home",
    "1 FIELD date",     "0 @HOUSE@ GROUP",   "1 FIELD text",
};

TEST_F(CopyFixture, GroupGoesBeforeTheFirstChoice) {
    Load(ElementSource,
         {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE", "0 @PLACE@ RECORD"});
    Copy("Groups/ADDRESS");
    EXPECT_EQ(Dest(),
              (Strings{"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @ADDRESS@ GROUP",
                       "1 FIELD text", "1 FIELD longtext", "0 @SEX@ CHOICE", "0 @PLACE@ RECORD"}));
    EXPECT_TRUE(Dialogs.Shown().empty()) << "built-in field types bring no question";
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());
    EXPECT_FALSE(Session.CanCopy());
    EXPECT_EQ(Session.NewRecordTypes().EntryCount(), 3) << "a group is no record type";
    const TTreeNode Copied = Testing::NodeAt(Session.DestTree(), "Groups/ADDRESS");
    EXPECT_EQ(Session.RevealedNode(), Copied);
    EXPECT_TRUE(Session.DestTree().IsExpanded(Copied));
}

TEST_F(CopyFixture, RecordGoesAfterTheFirstRunOfRecordsWithTheFieldFilter) {
    Load(ElementSource, {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @PLACE@ RECORD",
                         "1 FIELD text", "0 @SEX@ CHOICE", "0 @EVENT@ RECORD"});
    Dialogs.Answer({TAnswer::No});
    Copy("Records/FAMILY");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Include Group/Record HOUSE", Confirmation, YesNo, 100)}));
    EXPECT_EQ(Dest(),
              (Strings{"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @PLACE@ RECORD",
                       "1 FIELD text", "0 @FAMILY@ RECORD", "1 FIELD PERSON", "2 LABEL Husband",
                       "1 FIELD date", "0 @SEX@ CHOICE", "0 @EVENT@ RECORD"}));
    EXPECT_EQ(Session.NewRecordTypes().GetState("family"), ftNewRecord);
    EXPECT_EQ(Session.DestTypes().GetState("HOUSE"), ftExclude);
    EXPECT_EQ(Session.DestTypes().GetState("FAMILY"), ftPresent);
}

TEST_F(CopyFixture, AnswerNoIsRememberedUntilAnotherDestinationIsChosen) {
    Strings Source = ElementSource;
    Source.insert(Source.end(), {"0 @OTHER@ RECORD", "1 FIELD house", "1 FIELD text"});
    Load(Source, {"0 HEAD", "0 @PERSON@ RECORD", "0 @SEX@ CHOICE"});
    Dialogs.Answer({TAnswer::No});
    Copy("Records/FAMILY");
    Copy("Records/OTHER");
    EXPECT_EQ(Dialogs.Shown().size(), 1u) << "the question comes once per type";
    EXPECT_EQ(Dest()[6], "0 @OTHER@ RECORD");
    EXPECT_EQ(Dest()[7], "0 @SEX@ CHOICE") << "the field and the line behind it are left out";

    Dialogs.Answer({TAnswer::Yes, TAnswer::No});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    Copy("Records/FAMILY");
    EXPECT_EQ(Dialogs.Texts().back(), "Include Group/Record HOUSE");
}

TEST_F(CopyFixture, ExcludedFieldSkipsTheLineBehindItButNeverTheNextHeader) {
    Load({"0 HEAD", "0 @A@ RECORD", "1 FIELD MISSING", "1 FIELD MISSING2", "1 FIELD text",
          "1 FIELD GONE", "0 @B@ RECORD", "1 FIELD GONE"},
         {"0 HEAD", "0 @P@ RECORD", "0 @C@ CHOICE"});
    Dialogs.Answer({TAnswer::No, TAnswer::No});
    Copy("Records/A");
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{"Include Group/Record MISSING", "Include Group/Record GONE"}))
        << "the FIELD line behind an excluded one is skipped unjudged";
    EXPECT_EQ(Dest(),
              (Strings{"0 HEAD", "0 @P@ RECORD", "0 @A@ RECORD", "1 FIELD text", "0 @C@ CHOICE"}));
    Copy("Records/B");
    EXPECT_EQ(Dest()[4], "0 @B@ RECORD") << "the last element of the source, its field left out";
    EXPECT_EQ(Dest()[5], "0 @C@ CHOICE");
}

TEST_F(CopyFixture, NoInsertionPointLeavesTheDestinationAlone) {
    struct TCase {
        const char* Node;
        Strings Destination;
    };
    const TCase Cases[] = {
        {"Groups/ADDRESS", {"0 @SEX@ CHOICE", "0 @PERSON@ RECORD"}},
        {"Records/FAMILY", {"0 HEAD", "0 @SEX@ CHOICE"}},
        {"Records/FAMILY", {"0 @P@ RECORD", "0 @SEX@ CHOICE"}},
    };
    for (const TCase& Case : Cases) {
        Dialogs.Forget();
        Load(ElementSource, Case.Destination);
        Dialogs.Answer({TAnswer::No});
        Copy(Case.Node);
        const Strings Before = Testing::Dump(Testing::Lines(Case.Destination));
        EXPECT_EQ(Dest(), Before) << Case.Node;
        EXPECT_EQ(Dialogs.Texts().back(), "Internal failure - copy start not found") << Case.Node;
        EXPECT_EQ(Dialogs.Shown().back().HelpContext, 120);
        EXPECT_FALSE(Session.Modified());
        EXPECT_TRUE(Session.CanCopy()) << "a failed copy leaves the button as it was";
    }
}

TEST_F(CopyFixture, OnePressCopiesTheWholeChainOfIncludedTypesOnce) {
    Load({"0 HEAD", "0 @G1@ GROUP", "1 FIELD R", "1 FIELD R", "0 @G2@ GROUP", "1 FIELD text",
          "0 @R@ RECORD", "1 FIELD G2", "1 FIELD G1", "0 @C@ CHOICE"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE"});
    Dialogs.Answer({TAnswer::Yes, TAnswer::Yes});
    Copy("Groups/G1");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Include Group/Record R", "Include Group/Record G2"}));
    EXPECT_EQ(Dest(), (Strings{"0 HEAD", "0 @P@ RECORD", "0 @R@ RECORD", "1 FIELD G2", "1 FIELD G1",
                               "0 @G1@ GROUP", "1 FIELD R", "1 FIELD R", "0 @G2@ GROUP",
                               "1 FIELD text", "0 @X@ CHOICE"}));
    EXPECT_FALSE(Session.CanCopy());
    EXPECT_EQ(Session.NewRecordTypes().GetState("R"), ftNewRecord);
    EXPECT_EQ(Session.NewRecordTypes().GetState("G1"), ftUnknown);
    EXPECT_EQ(Session.NewRecordTypes().GetState("G2"), ftUnknown);
    for (const char* Name : {"G1", "G2", "R"}) {
        EXPECT_EQ(Session.DestTypes().GetState(Name), ftPresent) << Name;
    }
    EXPECT_EQ(Session.RevealedNode(), Testing::NodeAt(Session.DestTree(), "Groups/G2"))
        << "each copy reveals its own node; the last one stays";
}

TEST_F(CopyFixture, IncludedTypeTheSourceDoesNotListComesBackAfterEveryCopy) {
    Load({"0 HEAD", "0 @G1@ GROUP", "1 FIELD Rank", "0 @G2@ GROUP", "1 FIELD text",
          "0 @Rank@ CHOICE"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE"});
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/G1");
    const auto NotFound = Shown("Error - cannot find Group or Record Rank", Error, Ok, 120);
    EXPECT_EQ(Dialogs.Shown().back(), NotFound);
    EXPECT_EQ(Session.DestTypes().GetState("Rank"), ftInclude);
    EXPECT_TRUE(Session.Modified()) << "the group itself was copied";
    Dialogs.Forget();
    Copy("Groups/G2");
    EXPECT_EQ(Dialogs.Shown(), (std::vector{NotFound}));
}

TEST_F(CopyFixture, IncludedTypeNamedLikeAChartCannotReplaceIt) {
    Load({"0 HEAD", "0 @G1@ GROUP", "1 FIELD Trees", "0 @Trees@ GROUP", "1 FIELD text"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE", "0 TREE"});
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/G1");
    EXPECT_EQ(Dialogs.Shown().back(),
              Shown("Cannot replace existing Group or Record", Error, Ok, 120));
    EXPECT_EQ(Testing::NodeAt(Session.DestTree(), "Groups/Trees"), NoNode);
}

TEST_F(CopyFixture, EligibilityOfSourceNodes) {
    Load({"0 @NEWG@ GROUP", "1 @Pic@ PICTURE", "0 @SHARED@ GROUP", "0 @PERSON@ RECORD",
          "1 @Photo@ PICTURE", "1 @Plan@ PLANPIC", "0 @LONE@ RECORD", "1 @Pic2@ PICTURE",
          "0 @Rep@ REPORT", "1 X PERSON", "0 @Tab@ TABLE", "1 X LONE", "0 ACHART", "1 BRIEF",
          "0 DCHART", "1 NORMAL"},
         {"0 HEAD", "0 @person@ RECORD", "0 @NEWG@ GROUP", "0 @Shared@ RECORD", "0 ACHART",
          "1 BRIEF"});
    struct TCase {
        const char* Node;
        bool Enabled;
    };
    const TCase Cases[] = {
        {"", false},              // root: line 0 is the group NEWG, which exists
        {"Groups", false},        // category: line 0 as well
        {"Groups/SHARED", false}, // the destination uses the name for a record
        {"Records/LONE", true},
        {"Records/PERSON", false},
        {"Records/PERSON/Pictures/Photo", true},
        {"Records/PERSON/Plan Pictures/Plan", true},
        {"Records/LONE/Pictures/Pic2", false}, // its owner is missing
        {"Groups/NEWG/Pictures/Pic", true},
        {"Records/PERSON/Reports/Rep", true},
        {"Records/LONE/Tables/Tab", false},
        {"Charts/Ancestor Chart", false}, // a chart node stands for its header line
        {"Charts/Ancestor Chart/Pictures/BRIEF", true},
        {"Charts/Descendant Chart/Pictures/NORMAL", false},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(Click(Case.Node), Case.Enabled) << Case.Node;
    }
}

TEST_F(CopyFixture, RootClickJudgesTheFirstLine) {
    struct TCase {
        const char* FirstLine;
        bool Enabled;
    };
    const TCase Cases[] = {{"0 HEAD", false}, {"0 @NEW@ GROUP", true}, {"0 @NEW@ group", false}};
    for (const TCase& Case : Cases) {
        Load({Case.FirstLine, "0 @G@ GROUP"}, {"0 HEAD", "0 @P@ RECORD", "0 @C@ CHOICE"});
        EXPECT_EQ(Click(""), Case.Enabled) << Case.FirstLine;
        EXPECT_EQ(Click("Groups"), Case.Enabled) << Case.FirstLine;
    }
}

TEST_F(CopyFixture, RootOfASourceWithoutLinesIsNeverEligible) {
    // An empty file, and one whose first line does not parse: the tree is the root
    // alone, and its line index 0 names no line.
    for (const Strings& SourceText : {Strings{}, Strings{"X 0 GROUP", "0 @G@ GROUP"}}) {
        SourcePath = Folder.WriteFile("Source/control.ged", Testing::FileBytes(SourceText));
        DestPath = Folder.WriteFile("Dest/control.ged",
                                    Testing::FileBytes({"0 HEAD", "0 @P@ RECORD", "0 @C@ CHOICE"}));
        Session.SourceChosen(SourcePath);
        Session.DestinationChosen(DestPath);
        // The second is cut short, which its warning says.
        Dialogs.Forget();
        ASSERT_EQ(Session.SourceLines().Count(), 0);
        EXPECT_FALSE(Click(""));
        Session.Copy();
        EXPECT_TRUE(Dialogs.Shown().empty());
        EXPECT_FALSE(Session.Modified());
    }
}

TEST_F(CopyFixture, NothingIsEligibleWithoutADestination) {
    SourcePath =
        Folder.WriteFile("Source/control.ged", Testing::FileBytes({"0 HEAD", "0 @G@ GROUP"}));
    Session.SourceChosen(SourcePath);
    EXPECT_FALSE(Click("Groups/G"));
    Session.Copy();
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_FALSE(Session.Modified());
}

} // namespace
} // namespace Orvinder
