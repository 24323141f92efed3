// Many source nodes selected and copied in one press of "Copy >>": the order, the
// nodes skipped, the questions, the end of the press and its one step of the history.
#include "CopyFixture.h"
#include "support/ManyNodes.h"

#include <stdexcept>
#include <tuple>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::ManyNodesDest;
using Testing::ManyNodesSource;
using Testing::NodeAt;
using Testing::Shown;
using Testing::Strings;
using Testing::TreeLines;
using enum TMessageType;
using enum TButtons;

// What the press's progress was told, and where it answers false.
class TRecordingProgress final : public TPressProgress {
public:
    explicit TRecordingProgress(int StopAt) : StopAt(StopAt) {}
    bool Next(int Index, int Count, const std::string& Path) override {
        Calls.emplace_back(Index, Count, Path);
        return Index != StopAt;
    }
    int StopAt;
    std::vector<std::tuple<int, int, std::string>> Calls;
};

struct TPressCase {
    const char* Why;
    // In the order the view gives them, not tree order.
    Strings Nodes;
    std::vector<TAnswer> Answers;
    // The node at which the progress answers false, or -1.
    int StopAt;
    int CopyableCount;
    Strings Questions;
    TCopyResult Result;
    Strings DestAfter;
    Strings Summary;
    // The nodes the step keeps, for its plan, with the types answered Yes in each.
    std::vector<std::pair<std::string, Strings>> StepNodes;
    // The nodes the progress was told of, by their index.
    std::vector<std::tuple<int, int, std::string>> Progress;
};

using enum TCopyOutcome;

const TPressCase PressCases[] = {
    {"two new records, the group they share asked for once",
     {"Records/BETA", "Records/ALPHA"},
     {TAnswer::Yes},
     -1,
     2,
     {"Include Group/Record SHARED"},
     {Copied, "", 2, ""},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old", "0 @ALPHA@ RECORD",
      "1 FIELD SHARED", "0 @BETA@ RECORD", "1 FIELD SHARED", "1 FIELD date", "0 @SHARED@ GROUP",
      "1 FIELD text", "0 @C@ CHOICE"},
     {"Copied record ALPHA, with group SHARED", "Copied record BETA"},
     {{"Records/ALPHA", {"SHARED"}}, {"Records/BETA", {}}},
     {{0, 2, "Records/ALPHA"}, {1, 2, "Records/BETA"}}},
    {"a group and its own picture, which the group's copy takes",
     {"Groups/KEPT/Pictures/Badge", "Groups/KEPT"},
     {},
     -1,
     1,
     {},
     {Copied, "", 1, ""},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old", "0 @KEPT@ GROUP",
      "1 FIELD text", "1 @Badge@ PICTURE b", "2 CONT b1", "0 @C@ CHOICE"},
     {"Copied group KEPT"},
     {{"Groups/KEPT", {}}},
     {{0, 1, "Groups/KEPT"}}},
    {"a record the destination has, between two that it lacks",
     {"Records/ZETA", "Records/PERSON", "Groups/SHARED"},
     {},
     -1,
     2,
     {},
     {Copied, "", 2, ""},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old", "0 @ZETA@ RECORD",
      "1 FIELD text", "0 @SHARED@ GROUP", "1 FIELD text", "0 @C@ CHOICE"},
     {"Copied group SHARED", "Copied record ZETA"},
     {{"Groups/SHARED", {}}, {"Records/ZETA", {}}},
     {{0, 2, "Groups/SHARED"}, {1, 2, "Records/ZETA"}}},
    {"a record the destination has, and its picture, which goes alone",
     {"Records/PERSON/Pictures/Photo", "Records/PERSON"},
     {TAnswer::Ok},
     -1,
     1,
     {"PERSON PICTURE Photo already exists: replace it?"},
     {Copied, "", 1, ""},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE new", "0 @C@ CHOICE"},
     {"Replaced picture Photo of PERSON"},
     {{"Records/PERSON/Pictures/Photo", {}}},
     {{0, 1, "Records/PERSON/Pictures/Photo"}}},
    {"Cancel to the replace question of the second of three",
     {"Records/PERSON/Pictures/Portrait", "Records/PERSON/Pictures/Photo", "Records/ZETA"},
     {TAnswer::Cancel},
     -1,
     3,
     {"PERSON PICTURE Photo already exists: replace it?"},
     {Cancelled, "", 1, "Records/PERSON/Pictures/Photo"},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old",
      "1 @Portrait@ PICTURE p", "2 CONT p1", "0 @C@ CHOICE"},
     {"Copied picture Portrait of PERSON"},
     {{"Records/PERSON/Pictures/Portrait", {}}},
     {{0, 3, "Records/PERSON/Pictures/Portrait"}, {1, 3, "Records/PERSON/Pictures/Photo"}}},
    {"an error in the second of three",
     {"Records/ZETA", "Records/PERSON/Reports/NEW", "Records/PERSON/Pictures/Portrait"},
     {},
     -1,
     3,
     {"Internal failure - copy start not found"},
     {Failed, "Internal failure - copy start not found", 1, "Records/PERSON/Reports/NEW"},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old",
      "1 @Portrait@ PICTURE p", "2 CONT p1", "0 @C@ CHOICE"},
     {"Copied picture Portrait of PERSON"},
     {{"Records/PERSON/Pictures/Portrait", {}}},
     {{0, 3, "Records/PERSON/Pictures/Portrait"}, {1, 3, "Records/PERSON/Reports/NEW"}}},
    {"the progress's Cancel before the second of three",
     {"Records/ZETA", "Records/ALPHA", "Groups/SHARED"},
     {},
     1,
     3,
     {},
     {Cancelled, "", 1, "Records/ALPHA"},
     {"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old", "0 @SHARED@ GROUP",
      "1 FIELD text", "0 @C@ CHOICE"},
     {"Copied group SHARED"},
     {{"Groups/SHARED", {}}},
     {{0, 3, "Groups/SHARED"}, {1, 3, "Records/ALPHA"}}},
};

