// The differences of one entry: its status as the comparison gives it, and the unified diff of
// its counterpart's lines against its own, numbered by the lines' places in their files.
#include "CopyFixture.h"
#include "comparing/EntryLines.h"
#include "differences/EntryDiff.h"
#include "support/PatchApply.h"
#include "trees/DestLookup.h"
#include "trees/TreeBuilder.h"

#include <array>
#include <optional>
#include <random>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::NodeAt;
using Testing::Strings;

// Line numbers on the right: the hunks below name them.
const Strings SourceText = {
    "0 HEAD",               // 1
    "0 @ADDRESS@ GROUP",    // 2
    "1 FIELD text",         // 3
    "1 @Label@ PICTURE l",  // 4
    "2 CONT a",             // 5
    "0 @Coords@ GROUP",     // 6
    "1 FIELD text",         // 7
    "0 @NEWGROUP@ GROUP",   // 8
    "1 FIELD date",         // 9
    "0 @SEX@ CHOICE",       // 10
    "0 @PERSON@ RECORD",    // 11
    "1 FIELD text",         // 12
    "2 LABEL first",        // 13
    "2 LENGTH 20",          // 14
    "1 FIELD date",         // 15
    "2 LABEL born",         // 16
    "1 @Photo@ PICTURE p",  // 17
    "2 CONT p1",            // 18
    "2 CONT p2",            // 19
    "3 CONT p3",            // 20
    "1 @Card@ PICTURE c",   // 21
    "1 @plan1@ PLANPIC x",  // 22
    "1 EDITPANEL",          // 23
    "0 @NOBODY@ RECORD",    // 24
    "1 FIELD text",         // 25
    "0 @Tbl1@ TABLE",       // 26
    "1 OF PERSON",          // 27
    "1 COL name",           // 28
    "0 @Monthly@ REPORT",   // 29
    "1 OF PERSON",          // 30
    "1 SORT x",             // 31
    "0 @Yearly@ REPORT",    // 32
    "1 OF PERSON",          // 33
    "0 @Orphan@ REPORT",    // 34
    "1 OF NOBODY",          // 35
    "0 ACHART",             // 36
    "1 NORMAL n",           // 37
    "2 CONT n1",            // 38
    "2 CONT n2",            // 39
    "1 BRIEF b",            // 40
    "0 @PLACE@ RECORD",     // 41
    "1 @Seal@ PICTURE s",   // 42
    "0 CONT s1",            // 43
    "0 @HOUSE@ RECORD",     // 44
    "1 @Front@ PICTURE f",  // 45
    "1 @Sketch@ PLANPIC s", // 46
    "0 @Rooms@ TABLE",      // 47
    "1 OF HOUSE",           // 48
    "0 @Roll@ TABLE",       // 49
    "1 OF PLACE",           // 50
    "0 @Index@ TABLE",      // 51
    "1 OF PLACE",           // 52
    "0 DCHART",             // 53
    "1 BRIEF z",            // 54
    "0 TREE",               // 55
    "1 BRIEF t",            // 56
    "0 @Weekly@ REPORT",    // 57
    "1 OF PLACE",           // 58
    "1 SORT a",             // 59
};

const Strings DestText = {
    "0 HEAD",              // 1
    "0 @SEX@ CHOICE",      // 2
    "0 @ADDRESS@ GROUP",   // 3
    "1 FIELD text",        // 4
    "1 @Label@ PICTURE l", // 5
    "2 CONT a",            // 6
    "0 @COORDS@ GROUP",    // 7
    "1 FIELD text",        // 8
    "0 @PERSON@ RECORD",   // 9
    "1 FIELD text",        // 10
    "2 LABEL given",       // 11
    "2 LENGTH 20",         // 12
    "1 FIELD date",        // 13
    "2 LABEL born",        // 14
    "1 @Photo@ PICTURE p", // 15
    "2 CONT p1",           // 16
    "3 CONT p3",           // 17
    "1 @Plan1@ PLANPIC y", // 18
    "1 EDITPANEL",         // 19
    "0 @Tbl1@ TABLE",      // 20
    "1 OF PERSON",         // 21
    "1 COL date",          // 22
    "0 @Monthly@ REPORT",  // 23
    "1 OF PERSON",         // 24
    "1 SORT x",            // 25
    "0 ACHART",            // 26
    "1 NORMAL n",          // 27
    "2 CONT n1",           // 28
    "2 CONT n3",           // 29
    "0 @PLACE@ RECORD",    // 30
    "1 @Seal@ PICTURE s",  // 31
    "0 CONT s1",           // 32
    "0 @Roll@ TABLE",      // 33
    "1 OF PLACE",          // 34
    "0 DCHART",            // 35
    "1 BRIEF z",           // 36
    "0 @Weekly@ REPORT",   // 37
    "1 OF PLACE",          // 38
    "1 SORT b",            // 39
};

