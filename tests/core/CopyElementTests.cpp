// Copying groups and records: insertion points, the field filter and included types.
#include "CopyFixture.h"

#include <algorithm>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::Shown;
using Testing::Strings;
using Testing::TScriptedDialogs;
using Testing::TShownMessage;
using Testing::TTempFolder;
using enum TMessageType;
using enum TButtons;

// FAMILY is the interesting entry: its PERSON field names a type the destinations below already
// hold, while HOUSE exists only as a group in this source, so copying FAMILY raises the HOUSE
// question. The LABEL line behind HOUSE shows that an excluded field takes its following line
// along.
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
    // Two records form the first run and SEX ends it. EVENT is a later record on purpose: FAMILY
    // must go in at index 5, before SEX, and not behind the last record of the file.
    Load(ElementSource, {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @PLACE@ RECORD",
                         "1 FIELD text", "0 @SEX@ CHOICE", "0 @EVENT@ RECORD"});
    // One answer is enough: PERSON is a record of the destination and date is a built-in type, so
    // HOUSE alone is asked about.
    Dialogs.Answer({TAnswer::No});
    Copy("Records/FAMILY");
    EXPECT_EQ(Dialogs.Shown(),
              (std::vector{Shown("Include Group/Record HOUSE", Confirmation, YesNo, 100)}));
    EXPECT_EQ(Dest(),
              (Strings{"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @PLACE@ RECORD",
                       "1 FIELD text", "0 @FAMILY@ RECORD", "1 FIELD PERSON", "2 LABEL Husband",
                       "1 FIELD date", "0 @SEX@ CHOICE", "0 @EVENT@ RECORD"}));
    // The header spells the name FAMILY; asking for it in lower case pins that type names are
    // looked up without regard to case.
    EXPECT_EQ(Session.NewRecordTypes().GetState("family"), ftNewRecord);
    EXPECT_EQ(Session.DestTypes().GetState("HOUSE"), ftExclude);
    EXPECT_EQ(Session.DestTypes().GetState("FAMILY"), ftPresent);
}

TEST_F(CopyFixture, AnswerNoIsRememberedUntilAnotherDestinationIsChosen) {
    Strings Source = ElementSource;
    // The lower-case house must match the answer remembered for HOUSE. The text field behind it is
    // the line that gets dropped with it, which leaves OTHER as a bare header.
    Source.insert(Source.end(), {"0 @OTHER@ RECORD", "1 FIELD house", "1 FIELD text"});
    Load(Source, {"0 HEAD", "0 @PERSON@ RECORD", "0 @SEX@ CHOICE"});
    Dialogs.Answer({TAnswer::No});
    Copy("Records/FAMILY");
    Copy("Records/OTHER");
    EXPECT_EQ(Dialogs.Shown().size(), 1u) << "the question comes once per type";
    // FAMILY without HOUSE takes indexes 2 to 5 (header, PERSON, its label, date). It has joined
    // the run of records that starts at PERSON, so OTHER follows at 6 and SEX moves to 7.
    EXPECT_EQ(Dest()[6], "0 @OTHER@ RECORD");
    EXPECT_EQ(Dest()[7], "0 @SEX@ CHOICE") << "the field and the line behind it are left out";

    Dialogs.Answer({TAnswer::Yes, TAnswer::No});
    ASSERT_TRUE(Session.MayChooseDestination());
    // Choosing a destination discards the remembered answers, even for the path the fixture
    // already uses, so the next copy of FAMILY has to ask about HOUSE again.
    Session.DestinationChosen(DestPath);
    Copy("Records/FAMILY");
    EXPECT_EQ(Dialogs.Texts().back(), "Include Group/Record HOUSE");
}

TEST_F(CopyFixture, ExcludedFieldSkipsTheLineBehindItButNeverTheNextHeader) {
    Load({"0 HEAD", "0 @A@ RECORD", "1 FIELD MISSING", "1 FIELD MISSING2", "1 FIELD text",
          "1 FIELD GONE", "0 @B@ RECORD", "1 FIELD GONE"},
         {"0 HEAD", "0 @P@ RECORD", "0 @C@ CHOICE"});
    Dialogs.Answer({TAnswer::No, TAnswer::No});
    // MISSING is refused and MISSING2 goes with it without a question, then text is kept. GONE is
    // refused as well, but the line behind it is the header of B, which ends the element instead
    // of being skipped.
    Copy("Records/A");
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{"Include Group/Record MISSING", "Include Group/Record GONE"}))
        << "the FIELD line behind an excluded one is skipped unjudged";
    EXPECT_EQ(Dest(),
              (Strings{"0 HEAD", "0 @P@ RECORD", "0 @A@ RECORD", "1 FIELD text", "0 @C@ CHOICE"}));
    // GONE is already excluded, so no answer is needed. Its field is the last line of the source,
    // so skipping the line behind it must cope with there being none.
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