// For readable failures.
void PrintTo(const TPressCase& Case, std::ostream* Stream) {
    *Stream << Case.Why;
}

class ManyInOnePress : public CopyFixture, public testing::WithParamInterface<TPressCase> {
protected:
    void Select(const Strings& Paths) {
        std::vector<TTreeNode> Nodes;
        for (const std::string& Path : Paths) {
            Nodes.push_back(NodeAt(Session.SourceTree(), Path));
            ASSERT_NE(Nodes.back(), NoNode) << "no source node " << Path;
        }
        Session.SourcesSelected(Nodes);
    }
};

TEST_P(ManyInOnePress, CopiesTheSelectionAsOneStep) {
    const TPressCase& Case = GetParam();
    Load(ManyNodesSource, ManyNodesDest);
    Select(Case.Nodes);
    EXPECT_EQ(Session.CopyableCount(), Case.CopyableCount);
    ASSERT_TRUE(Session.CanCopy());

    for (const TAnswer Answer : Case.Answers) {
        Dialogs.Answer({Answer});
    }
    TRecordingProgress Progress(Case.StopAt);
    const TCopyResult Result = Session.Copy(&Progress);
    EXPECT_EQ(Result, Case.Result);
    EXPECT_EQ(Dialogs.Texts(), Case.Questions);
    EXPECT_TRUE(Dialogs.AllAnswersUsed());
    EXPECT_EQ(Progress.Calls, Case.Progress);
    EXPECT_EQ(Dest(), Case.DestAfter);
    EXPECT_EQ(Session.ChangeSummary(), Case.Summary);
    ASSERT_EQ(Session.AppliedStepCount(), 1) << "the whole press is one step";
    std::vector<std::pair<std::string, Strings>> StepNodes;
    for (const TCopiedNode& Node : Session.AppliedStep(0).Nodes) {
        std::string Path;
        for (const std::string& Text : Node.SourcePath) {
            Path += (Path.empty() ? "" : "/") + Text;
        }
        StepNodes.emplace_back(Path, Node.IncludedTypes);
    }
    EXPECT_EQ(StepNodes, Case.StepNodes) << "a node that copied nothing is left out";
    EXPECT_FALSE(Session.CanCopy()) << "a press that made a copy leaves Copy >> disabled";
    EXPECT_EQ(Session.CopyableCount(), 0);
    const Strings TreeAfter = TreeLines(Session.DestTree());

    Session.Undo();
    EXPECT_EQ(Dest(), ManyNodesDest);
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanUndo());
    EXPECT_EQ(Session.CopyableCount(), Case.CopyableCount) << "judged again after the undo";

    Session.Redo();
    EXPECT_EQ(Dest(), Case.DestAfter);
    EXPECT_EQ(Session.ChangeSummary(), Case.Summary);
    EXPECT_EQ(TreeLines(Session.DestTree()), TreeAfter);
    EXPECT_FALSE(Session.CanCopy()) << "Redo leaves Copy >> as the press left it";
    EXPECT_EQ(Dialogs.Texts(), Case.Questions) << "Redo asks nothing";
}

