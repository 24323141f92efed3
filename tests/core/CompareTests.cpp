// The comparison of a source with a destination: one status per copyable node, found as
// the copy finds its counterpart, and kept up to date by the session.
#include "CopyFixture.h"
#include "comparing/Comparison.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <map>
#include <optional>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::NodeAt;
using Testing::Strings;

// The node's texts from a category down, joined by "/".
std::string PathOf(const TTree& Tree, TTreeNode Node) {
    std::string Path;
    for (; Tree.Parent(Node) != NoNode; Node = Tree.Parent(Node)) {
        Path = std::string(Tree.Text(Node)) + (Path.empty() ? "" : "/") + Path;
    }
    return Path;
}

struct TExpected {
    std::string Path;
    std::string Status;
    std::string Kind;
    std::string Owner;
    bool operator==(const TExpected&) const = default;
};

void PrintTo(const TExpected& Entry, std::ostream* Stream) {
    *Stream << Entry.Status << ' ' << Entry.Path << " (" << Entry.Kind << ", owner \""
            << Entry.Owner << "\")";
}

std::vector<TExpected> Statuses(TCopySession& Session) {
    std::vector<TExpected> Result;
    for (const TNodeStatus& Entry : Session.Comparison().Statuses()) {
        Result.push_back({PathOf(Session.SourceTree(), Entry.Node),
                          std::string(StatusWord(Entry.Status)), std::string(KindWord(Entry.Kind)),
                          Entry.Owner});
    }
    return Result;
}

const Strings CaseSource = {
    "0 HEAD",
    "0 @ADDRESS@ GROUP",
    "1 FIELD text",
    "1 @Label@ PICTURE l",
    "2 CONT a",
    "0 @EXTRA@ GROUP",
    "1 FIELD text",
    "0 @Coords@ GROUP",
    "1 FIELD text",
    "1 @Map@ PICTURE m",
    "0 @NEWGROUP@ GROUP",
    "1 FIELD date",
    "0 @HOUSE@ GROUP",
    "1 FIELD text",
    "0 @SEX@ CHOICE",
    "0 @PERSON@ RECORD",
    "1 FIELD text",
    "1 @Photo@ PICTURE p",
    "2 CONT p1",
    "1 @Portrait@ PICTURE q",
    "2 CONT q1",
    "1 @Card@ PICTURE c",
    "1 @plan1@ PLANPIC x",
    "1 @Plan2@ PLANPIC y",
    "1 EDITPANEL",
    "0 @Person@ RECORD",
    "1 FIELD date",
    "0 @PLACE@ RECORD",
    "1 FIELD text",
    "0 @LABELS@ RECORD",
    "1 @Front@ PICTURE f",
    "1 @Sheet@ PLANPIC s",
    "0 @NEWREC@ RECORD",
    "1 @Pic@ PICTURE",
    "0 @Tbl1@ TABLE",
    "1 OF PERSON",
    "0 @Tbl2@ TABLE",
    "1 OF PERSON",
    "1 COL name",
    "0 @Tbl3@ TABLE",
    "1 OF PERSON",
    "0 @Tbl4@ TABLE",
    "1 OF NEWREC",
    "0 @Monthly@ REPORT",
    "1 OF person",
    "0 @Weekly@ REPORT",
    "1 OF PERSON",
    "0 @Yearly@ REPORT",
    "1 OF PERSON",
    "1 SORT x",
    "0 @Orphan@ REPORT",
    "1 OF NEWREC",
    "0 ACHART",
    "1 NORMAL n",
    "2 CONT n1",
    "1 DETAILED d",
    "1 BRIEF b2",
    "1 @Tall@ PICTURE t",
    "0 DCHART",
    "1 BRIEF z",
};