TEST_F(CopyFixture, IncludedTypeTheSourceHasInNoFormIsToldOnce) {
    Load({"0 HEAD", "0 @G1@ GROUP", "1 FIELD Rank", "0 @G2@ GROUP", "1 FIELD text", "0 @G3@ GROUP",
          "1 FIELD rank", "2 LABEL Rank", "0 @Ranks@ CHOICE"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE"});
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/G1");
    const auto NotFound = Shown("Error - cannot find Group or Record Rank", Error, Ok, 120);
    EXPECT_EQ(
        Dialogs.Shown(),
        (std::vector{Shown("Include Group/Record Rank", Confirmation, YesNo, 100), NotFound}));
    EXPECT_EQ(Session.DestTypes().GetState("Rank"), ftIncludeAbsent);
    EXPECT_TRUE(Session.Modified()) << "the group itself was copied";
    // Not asked again, not told again, and its fields come along as the answer Yes
    // keeps them.
    Dialogs.Forget();
    Copy("Groups/G2");
    Copy("Groups/G3");
    EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
    EXPECT_EQ(Dest(), (Strings{"0 HEAD", "0 @P@ RECORD", "0 @G1@ GROUP", "1 FIELD Rank",
                               "0 @G2@ GROUP", "1 FIELD text", "0 @G3@ GROUP", "1 FIELD rank",
                               "2 LABEL Rank", "0 @X@ CHOICE"}));

    // Undo takes the state back with the press that set it, and Redo makes it again
    // without a word.
    Session.Undo();
    Session.Undo();
    EXPECT_EQ(Session.DestTypes().GetState("Rank"), ftIncludeAbsent);
    Session.Undo();
    EXPECT_EQ(Session.DestTypes().GetState("Rank"), ftUnknown);
    Session.Redo();
    EXPECT_EQ(Session.DestTypes().GetState("Rank"), ftIncludeAbsent);
    Session.Redo();
    EXPECT_EQ(Dialogs.Shown(), std::vector<TShownMessage>{});
    Session.Undo();
    Session.Undo();
    // Once undone, a copy asks and tells again.
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/G3");
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{"Include Group/Record rank", "Error - cannot find Group or Record rank"}));
}