INSTANTIATE_TEST_SUITE_P(Selections, ManyInOnePress, testing::ValuesIn(PressCases));

TEST_F(CopyFixture, OneNodeSelectedIsTheTreesSelection) {
    Load(ManyNodesSource, ManyNodesDest);
    const TTreeNode Zeta = NodeAt(Session.SourceTree(), "Records/ZETA");
    const TTreeNode Person = NodeAt(Session.SourceTree(), "Records/PERSON");
    Session.SourcesSelected({Zeta});
    EXPECT_EQ(Session.SourceTree().Selected(), Zeta);
    EXPECT_EQ(Session.CopyableCount(), 1);
    EXPECT_EQ(Session.SourceIndex(), Session.SourceTree().Data(Zeta));
    Session.SourcesSelected({Person});
    EXPECT_EQ(Session.SourceTree().Selected(), Person);
    EXPECT_FALSE(Session.CanCopy());

    // None selected: nothing to copy, whatever the tree's selected node.
    Session.SourceTree().Select(Zeta);
    Session.SourcesSelected({});
    EXPECT_EQ(Session.CopyableCount(), 0);
    EXPECT_EQ(Session.Copy(), (TCopyResult{NotCopyable, "", 0, ""}));
    EXPECT_EQ(Dest(), ManyNodesDest);

    // The tree's selection clicked again is the whole selection once more.
    Session.SourcesSelected({Zeta, Person, Zeta});
    EXPECT_EQ(Session.CopyableCount(), 1) << "a node selected twice counts once";
    Session.SourceTree().Select(Person);
    Session.SourceSelected();
    EXPECT_EQ(Session.CopyableCount(), 0);
}

TEST_F(CopyFixture, ANodeIsJudgedWhenItsTurnComes) {
    // BETA is included with ALPHA, and so is copied by the first turn: its own turn
    // finds it in the destination and is skipped, without a message.
    Load({"0 HEAD", "0 @ALPHA@ RECORD", "1 FIELD BETA", "0 @BETA@ RECORD", "1 FIELD text"},
         {"0 HEAD", "0 @PERSON@ RECORD", "0 @C@ CHOICE"});
    Session.SourcesSelected({NodeAt(Session.SourceTree(), "Records/ALPHA"),
                             NodeAt(Session.SourceTree(), "Records/BETA")});
    EXPECT_EQ(Session.CopyableCount(), 2);
    Dialogs.Answer({TAnswer::Yes});
    TRecordingProgress Progress(-1);
    EXPECT_EQ(Session.Copy(&Progress), (TCopyResult{Copied, "", 1, ""}));
    EXPECT_EQ(Progress.Calls,
              (std::vector<std::tuple<int, int, std::string>>{{0, 2, "Records/ALPHA"}}));
    EXPECT_EQ(Dest(), (Strings{"0 HEAD", "0 @PERSON@ RECORD", "0 @ALPHA@ RECORD", "1 FIELD BETA",
                               "0 @BETA@ RECORD", "1 FIELD text", "0 @C@ CHOICE"}));
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied record ALPHA, with record BETA"});
}