Strings CaseDest() {
    Strings Dest = {
        "0 HEAD",
        "0 @ADDRESS@ GROUP",
        "1 FIELD text",
        "1 @Label@ PICTURE l",
        "2 CONT a",
        "0 @EXTRA@ GROUP",
        "1 FIELD text",
        "2 LABEL extra",
        "0 @COORDS@ GROUP",
        "1 FIELD text",
        "1 @Map@ PICTURE m",
        "0 @LABELS@ GROUP",
        "1 @Front@ PICTURE f",
        "0 @Descendant Chart@ GROUP",
        "1 FIELD text",
        "0 @SEX@ CHOICE",
        "0 @PERSON@ RECORD",
        "1 FIELD text",
        "1 @Photo@ PICTURE p",
        "2 CONT p1",
        "2 NOTE not part of the picture",
        "1 @Portrait@ PICTURE q",
        "2 CONT q1",
        "2 CONT q2",
        "1 @Plan1@ PLANPIC x",
        "1 EDITPANEL",
        "0 @PLACE@ RECORD",
        "1 FIELD text",
        "0 @HOUSE@ RECORD",
        "0 @Tbl1@ TABLE",
        "1 OF PERSON",
        "0 @Tbl2@ TABLE",
        "1 OF PERSON",
        "1 COL other",
        "0 @Monthly@ REPORT",
        "1 OF person",
        "0 @Yearly@ REPORT",
        "1 OF PERSON",
        "1 SORT y",
    };
    // Twenty reports in all: a new one is still new, and its copy then warns.
    for (int Index = 1; Index <= 18; ++Index) {
        Dest.push_back("0 @R" + std::to_string(Index) + "@ REPORT");
        Dest.push_back("1 OF PLACE");
    }
    Dest.insert(Dest.end(), {"0 ACHART", "1 NORMAL n", "2 CONT n1", "1 BRIEF b"});
    return Dest;
}