struct TDiffCase {
    std::string Path;
    TCompareStatus Status;
    TCopyKind Kind;
    std::string Hunks; // as HunksText writes them
};

class EntryDiffTest : public CopyFixture {};

TEST_F(EntryDiffTest, EachKindAndStatusHasTheHunksOfItsEntry) {
    Load(SourceText, DestText);
    const std::vector<TDiffCase> Cases = {
        // Same lines, a picture with its continuation line among them: no hunk.
        {"Groups/ADDRESS", TCompareStatus::Same, TCopyKind::Group, ""},
        {"Groups/ADDRESS/Pictures/Label", TCompareStatus::Same, TCopyKind::Picture, ""},
        // The counterpart is found by name only; its head line is spelled otherwise.
        {"Groups/Coords", TCompareStatus::Differs, TCopyKind::Group,
         "@@ -7,2 +6,2 @@\n"
         "-0 @COORDS@ GROUP \n"
         "+0 @Coords@ GROUP \n"
         " 1 FIELD text\n"},
        // New: every line added after line 0 of the destination.
        {"Groups/NEWGROUP", TCompareStatus::New, TCopyKind::Group,
         "@@ -0,0 +8,2 @@\n"
         "+0 @NEWGROUP@ GROUP \n"
         "+1 FIELD date\n"},
        // The whole record: a level-2 line, then a continuation line further on in
        // the same hunk (six lines apart), then its items.
        {"Records/PERSON", TCompareStatus::Differs, TCopyKind::Record,
         "@@ -9,11 +11,13 @@\n"
         " 0 @PERSON@ RECORD \n"
         " 1 FIELD text\n"
         "-2 LABEL given\n"
         "+2 LABEL first\n"
         " 2 LENGTH 20\n"
         " 1 FIELD date\n"
         " 2 LABEL born\n"
         " 1 @Photo@ PICTURE p\n"
         " 2 CONT p1\n"
         "+2 CONT p2\n"
         " 3 CONT p3\n"
         "-1 @Plan1@ PLANPIC y\n"
         "+1 @Card@ PICTURE c\n"
         "+1 @plan1@ PLANPIC x\n"
         " 1 EDITPANEL \n"},
        // A picture's continuation lines, whatever their level, and nothing after.
        {"Records/PERSON/Pictures/Photo", TCompareStatus::Differs, TCopyKind::Picture,
         "@@ -15,3 +17,4 @@\n"
         " 1 @Photo@ PICTURE p\n"
         " 2 CONT p1\n"
         "+2 CONT p2\n"
         " 3 CONT p3\n"},
        {"Records/PERSON/Pictures/Card", TCompareStatus::New, TCopyKind::Picture,
         "@@ -0,0 +21,1 @@\n"
         "+1 @Card@ PICTURE c\n"},
        // Found by name: the destination's Plan1 for plan1.
        {"Records/PERSON/Plan Pictures/plan1", TCompareStatus::Differs, TCopyKind::PlanPicture,
         "@@ -18,1 +22,1 @@\n"
         "-1 @Plan1@ PLANPIC y\n"
         "+1 @plan1@ PLANPIC x\n"},
        {"Records/NOBODY", TCompareStatus::New, TCopyKind::Record,
         "@@ -0,0 +24,2 @@\n"
         "+0 @NOBODY@ RECORD \n"
         "+1 FIELD text\n"},
        {"Records/PERSON/Tables/Tbl1", TCompareStatus::Differs, TCopyKind::Table,
         "@@ -20,3 +26,3 @@\n"
         " 0 @Tbl1@ TABLE \n"
         " 1 OF PERSON\n"
         "-1 COL date\n"
         "+1 COL name\n"},
        {"Records/PERSON/Reports/Monthly", TCompareStatus::Same, TCopyKind::Report, ""},
        {"Records/PERSON/Reports/Yearly", TCompareStatus::New, TCopyKind::Report,
         "@@ -0,0 +32,2 @@\n"
         "+0 @Yearly@ REPORT \n"
         "+1 OF PERSON\n"},
        // The destination lacks the record that would hold it: no diff at all.
        {"Records/NOBODY/Reports/Orphan", TCompareStatus::NoOwner, TCopyKind::Report, ""},
        // Chart scripts: the one of the same tag, with its continuation lines.
        {"Charts/Ancestor Chart/Pictures/NORMAL", TCompareStatus::Differs, TCopyKind::ChartScript,
         "@@ -27,3 +37,3 @@\n"
         " 1 NORMAL n\n"
         " 2 CONT n1\n"
         "-2 CONT n3\n"
         "+2 CONT n2\n"},
        // No script of its tag to replace, and so no counterpart: no diff.
        {"Charts/Ancestor Chart/Pictures/BRIEF", TCompareStatus::NoScript, TCopyKind::ChartScript,
         ""},
        // A copy takes a level-0 continuation line with its picture, a replace never
        // removes one: the destination's picture lacks it. The record ends before it.
        {"Records/PLACE", TCompareStatus::Same, TCopyKind::Record, ""},
        {"Records/PLACE/Pictures/Seal", TCompareStatus::Differs, TCopyKind::Picture,
         "@@ -31,1 +42,2 @@\n"
         " 1 @Seal@ PICTURE s\n"
         "+0 CONT s1\n"},
        // The destination lacks the record, so its items have no owner there.
        {"Records/HOUSE", TCompareStatus::New, TCopyKind::Record,
         "@@ -0,0 +44,3 @@\n"
         "+0 @HOUSE@ RECORD \n"
         "+1 @Front@ PICTURE f\n"
         "+1 @Sketch@ PLANPIC s\n"},
        {"Records/HOUSE/Pictures/Front", TCompareStatus::NoOwner, TCopyKind::Picture, ""},
        {"Records/HOUSE/Plan Pictures/Sketch", TCompareStatus::NoOwner, TCopyKind::PlanPicture, ""},
        {"Records/HOUSE/Tables/Rooms", TCompareStatus::NoOwner, TCopyKind::Table, ""},
        {"Records/PLACE/Tables/Roll", TCompareStatus::Same, TCopyKind::Table, ""},
        {"Records/PLACE/Tables/Index", TCompareStatus::New, TCopyKind::Table,
         "@@ -0,0 +51,2 @@\n"
         "+0 @Index@ TABLE \n"
         "+1 OF PLACE\n"},
        {"Records/PLACE/Reports/Weekly", TCompareStatus::Differs, TCopyKind::Report,
         "@@ -37,3 +57,3 @@\n"
         " 0 @Weekly@ REPORT \n"
         " 1 OF PLACE\n"
         "-1 SORT b\n"
         "+1 SORT a\n"},
        {"Charts/Descendant Chart/Pictures/BRIEF", TCompareStatus::Same, TCopyKind::ChartScript,
         ""},
        {"Charts/Trees/Pictures/BRIEF", TCompareStatus::NoOwner, TCopyKind::ChartScript, ""},
    };
    EXPECT_EQ(Session.Comparison().Statuses().size(), Cases.size())
        << "every node with a status is a case";
    for (const TDiffCase& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        const TTreeNode Node = NodeAt(Session.SourceTree(), Case.Path);
        ASSERT_NE(Node, NoNode);
        const std::optional<TEntryDiff> Diff = Session.DifferencesOf(Node);
        ASSERT_TRUE(Diff.has_value());
        EXPECT_EQ(Diff->Status.Node, Node);
        EXPECT_EQ(StatusWord(Diff->Status.Status), StatusWord(Case.Status));
        EXPECT_EQ(KindWord(Diff->Status.Kind), KindWord(Case.Kind));
        EXPECT_EQ(HunksText(Diff->Hunks), Case.Hunks);
        // The status and owner are the comparison's own.
        const std::optional<TNodeStatus> Status = Session.StatusOf(Node);
        ASSERT_TRUE(Status.has_value());
        EXPECT_EQ(Diff->Status.Status, Status->Status);
        EXPECT_EQ(Diff->Status.Owner, Status->Owner);
    }
}