TEST_F(CopyFixture, ASelectionIsOfTheSourceTreeItWasMadeIn) {
    // A session that shares the source sees it read anew by the other: the nodes
    // selected before name nothing in the new tree.
    Load(ManyNodesSource, ManyNodesDest);
    TCopySession Sharing(Dialogs, Session);
    Sharing.DestinationChosen(DestPath);
    Sharing.SourcesSelected({NodeAt(Sharing.SourceTree(), "Groups/SHARED"),
                             NodeAt(Sharing.SourceTree(), "Records/ZETA")});
    ASSERT_EQ(Sharing.CopyableCount(), 2);
    Session.SourceChosen(Folder.WriteFile(
        "Other/control.ged", Testing::FileBytes({"0 HEAD", "0 @A@ GROUP", "0 @B@ GROUP",
                                                 "0 @C@ GROUP", "0 @D@ GROUP", "0 @E@ GROUP"})));
    EXPECT_EQ(Sharing.Copy(), (TCopyResult{NotCopyable, "", 0, ""}));
    EXPECT_EQ(Testing::Dump(Sharing.DestLines()), ManyNodesDest);
    Sharing.Undo();
    Sharing.DestinationChosen(DestPath);
    EXPECT_EQ(Sharing.CopyableCount(), 0) << "judged again, the selection is empty";
}

// Answers every question, until the one whose turn it is to stop the press.
class TThrowingDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons Buttons, int) override {
        if (Text == StopAt) {
            throw std::runtime_error("stopped at " + Text);
        }
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
    std::string StopAt;
};

TEST(ManyInOnePressStopped, AnExceptionKeepsTheNodesCopiedBeforeAsOneStep) {
    Testing::TTempFolder Folder;
    TThrowingDialogs Dialogs;
    Dialogs.StopAt = "Include Group/Record SHARED";
    TCopySession Session(Dialogs);
    Session.SourceChosen(Folder.WriteFile("S/control.ged", Testing::FileBytes(ManyNodesSource)));
    Session.DestinationChosen(Folder.WriteFile("D/control.ged", Testing::FileBytes(ManyNodesDest)));
    Session.SourcesSelected({NodeAt(Session.SourceTree(), "Records/ALPHA"),
                             NodeAt(Session.SourceTree(), "Groups/KEPT"),
                             NodeAt(Session.SourceTree(), "Records/ZETA")});
    try {
        Session.Copy();
        FAIL() << "the question must stop the press";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "stopped at Include Group/Record SHARED");
    }
    const Strings Stopped = Testing::Dump(Session.DestLines());
    EXPECT_EQ(Stopped,
              (Strings{"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "1 @Photo@ PICTURE old",
                       "0 @ALPHA@ RECORD", "0 @KEPT@ GROUP", "1 FIELD text", "1 @Badge@ PICTURE b",
                       "2 CONT b1", "0 @C@ CHOICE"}));
    EXPECT_EQ(Session.ChangeSummary(),
              (Strings{"Copied group KEPT", "Copied part of record ALPHA"}));
    ASSERT_EQ(Session.AppliedStepCount(), 1);
    // Built from the lines as the press left them: KEPT's copy put it at 4, ALPHA's
    // part moved it to 5.
    EXPECT_EQ(Session.DestTree().Data(NodeAt(Session.DestTree(), "Groups/KEPT")), 5);

    Session.Undo();
    EXPECT_EQ(Testing::Dump(Session.DestLines()), ManyNodesDest);
    EXPECT_EQ(Session.CopyableCount(), 3);
    Dialogs.StopAt.clear();
    Session.Redo();
    EXPECT_EQ(Testing::Dump(Session.DestLines()), Stopped);
}

} // namespace
} // namespace Orvinder