TEST_F(CopyFixture, EveryCopyableNodeHasTheStatusOfWhatTheCopyFinds) {
    Load(CaseSource, CaseDest());
    ASSERT_EQ(Session.ReportCount(), 20);
    const std::vector<TExpected> Expected = {
        // Same lines, and a picture with its continuation line.
        {"Groups/ADDRESS", "same", "group", ""},
        {"Groups/ADDRESS/Pictures/Label", "same", "picture", "ADDRESS"},
        // An extra level-2 line in the destination's group.
        {"Groups/EXTRA", "differs", "group", ""},
        // Found by name under another spelling of case, which is itself a difference;
        // the picture under it finds its owner all the same.
        {"Groups/Coords", "differs", "group", ""},
        {"Groups/Coords/Pictures/Map", "same", "picture", "Coords"},
        {"Groups/NEWGROUP", "new", "group", ""},
        // The name test spans groups, records and charts: the record HOUSE refuses it.
        {"Groups/HOUSE", "differs", "group", ""},
        {"Records/PERSON", "differs", "record", ""},
        // A line after the continuation lines is not part of the picture.
        {"Records/PERSON/Pictures/Photo", "same", "picture", "PERSON"},
        {"Records/PERSON/Pictures/Portrait", "differs", "picture", "PERSON"},
        {"Records/PERSON/Pictures/Card", "new", "picture", "PERSON"},
        // Item names by name: the destination's Plan1 is the counterpart of plan1.
        {"Records/PERSON/Plan Pictures/plan1", "differs", "plan-picture", "PERSON"},
        {"Records/PERSON/Plan Pictures/Plan2", "new", "plan-picture", "PERSON"},
        // Reports and tables are listed under every record of their name after it:
        // here under PERSON and Person, from one line each, whose owner is the last
        // record that listed it. The copy takes that owner, Person, and finds the
        // destination's PERSON by name.
        {"Records/PERSON/Reports/Monthly", "same", "report", "Person"},
        {"Records/PERSON/Reports/Weekly", "new", "report", "Person"},
        {"Records/PERSON/Reports/Yearly", "differs", "report", "Person"},
        {"Records/PERSON/Tables/Tbl1", "same", "table", "Person"},
        {"Records/PERSON/Tables/Tbl2", "differs", "table", "Person"},
        {"Records/PERSON/Tables/Tbl3", "new", "table", "Person"},
        {"Records/Person", "differs", "record", ""},
        {"Records/Person/Reports/Monthly", "same", "report", "Person"},
        {"Records/Person/Reports/Weekly", "new", "report", "Person"},
        {"Records/Person/Reports/Yearly", "differs", "report", "Person"},
        {"Records/Person/Tables/Tbl1", "same", "table", "Person"},
        {"Records/Person/Tables/Tbl2", "differs", "table", "Person"},
        {"Records/Person/Tables/Tbl3", "new", "table", "Person"},
        {"Records/PLACE", "same", "record", ""},
        // The destination has LABELS as a group: pictures find it there, plan
        // pictures look among records and charts only.
        {"Records/LABELS", "differs", "record", ""},
        {"Records/LABELS/Pictures/Front", "same", "picture", "LABELS"},
        {"Records/LABELS/Plan Pictures/Sheet", "no-owner", "plan-picture", "LABELS"},
        {"Records/NEWREC", "new", "record", ""},
        {"Records/NEWREC/Pictures/Pic", "no-owner", "picture", "NEWREC"},
        {"Records/NEWREC/Reports/Orphan", "no-owner", "report", "NEWREC"},
        {"Records/NEWREC/Tables/Tbl4", "no-owner", "table", "NEWREC"},
        {"Charts/Ancestor Chart/Pictures/NORMAL", "same", "chart-script", "Ancestor Chart"},
        // A chart script that the destination's chart lacks is not new: the copy can
        // only replace one.
        {"Charts/Ancestor Chart/Pictures/DETAILED", "no-script", "chart-script", "Ancestor Chart"},
        // Matched by its tag.
        {"Charts/Ancestor Chart/Pictures/BRIEF", "differs", "chart-script", "Ancestor Chart"},
        {"Charts/Ancestor Chart/Pictures/Tall", "new", "picture", "Ancestor Chart"},
        // Chart scripts look for their owner among records and charts: a group of
        // the chart's name is none.
        {"Charts/Descendant Chart/Pictures/BRIEF", "no-owner", "chart-script", "Descendant Chart"},
    };
    EXPECT_EQ(Statuses(Session), Expected);
    EXPECT_TRUE(Session.Comparison().HasDifferences());
    EXPECT_TRUE(Dialogs.Shown().empty()) << "the comparison shows no message";

    // What the statuses promise, tried on the special cases: the new report goes to
    // the copy, which then warns of the limit.
    Copy("Records/PERSON/Reports/Weekly");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Too many Reports"}));
    // A chart script the chart lacks: "Copy >>" cannot add it.
    Dialogs.Forget();
    Copy("Charts/Ancestor Chart/Pictures/DETAILED");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Internal error - failed to find existing Chart script"}));
    // The owner missing: "Copy >>" stays disabled, or for a plan picture whose owner
    // the destination has as a group, the copy finds no record of that name.
    EXPECT_FALSE(Click("Records/NEWREC/Reports/Orphan"));
    Dialogs.Forget();
    Copy("Records/LABELS/Plan Pictures/Sheet");
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Internal Error - no such record-type"}));
    // A differing group is refused.
    EXPECT_FALSE(Click("Groups/HOUSE"));
    EXPECT_TRUE(Click("Groups/NEWGROUP"));
}

TEST_F(CopyFixture, RootCategoriesAndChartsHaveNoStatus) {
    // A first line that a click on the root or a category judges is no copy of a node.
    Load({"0 @FIRST@ GROUP", "0 @SEX@ CHOICE", "0 ACHART", "1 @P@ PICTURE"},
         {"0 HEAD", "0 @SEX@ CHOICE"});
    const TTree& Tree = Session.SourceTree();
    const TComparison& Comparison = Session.Comparison();
    EXPECT_EQ(Comparison.StatusOf(Tree.Root()), nullptr);
    EXPECT_EQ(Comparison.StatusOf(NodeAt(Tree, "Groups")), nullptr);
    EXPECT_EQ(Comparison.StatusOf(NodeAt(Tree, "Charts/Ancestor Chart")), nullptr);
    EXPECT_EQ(Comparison.StatusOf(NodeAt(Tree, "Charts/Ancestor Chart/Pictures")), nullptr);
    EXPECT_EQ(Comparison.StatusOf(NoNode), nullptr);
    EXPECT_EQ(Statuses(Session),
              (std::vector<TExpected>{
                  {"Groups/FIRST", "new", "group", ""},
                  {"Charts/Ancestor Chart/Pictures/P", "no-owner", "picture", "Ancestor Chart"}}));
}