TEST_F(EntryDiffTest, TheHunksHoldTheirNumbersAndLines) {
    Load(SourceText, DestText);
    const std::optional<TEntryDiff> Diff =
        Session.DifferencesOf(NodeAt(Session.SourceTree(), "Records/PERSON/Tables/Tbl1"));
    ASSERT_TRUE(Diff.has_value());
    const std::vector<TDiffHunk> Expected = {{20,
                                              3,
                                              26,
                                              3,
                                              {{' ', "0 @Tbl1@ TABLE "},
                                               {' ', "1 OF PERSON"},
                                               {'-', "1 COL date"},
                                               {'+', "1 COL name"}}}};
    EXPECT_EQ(Diff->Hunks, Expected);
}

TEST_F(EntryDiffTest, NodesWithoutAStatusHaveNoDifferences) {
    Load(SourceText, DestText);
    for (const char* Path : {"Groups", "Records/PERSON/Pictures", "Charts/Ancestor Chart"}) {
        SCOPED_TRACE(Path);
        const TTreeNode Node = NodeAt(Session.SourceTree(), Path);
        ASSERT_NE(Node, NoNode);
        EXPECT_FALSE(Session.DifferencesOf(Node).has_value());
    }
    EXPECT_FALSE(Session.DifferencesOf(NoNode).has_value());
}