// A choice that a copied field names comes along when asked for, whole, and goes
// before the first record, table, report or chart from the second line on.
TEST_F(CopyFixture, IncludedChoiceComesAlongBeforeTheFirstRecordTableReportOrChart) {
    const Strings Source = {"0 HEAD",           "0 @G@ GROUP",     "1 FIELD class",
                            "2 LABEL Class",    "0 @SEX@ CHOICE",  "1 OPTION M",
                            "0 @CLASS@ CHOICE", "1 OPTION Gentry", "2 NOTE old",
                            "1 OPTION Yeoman",  "0 @R@ RECORD"};
    const Strings Class = {"0 @CLASS@ CHOICE", "1 OPTION Gentry", "2 NOTE old", "1 OPTION Yeoman"};
    const Strings Group = {"0 @G@ GROUP", "1 FIELD class", "2 LABEL Class"};
    struct TCase {
        const char* Why;
        Strings Dest;
        // Where the group and the choice go in the destination's lines.
        int GroupAt;
        int ChoiceAt;
    };
    const TCase Cases[] = {
        {"before the first record",
         {"0 HEAD", "0 @X@ CHOICE", "1 OPTION x", "0 @P@ RECORD", "0 ACHART"},
         1,
         3},
        {"before a report that comes before any record",
         {"0 HEAD", "0 @X@ CHOICE", "0 @Rep@ REPORT", "1 OF P", "0 @P@ RECORD"},
         1,
         2},
        {"before a table", {"0 HEAD", "0 @X@ CHOICE", "0 @T@ TABLE", "1 OF P"}, 1, 2},
        {"before a chart", {"0 HEAD", "0 @X@ CHOICE", "0 DCHART", "1 BRIEF b"}, 1, 2},
        {"before a tree chart", {"0 HEAD", "0 @X@ CHOICE", "0 TREE"}, 1, 2},
        {"at the end without any of them", {"0 HEAD", "0 @X@ CHOICE", "1 OPTION x"}, 1, 3},
        // The first line is never a landmark, nor a line of another level.
        {"the first line passed over",
         {"0 @P@ RECORD", "1 REPORT r", "0 @X@ CHOICE", "1 TABLE t"},
         2,
         4},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        TTempFolder Scratch;
        TScriptedDialogs CaseDialogs;
        TCopySession CaseSession(CaseDialogs);
        CaseSession.SourceChosen(Scratch.WriteFile("S/control.ged", Testing::FileBytes(Source)));
        CaseSession.DestinationChosen(
            Scratch.WriteFile("D/control.ged", Testing::FileBytes(Case.Dest)));
        CaseDialogs.Answer({TAnswer::Yes});
        CaseSession.SourceTree().Select(Testing::NodeAt(CaseSession.SourceTree(), "Groups/G"));
        CaseSession.SourceSelected();
        EXPECT_EQ(CaseSession.Copy(), (TCopyResult{TCopyOutcome::Copied, "", 1, ""}));
        EXPECT_EQ(CaseDialogs.Texts(), Strings{"Include Group/Record class"});
        Strings Expected = Case.Dest;
        // The choice's place counts the lines of the destination before the group
        // went in.
        Expected.insert(Expected.begin() + Case.ChoiceAt, Class.begin(), Class.end());
        Expected.insert(Expected.begin() + Case.GroupAt, Group.begin(), Group.end());
        EXPECT_EQ(Testing::Dump(CaseSession.DestLines()), Expected);
        EXPECT_EQ(CaseSession.DestTypes().GetState("class"), ftPresent);
        EXPECT_EQ(CaseSession.ChangeSummary(), Strings{"Copied group G, with choice CLASS"});
        EXPECT_EQ(CaseSession.NewRecordTypes().GetState("CLASS"), ftUnknown);
        // One press: one Undo takes the choice back with the group.
        CaseSession.Undo();
        EXPECT_EQ(Testing::Dump(CaseSession.DestLines()), Case.Dest);
        EXPECT_EQ(CaseSession.DestTypes().GetState("class"), ftUnknown);
        CaseSession.Redo();
        EXPECT_EQ(Testing::Dump(CaseSession.DestLines()), Expected);
        EXPECT_EQ(CaseSession.DestTypes().GetState("class"), ftPresent);
    }
}

// The choice is present once it is there: a later copy of a field of its type is
// neither asked about nor brings it again, and a record's field brings it as a
// group's does, in the same walk as the other included types.
TEST_F(CopyFixture, IncludedChoiceIsPresentOnceCopied) {
    Load({"0 HEAD", "0 @R@ RECORD", "1 FIELD KIND", "1 FIELD G", "0 @G@ GROUP", "1 FIELD Kind",
          "0 @H@ GROUP", "1 FIELD kind", "0 @KIND@ CHOICE", "1 OPTION a"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE"});
    Dialogs.Answer({TAnswer::Yes, TAnswer::Yes});
    Copy("Records/R");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Include Group/Record KIND", "Include Group/Record G"}));
    // The choice goes before the first record, and then is the first choice, which
    // the group goes before.
    EXPECT_EQ(Dest(), (Strings{"0 HEAD", "0 @G@ GROUP", "1 FIELD Kind", "0 @KIND@ CHOICE",
                               "1 OPTION a", "0 @P@ RECORD", "0 @R@ RECORD", "1 FIELD KIND",
                               "1 FIELD G", "0 @X@ CHOICE"}));
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied record R, with choice KIND and group G"});
    Dialogs.Forget();
    Copy("Groups/H");
    EXPECT_TRUE(Dialogs.Shown().empty());
    const Strings Lines = Dest();
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "0 @KIND@ CHOICE"), 1);
}