TEST_F(CopyFixture, LinesAreEqualOnlyWhenEveryPartIsEqualByteForByte) {
    const Strings Record = {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "2 CONT x"};
    struct TCase {
        std::string Why;
        Strings DestRecord;
        std::string RecordStatus;
        std::string PictureStatus;
    };
    const std::vector<TCase> Cases = {
        {"equal", Record, "same", "same"},
        {"level", {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "3 CONT x"}, "differs", "differs"},
        {"value", {"0 @R@ RECORD", "1 @Pic@ PICTURE a  b", "2 CONT x"}, "differs", "differs"},
        {"case of a value",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "2 CONT X"},
         "differs",
         "differs"},
        {"case of the item's name",
         {"0 @R@ RECORD", "1 @PIC@ PICTURE a b", "2 CONT x"},
         "differs",
         "differs"},
        {"another tag behind the item",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "2 CONX x"},
         "differs",
         "differs"},
        {"a cross-reference",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "2 @X@ CONT x"},
         "differs",
         "differs"},
        {"a missing continuation line",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b"},
         "differs",
         "differs"},
        {"a level-0 CONT line ends the item and the element",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "0 CONT x"},
         "differs",
         "differs"},
        {"a line after the item",
         {"0 @R@ RECORD", "1 @Pic@ PICTURE a b", "2 CONT x", "1 X"},
         "differs",
         "same"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        Strings Dest = {"0 HEAD"};
        Dest.insert(Dest.end(), Case.DestRecord.begin(), Case.DestRecord.end());
        Strings Source = {"0 HEAD"};
        Source.insert(Source.end(), Record.begin(), Record.end());
        Load(Source, Dest);
        EXPECT_EQ(Statuses(Session),
                  (std::vector<TExpected>{
                      {"Records/R", Case.RecordStatus, "record", ""},
                      {"Records/R/Pictures/Pic", Case.PictureStatus, "picture", "R"}}));
    }
}

TEST_F(CopyFixture, AContinuationLineOfLevelZeroIsTakenByTheCopyButNotByAReplace) {
    // The copy takes every "CONT" line behind the item; a replace removes only those
    // inside the element. Such a source item is never the same as a destination one.
    Load({"0 HEAD", "0 @R@ RECORD", "1 @Pic@ PICTURE", "0 CONT x"},
         {"0 HEAD", "0 @R@ RECORD", "1 @Pic@ PICTURE", "0 CONT x"});
    EXPECT_EQ(Statuses(Session),
              (std::vector<TExpected>{{"Records/R", "same", "record", ""},
                                      {"Records/R/Pictures/Pic", "differs", "picture", "R"}}));
}