TEST(EntryDiffSession, NothingIsComparedWithoutADestination) {
    Testing::TTempFolder Folder;
    Testing::TScriptedDialogs Dialogs;
    TCopySession Session(Dialogs);
    Session.SourceChosen(Folder.WriteFile("Source/control.ged", Testing::FileBytes(SourceText)));
    const TTreeNode Node = NodeAt(Session.SourceTree(), "Groups/ADDRESS");
    ASSERT_NE(Node, NoNode);
    EXPECT_FALSE(Session.DifferencesOf(Node).has_value());
}

// Changes far apart make hunks of their own, each with three lines of context, and
// changes at most six lines apart share one; as GNU diff -u has them for the same
// two entries written to files.
TEST(EntryDiffHunks, ChangesMoreThanSixLinesApartMakeHunksOfTheirOwn) {
    Strings Source = {"0 HEAD", "0 @FAR@ GROUP"};
    Strings Dest = {"0 HEAD", "0 @OTHER@ GROUP", "0 @FAR@ GROUP"};
    for (int Field = 1; Field <= 20; ++Field) {
        const std::string Line = "1 FIELD f" + std::to_string(Field);
        // Changed: f3; f10 (six lines after f3, so in its hunk); f18 (seven after).
        const bool Changed = Field == 3 || Field == 10 || Field == 18;
        Source.push_back(Changed ? Line + "x" : Line);
        Dest.push_back(Line);
    }
    TObjectList SourceLines = Testing::Lines(Source);
    TObjectList DestLines = Testing::Lines(Dest);
    TTree SourceTree;
    TTree DestTree;
    BuildTree(SourceTree, "Source", SourceLines);
    BuildTree(DestTree, "Dest", DestLines);
    TDestLookup Lookup(DestTree);
    const std::optional<TEntryDiff> Diff =
        DiffEntry(SourceTree, SourceLines, Lookup, DestLines, NodeAt(SourceTree, "Groups/FAR"));
    ASSERT_TRUE(Diff.has_value());
    EXPECT_EQ(HunksText(Diff->Hunks), "@@ -3,14 +2,14 @@\n"
                                      " 0 @FAR@ GROUP \n"
                                      " 1 FIELD f1\n"
                                      " 1 FIELD f2\n"
                                      "-1 FIELD f3\n"
                                      "+1 FIELD f3x\n"
                                      " 1 FIELD f4\n"
                                      " 1 FIELD f5\n"
                                      " 1 FIELD f6\n"
                                      " 1 FIELD f7\n"
                                      " 1 FIELD f8\n"
                                      " 1 FIELD f9\n"
                                      "-1 FIELD f10\n"
                                      "+1 FIELD f10x\n"
                                      " 1 FIELD f11\n"
                                      " 1 FIELD f12\n"
                                      " 1 FIELD f13\n"
                                      "@@ -18,6 +17,6 @@\n"
                                      " 1 FIELD f15\n"
                                      " 1 FIELD f16\n"
                                      " 1 FIELD f17\n"
                                      "-1 FIELD f18\n"
                                      "+1 FIELD f18x\n"
                                      " 1 FIELD f19\n"
                                      " 1 FIELD f20\n");
}