// The example databases as the window has them: OCCUPATION's field of the choice
// CLASS, answered Yes, brings CLASS along, before Parish's first record.
TEST(ExampleDatabases, OccupationBringsTheChoiceClassAlong) {
    const std::string Examples = ORVINDER_EXAMPLES_DIR;
    TScriptedDialogs Dialogs;
    TCopySession Session(Dialogs);
    Session.SourceChosen(Examples + "/Heritage/control.ged");
    Session.DestinationChosen(Examples + "/Parish/control.ged");
    const Strings Source = Testing::Dump(Session.SourceLines());
    const Strings Before = Testing::Dump(Session.DestLines());
    // The lines of the element whose head starts with Head, up to the next level-0 line.
    const auto ElementOf = [&](const std::string& Head) {
        auto First = std::find_if(Source.begin(), Source.end(),
                                  [&](const std::string& Line) { return Line.starts_with(Head); });
        auto Last = std::find_if(First + 1, Source.end(),
                                 [](const std::string& Line) { return Line.starts_with("0 "); });
        return Strings(First, Last);
    };
    const auto PlaceOf = [&](const Strings& Lines, const std::string& Head) {
        return std::find_if(Lines.begin(), Lines.end(),
                            [&](const std::string& Line) { return Line.starts_with(Head); }) -
               Lines.begin();
    };
    Strings Expected = Before;
    const Strings Class = ElementOf("0 @CLASS@ CHOICE");
    const Strings Occupation = ElementOf("0 @OCCUPATION@ GROUP");
    ASSERT_EQ(Class.size(), 6u);
    ASSERT_EQ(Occupation.size(), 8u);
    Expected.insert(Expected.begin() + PlaceOf(Before, "0 @PERSON@ RECORD"), Class.begin(),
                    Class.end());
    Expected.insert(Expected.begin() + PlaceOf(Before, "0 @SEX@ CHOICE"), Occupation.begin(),
                    Occupation.end());

    Dialogs.Answer({TAnswer::Yes});
    Session.SourceTree().Select(Testing::NodeAt(Session.SourceTree(), "Groups/OCCUPATION"));
    Session.SourceSelected();
    EXPECT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::Copied, "", 1, ""}));
    EXPECT_EQ(Dialogs.Texts(), Strings{"Include Group/Record CLASS"});
    EXPECT_EQ(Testing::Dump(Session.DestLines()), Expected);
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied group OCCUPATION, with choice CLASS"});
    EXPECT_EQ(Session.DestTypes().GetState("CLASS"), ftPresent);
    // No question and no error come back with a later copy.
    Dialogs.Forget();
    Session.SourceTree().Select(
        Testing::NodeAt(Session.SourceTree(), "Records/PERSON/Pictures/Card"));
    Session.SourceSelected();
    EXPECT_EQ(Session.Copy(), (TCopyResult{TCopyOutcome::Copied, "", 1, ""}));
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(CopyFixture, IncludedTypeNamedLikeAChartCannotReplaceIt) {
    // No group or record of the destination is called Trees; the clash is with the chart from its
    // TREE line. It shows up after the Yes, when the included group is about to be copied.
    Load({"0 HEAD", "0 @G1@ GROUP", "1 FIELD Trees", "0 @Trees@ GROUP", "1 FIELD text"},
         {"0 HEAD", "0 @P@ RECORD", "0 @X@ CHOICE", "0 TREE"});
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/G1");
    EXPECT_EQ(Dialogs.Shown().back(),
              Shown("Cannot replace existing Group or Record", Error, Ok, 120));
    EXPECT_EQ(Testing::NodeAt(Session.DestTree(), "Groups/Trees"), NoNode);
}

TEST_F(CopyFixture, EligibilityOfSourceNodes) {
    // Pictures belong to the level 0 element above them, whereas Rep and Tab hang under the record
    // named in their level 1 line. The destination spells person in lower case, so the PERSON
    // cases also depend on matching without case.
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
    // A group or record is eligible while its name is free in the destination. Anything below an
    // owner follows the opposite rule and needs that owner to exist there: Pic is eligible
    // although NEWG itself is not. BRIEF stays eligible even though the destination's chart
    // already has it.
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
    // Type names ignore case but the keyword does not: GROUP makes the first line copyable, group
    // does not.
    const TCase Cases[] = {{"0 HEAD", false}, {"0 @NEW@ GROUP", true}, {"0 @NEW@ group", false}};
    for (const TCase& Case : Cases) {
        // The extra group G makes sure the Groups category exists whatever the first line is; its
        // own eligibility plays no part.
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