TEST_F(CopyFixture, TheComparisonFollowsEveryChangeOfEitherDatabase) {
    const Strings Source = {"0 HEAD", "0 @SEX@ CHOICE", "0 @R@ RECORD", "1 @Pic@ PICTURE p",
                            "0 @N@ RECORD"};
    const Strings Dest = {"0 HEAD", "0 @SEX@ CHOICE", "0 @R@ RECORD", "0 ACHART"};
    const TExpected NewRecord = {"Records/N", "new", "record", ""};

    // No destination yet: no statuses.
    SourcePath = Folder.WriteFile("Source/control.ged", Testing::FileBytes(Source));
    DestPath = Folder.WriteFile("Dest/control.ged", Testing::FileBytes(Dest));
    Session.SourceChosen(SourcePath);
    EXPECT_TRUE(Session.Comparison().Statuses().empty());
    EXPECT_FALSE(Session.Comparison().HasDifferences());

    Session.DestinationChosen(DestPath);
    EXPECT_EQ(Statuses(Session),
              (std::vector<TExpected>{{"Records/R", "differs", "record", ""},
                                      {"Records/R/Pictures/Pic", "new", "picture", "R"},
                                      NewRecord}));

    // After a copy the copied node is the same as in the destination.
    Copy("Records/R/Pictures/Pic");
    EXPECT_EQ(Statuses(Session),
              (std::vector<TExpected>{{"Records/R", "same", "record", ""},
                                      {"Records/R/Pictures/Pic", "same", "picture", "R"},
                                      NewRecord}));

    // Another destination.
    const std::string Other = Folder.WriteFile(
        "Other/control.ged", Testing::FileBytes({"0 HEAD", "0 @SEX@ CHOICE", "0 @N@ RECORD"}));
    Session.DestinationChosen(Other);
    EXPECT_EQ(Statuses(Session),
              (std::vector<TExpected>{{"Records/R", "new", "record", ""},
                                      {"Records/R/Pictures/Pic", "no-owner", "picture", "R"},
                                      {"Records/N", "same", "record", ""}}));
    EXPECT_TRUE(Session.Comparison().HasDifferences());

    // A destination that cannot be read: none, so no statuses.
    EXPECT_THROW(Session.DestinationChosen(PathString(Folder.Path() / "missing/control.ged")),
                 TInputOutputError);
    EXPECT_TRUE(Session.Comparison().Statuses().empty());

    // A source refused as the destination itself leaves no source: no statuses.
    Session.DestinationChosen(Other);
    EXPECT_FALSE(Session.Comparison().Statuses().empty());
    Session.SourceChosen(Other);
    EXPECT_TRUE(Session.Comparison().Statuses().empty());
    EXPECT_EQ(Dialogs.Texts(), (Strings{"Source may not be same as Destination"}));
}

TEST_F(CopyFixture, EachStatusIsTold) {
    const Strings Source = {"0 HEAD",
                            "0 @R@ RECORD",
                            "1 @Photo@ PICTURE p",
                            "1 @Card@ PICTURE c",
                            "0 @Gone@ RECORD",
                            "1 @Label@ PICTURE l",
                            "0 ACHART",
                            "1 NORMAL n",
                            "1 BRIEF b"};
    const Strings Dest = {"0 HEAD", "0 @R@ RECORD", "1 @Photo@ PICTURE q", "0 ACHART",
                          "1 NORMAL n"};
    Load(Source, Dest);
    const std::string Root = std::string(Session.DestTree().Text(Session.DestTree().Root()));
    ASSERT_EQ(Root, "Dest");
    struct TTip {
        std::string Path;
        std::string Tip;
        bool operator==(const TTip&) const = default;
    };
    std::vector<TTip> Tips;
    for (const TNodeStatus& Entry : Session.Comparison().Statuses()) {
        Tips.push_back({PathOf(Session.SourceTree(), Entry.Node), StatusTip(Entry, Root)});
    }
    EXPECT_EQ(Tips, (std::vector<TTip>{
                        {"Records/R", "Differs from Dest"},
                        {"Records/R/Pictures/Photo", "Differs from Dest"},
                        {"Records/R/Pictures/Card", "Not in Dest"},
                        {"Records/Gone", "Not in Dest"},
                        {"Records/Gone/Pictures/Label", "Dest has no Gone"},
                        {"Charts/Ancestor Chart/Pictures/NORMAL", "Same as in Dest"},
                        {"Charts/Ancestor Chart/Pictures/BRIEF",
                         "Ancestor Chart of Dest has no such script to replace"},
                    }));
}