// Random pairs of databases: a source, and a destination made from it by dropping,
// changing and adding lines inside its elements (never their level-0 lines, so
// that every element stays), dropping whole elements and spelling names in another
// case. Lines come from a few texts, so that the entries share many of them.
class TPairGenerator {
public:
    explicit TPairGenerator(unsigned Seed) : Random(Seed) {}

    Strings Source() {
        Strings Lines = {"0 HEAD"};
        for (const char* Name : {"ADDRESS", "PLACE", "COORDS"}) {
            if (Chance(70)) {
                Element(Lines, "0 @" + std::string(Name) + "@ GROUP");
            }
        }
        Lines.push_back("0 @SEX@ CHOICE");
        for (const char* Name : {"PERSON", "FAMILY"}) {
            Element(Lines, "0 @" + std::string(Name) + "@ RECORD");
        }
        for (const char* Name : {"Monthly", "Yearly"}) {
            if (Chance(70)) {
                Lines.push_back("0 @" + std::string(Name) + "@ REPORT");
                Lines.push_back("1 OF " + Pick({"PERSON", "FAMILY"}));
                Body(Lines, {"1 COL name", "1 COL date", "1 SORT x"});
            }
        }
        if (Chance(70)) {
            Element(Lines, "0 ACHART");
        }
        return Lines;
    }

    Strings Destination(const Strings& Source) {
        Strings Lines;
        bool Dropping = false;
        for (const std::string& Line : Source) {
            if (Line[0] == '0') {
                // An element dropped whole, or its name spelled in another case.
                Dropping =
                    Line != "0 HEAD" && Line.find("RECORD") == std::string::npos && Chance(15);
                if (!Dropping) {
                    Lines.push_back(Chance(15) ? Lowered(Line) : Line);
                }
                continue;
            }
            if (Dropping) {
                continue;
            }
            if (!Chance(20)) {
                Lines.push_back(Chance(15) ? Pick(BodyLines) : Line);
            }
            if (Chance(15)) {
                Lines.push_back(Pick(BodyLines));
            }
        }
        return Lines;
    }

private:
    inline static const Strings BodyLines = {"1 FIELD text",
                                             "1 FIELD date",
                                             "2 LABEL a",
                                             "2 LABEL b",
                                             "1 @Photo@ PICTURE p",
                                             "1 @photo@ PICTURE q",
                                             "1 @Card@ PICTURE c",
                                             "2 CONT x",
                                             "3 CONT y",
                                             "1 @Plan@ PLANPIC w",
                                             "1 NORMAL n",
                                             "1 BRIEF b",
                                             "1 EDITPANEL"};

    bool Chance(int Percent) { return std::uniform_int_distribution<int>(0, 99)(Random) < Percent; }

    std::string Pick(const Strings& From) {
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(Random)];
    }

    void Body(Strings& Lines, const Strings& From) {
        for (int Count = std::uniform_int_distribution<int>(0, 12)(Random); Count > 0; --Count) {
            Lines.push_back(Pick(From));
        }
    }

    void Element(Strings& Lines, const std::string& Head) {
        Lines.push_back(Head);
        Body(Lines, BodyLines);
    }

    static std::string Lowered(std::string Line) {
        for (char& Character : Line) {
            if (Character >= 'A' && Character <= 'Z') {
                Character = static_cast<char>(Character - 'A' + 'a');
            }
        }
        // The tag itself stays: only the name is spelled otherwise.
        for (const char* Tag : {"group", "record", "report", "achart"}) {
            const std::size_t At = Line.rfind(Tag);
            if (At != std::string::npos) {
                for (std::size_t Index = At; Index < At + std::string_view(Tag).size(); ++Index) {
                    Line[Index] = static_cast<char>(Line[Index] - 'a' + 'A');
                }
            }
        }
        return Line;
    }

    std::mt19937 Random;
};