TEST_F(CopyFixture, EachRefusalIsTold) {
    const Strings Source = {"0 HEAD",
                            "0 @G@ GROUP",
                            "1 FIELD text",
                            "1 @Pic@ PICTURE",
                            "0 @Same@ GROUP",
                            "0 @New@ GROUP",
                            "0 @R@ RECORD",
                            "1 @Photo@ PICTURE p",
                            "1 @Card@ PICTURE c",
                            "0 @Gone@ RECORD",
                            "1 @Label@ PICTURE l",
                            "0 @Rep@ REPORT",
                            "1 OF Gone",
                            "0 ACHART",
                            "1 NORMAL n",
                            "1 BRIEF b"};
    const Strings Dest = {"0 HEAD",         "0 @g@ GROUP",  "1 @Pic@ PICTURE",
                          "0 @Same@ GROUP", "0 @R@ RECORD", "1 @Photo@ PICTURE q",
                          "0 ACHART",       "1 NORMAL n"};
    Load(Source, Dest);
    struct TRefusal {
        std::string Path;
        std::string Status;
        std::string Refusal;
        bool operator==(const TRefusal&) const = default;
    };
    std::vector<TRefusal> Refusals;
    const TTree& Tree = Session.SourceTree();
    for (const TNodeStatus& Entry : Session.Comparison().Statuses()) {
        Refusals.push_back({PathOf(Tree, Entry.Node), std::string(StatusWord(Entry.Status)),
                            CopyRefusal(Entry, Tree.Text(Entry.Node), "Dest")});
        // What the refusal says is what "Copy >>" does; a chart script is still
        // eligible, and its copy then refuses for want of a script to replace.
        EXPECT_EQ(Click(Entry.Node),
                  Refusals.back().Refusal.empty() || Entry.Status == TCompareStatus::NoScript)
            << Refusals.back().Path;
    }
    EXPECT_EQ(Refusals,
              (std::vector<TRefusal>{
                  // The source's name, whatever the case of the destination's.
                  {"Groups/G", "differs", "Dest already has a group or record named G"},
                  // A same or differing item is replaced.
                  {"Groups/G/Pictures/Pic", "same", ""},
                  {"Groups/Same", "same", "Dest already has a group or record named Same"},
                  {"Groups/New", "new", ""},
                  {"Records/R", "differs", "Dest already has a group or record named R"},
                  {"Records/R/Pictures/Photo", "differs", ""},
                  {"Records/R/Pictures/Card", "new", ""},
                  {"Records/Gone", "new", ""},
                  {"Records/Gone/Pictures/Label", "no-owner", "Dest has no Gone"},
                  {"Records/Gone/Reports/Rep", "no-owner", "Dest has no Gone"},
                  {"Charts/Ancestor Chart/Pictures/NORMAL", "same", ""},
                  {"Charts/Ancestor Chart/Pictures/BRIEF", "no-script",
                   "Ancestor Chart of Dest has no such script to replace"},
              }));
}

// Answers every question with its first button, and notes what the session tells of
// one source node's status while the question waits for its answer.
class TPeekingDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons Buttons, int) override {
        Asked.push_back(Text);
        ComparedWhileAsked.push_back(Session->ComparesNow());
        StatusWhileAsked.push_back(Session->StatusOf(Node).has_value());
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
    TCopySession* Session = nullptr;
    TTreeNode Node = NoNode;
    Strings Asked;
    std::vector<bool> ComparedWhileAsked;
    std::vector<bool> StatusWhileAsked;
};

TEST(NodeStatuses, EachNodesStatusIsTheComparisonsAndNoneIsWorkedOutDuringAPress) {
    Testing::TTempFolder Folder;
    TPeekingDialogs Dialogs;
    TCopySession Session(Dialogs);
    Dialogs.Session = &Session;
    const Strings Source = {
        "0 HEAD",       "0 @R@ RECORD",     "1 @Pic@ PICTURE new", "1 @Card@ PICTURE c",
        "0 @S@ RECORD", "1 @Map@ PICTURE m"};
    const Strings Dest = {"0 HEAD", "0 @R@ RECORD", "1 @Pic@ PICTURE old", "0 ACHART"};
    Session.SourceChosen(Folder.WriteFile("Source/control.ged", Testing::FileBytes(Source)));
    Session.DestinationChosen(Folder.WriteFile("Dest/control.ged", Testing::FileBytes(Dest)));
    // Every node, asked in an order of its own (the last first), against the whole
    // comparison: the same statuses, and none for the nodes without one.
    const auto ExpectTheComparisons = [&Session] {
        std::vector<TTreeNode> Nodes = NodesInOrder(Session.SourceTree());
        std::reverse(Nodes.begin(), Nodes.end());
        for (const TTreeNode Node : Nodes) {
            const std::optional<TNodeStatus> Status = Session.StatusOf(Node);
            const TNodeStatus* Expected = Session.Comparison().StatusOf(Node);
            ASSERT_EQ(Status.has_value(), Expected != nullptr)
                << PathOf(Session.SourceTree(), Node);
            if (Expected != nullptr) {
                EXPECT_EQ(Status->Node, Expected->Node);
                EXPECT_EQ(Status->Kind, Expected->Kind);
                EXPECT_EQ(Status->Status, Expected->Status);
                EXPECT_EQ(Status->Owner, Expected->Owner);
            }
        }
    };
    ASSERT_TRUE(Session.ComparesNow());
    ASSERT_NO_FATAL_FAILURE(ExpectTheComparisons());
    const TTreeNode Pic = NodeAt(Session.SourceTree(), "Records/R/Pictures/Pic");
    EXPECT_EQ(Session.StatusOf(Pic)->Status, TCompareStatus::Differs);
    // The replace question comes while the press is under way.
    Dialogs.Node = Pic;
    Session.SourceTree().Select(Pic);
    Session.SourceSelected();
    ASSERT_TRUE(Session.CanCopy());
    Session.Copy();
    EXPECT_EQ(Dialogs.Asked, Strings{"R PICTURE Pic already exists: replace it?"});
    EXPECT_EQ(Dialogs.ComparedWhileAsked, std::vector<bool>{false});
    EXPECT_EQ(Dialogs.StatusWhileAsked, std::vector<bool>{false});
    ASSERT_TRUE(Session.ComparesNow());
    EXPECT_EQ(Session.StatusOf(NodeAt(Session.SourceTree(), "Records/R/Pictures/Pic"))->Status,
              TCompareStatus::Same);
    ASSERT_NO_FATAL_FAILURE(ExpectTheComparisons());
    Session.Undo();
    ASSERT_NO_FATAL_FAILURE(ExpectTheComparisons());
}

TEST_F(CopyFixture, TheComparisonsGenerationTellsAViewWhenToShowItAnew) {
    const Strings Source = {"0 HEAD", "0 @R@ RECORD", "1 @Pic@ PICTURE p"};
    const Strings Dest = {"0 HEAD", "0 @R@ RECORD", "0 ACHART"};
    unsigned Seen = Session.ComparisonGeneration();
    // Whether the generation moved since the last look.
    const auto Moved = [&] {
        const bool Changed = Session.ComparisonGeneration() != Seen;
        Seen = Session.ComparisonGeneration();
        return Changed;
    };
    SourcePath = Folder.WriteFile("Source/control.ged", Testing::FileBytes(Source));
    DestPath = Folder.WriteFile("Dest/control.ged", Testing::FileBytes(Dest));
    Session.SourceChosen(SourcePath);
    EXPECT_TRUE(Moved());
    EXPECT_FALSE(Session.Compares());
    Session.DestinationChosen(DestPath);
    EXPECT_TRUE(Moved());
    EXPECT_TRUE(Session.Compares());
    // Neither a click nor working out the comparison changes it.
    EXPECT_TRUE(Click("Records/R/Pictures/Pic"));
    EXPECT_EQ(Session.Comparison().StatusOf(Session.SourceTree().Selected())->Status,
              TCompareStatus::New);
    EXPECT_FALSE(Moved());
    Session.Copy();
    EXPECT_EQ(Dialogs.Texts(), Strings{});
    EXPECT_TRUE(Moved());
    EXPECT_EQ(Session.Comparison()
                  .StatusOf(NodeAt(Session.SourceTree(), "Records/R/Pictures/Pic"))
                  ->Status,
              TCompareStatus::Same);
    Session.DestinationChoiceCancelled();
    EXPECT_FALSE(Moved());
    // A destination refused as the source leaves nothing to compare.
    Session.DestinationChosen(SourcePath);
    EXPECT_TRUE(Moved());
    EXPECT_FALSE(Session.Compares());
    EXPECT_TRUE(Session.Comparison().Statuses().empty());
}