// The written lines of an entry, each ended by CR LF, as a file holding that entry
// alone would hold them.
template <TEntrySide Side>
std::string EntryText(const TObjectList& Lines, int Head, TCopyKind Kind) {
    std::string Text;
    TEntryWalk<Side> Walk(Lines, Head, Kind);
    Walk.Head().WriteLine(Text);
    while (const TGedLine* const Line = Walk.Next()) {
        Line->WriteLine(Text);
    }
    return Text;
}

// The hunks numbered from the entries' own first lines, as if each entry were a file
// of its own.
std::vector<TDiffHunk> FromEntryStart(std::vector<TDiffHunk> Hunks, int DestHead, int SourceHead) {
    for (TDiffHunk& Hunk : Hunks) {
        Hunk.DestStart -= DestHead;
        Hunk.SourceStart -= SourceHead;
    }
    return Hunks;
}

TEST(EntryDiffProperty, EachDiffTurnsTheCounterpartsLinesIntoTheSourcesLines) {
    TPairGenerator Generator(20261231);
    std::array<int, AllStatuses.size()> Checked = {};
    for (int Round = 0; Round < 300; ++Round) {
        const Strings SourceLinesText = Generator.Source();
        const Strings DestLinesText = Generator.Destination(SourceLinesText);
        SCOPED_TRACE("round " + std::to_string(Round));
        TObjectList SourceLines = Testing::Lines(SourceLinesText);
        TObjectList DestLines = Testing::Lines(DestLinesText);
        TTree SourceTree;
        TTree DestTree;
        BuildTree(SourceTree, "Source", SourceLines);
        BuildTree(DestTree, "Dest", DestLines);
        const TComparison Comparison = Compare(SourceTree, SourceLines, DestTree, DestLines);
        TDestLookup Lookup(DestTree);
        for (const TNodeStatus& Status : Comparison.Statuses()) {
            const std::optional<TEntryDiff> Diff =
                DiffEntry(SourceTree, SourceLines, Lookup, DestLines, Status.Node);
            ASSERT_TRUE(Diff.has_value());
            ASSERT_EQ(Diff->Status.Status, Status.Status) << "the comparison's own status";
            ASSERT_EQ(Diff->Status.Owner, Status.Owner);
            ++Checked[static_cast<std::size_t>(Status.Status)];
            const bool Changes =
                Status.Status == TCompareStatus::New || Status.Status == TCompareStatus::Differs;
            ASSERT_EQ(!Diff->Hunks.empty(), Changes);
            if (!Changes) {
                continue;
            }
            const int SourceHead = SourceTree.Data(Status.Node);
            int DestHead = 0;
            std::string Counterpart;
            if (Status.Status == TCompareStatus::Differs) {
                const TTreeNode Found =
                    FindCounterpart(Lookup, SourceLines[SourceHead], Status.Kind).Node;
                ASSERT_NE(Found, NoNode);
                DestHead = DestTree.Data(Found);
                Counterpart = EntryText<TEntrySide::Replaced>(DestLines, DestHead, Status.Kind);
            }
            const std::string Hunks = HunksText(FromEntryStart(Diff->Hunks, DestHead, SourceHead));
            ASSERT_EQ(Testing::ApplyUnifiedDiff(Counterpart, Hunks),
                      EntryText<TEntrySide::Copied>(SourceLines, SourceHead, Status.Kind))
                << Hunks;
        }
    }
    // The pairs reach every status, so that the property is not shown on a few alone.
    for (const TCompareStatus Status : AllStatuses) {
        EXPECT_GT(Checked[static_cast<std::size_t>(Status)], 50) << StatusWord(Status);
    }
}

} // namespace
} // namespace Orvinder