// A big tree: the statuses, their order and their owners are those of one comparer
// asked node by node. Records whose names differ only in case share their reports
// and tables, so that one line is judged under several records; some counterparts
// are missing, some differ, some owners are gone.
TEST(CompareABigTree, GivesTheStatusesOfOneComparerNodeByNode) {
    Strings Source = {"0 HEAD", "0 @ADDRESS@ GROUP", "1 FIELD text", "1 @Label@ PICTURE l"};
    Strings Dest = {"0 HEAD", "0 @ADDRESS@ GROUP", "1 FIELD text", "1 @Label@ PICTURE other"};
    constexpr int Records = 20000;
    for (int Number = 0; Number < Records; ++Number) {
        // Now and then a record named as the one before it, in another case.
        const std::string Name =
            Number % 7 == 3 ? "Rec" + std::to_string(Number - 1) : "REC" + std::to_string(Number);
        const auto Record = [&](Strings& Lines, bool Changed) {
            Lines.push_back("0 @" + Name + "@ RECORD");
            Lines.push_back("1 FIELD text");
            Lines.push_back("1 @Card@ PICTURE 10 10 " + std::string(Changed ? "9" : "8"));
            Lines.push_back("2 CONT card");
            Lines.push_back("1 @Plan@ PLANPIC");
        };
        Record(Source, false);
        if (Number % 5 != 1) {
            Record(Dest, Number % 11 == 4);
        }
    }
    for (int Number = 0; Number < Records; Number += 3) {
        for (Strings* Lines : {&Source, &Dest}) {
            if (Lines == &Dest && Number % 9 == 6) {
                continue;
            }
            Lines->push_back("0 @Rep" + std::to_string(Number) + "@ REPORT");
            Lines->push_back("1 OF REC" + std::to_string(Number));
            Lines->push_back("1 TITLE " +
                             std::string(Lines == &Dest && Number % 4 == 0 ? "b" : "a"));
        }
    }
    TObjectList SourceList = Testing::Lines(Source);
    TObjectList DestList = Testing::Lines(Dest);
    TTree SourceTree;
    TTree DestTree;
    BuildTree(SourceTree, Testing::HostPath("/db/S/control.ged"), SourceList);
    BuildTree(DestTree, Testing::HostPath("/db/D/control.ged"), DestList);

    const TComparison Whole = Compare(SourceTree, SourceList, DestTree, DestList);
    TDestLookup Lookup(DestTree);
    TNodeComparer OneByOne(SourceTree, SourceList, Lookup, DestList);
    std::vector<TNodeStatus> Expected;
    for (const TTreeNode Node : NodesInOrder(SourceTree)) {
        if (std::optional<TNodeStatus> Status = OneByOne.StatusOf(Node)) {
            Expected.push_back(std::move(*Status));
        }
    }
    ASSERT_EQ(Whole.Statuses().size(), Expected.size());
    std::map<TCompareStatus, int> Seen;
    for (std::size_t Index = 0; Index < Expected.size(); ++Index) {
        const TNodeStatus& Got = Whole.Statuses()[Index];
        ASSERT_EQ(Got.Node, Expected[Index].Node) << Index;
        ASSERT_EQ(Got.Kind, Expected[Index].Kind) << Index;
        ASSERT_EQ(Got.Status, Expected[Index].Status) << PathOf(SourceTree, Got.Node);
        ASSERT_EQ(Got.Owner, Expected[Index].Owner) << PathOf(SourceTree, Got.Node);
        ASSERT_EQ(Whole.StatusOf(Got.Node), &Got);
        ++Seen[Got.Status];
    }
    // Every status is among them, so a status judged wrong would show.
    EXPECT_EQ(Seen.size(), 4u);
}

} // namespace
} // namespace Orvinder
