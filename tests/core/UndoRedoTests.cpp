// Undo and redo of presses of "Copy >>": every kind of copy, included chains, replaced
// items, presses that stop part-way and presses that change nothing.
#include "CopyFixture.h"
#include "trees/TreeBuilder.h"

#include <stdexcept>

namespace Orvinder {
namespace {

using Testing::CopyFixture;
using Testing::NodeAt;
using Testing::Strings;
using Testing::TreeLines;
using Testing::TScriptedDialogs;

// Runs copy sessions on one fixed source and destination, records the destination before and after
// a press of Copy, and checks that undo gives the first state and redo the second. The rows of
// PressCases feed the first test, each in a session of its own after a warm-up copy of WARM. Trees
// are compared in full only after a redo, because an undo builds the tree anew. Further tests
// follow the modified flag, the Copy button and a press stopped by an exception. The last two work
// on the edit log and the field type changes directly, without a session.
const Strings UndoSource = {
    "0 HEAD",
    "0 @WARM@ GROUP",
    "1 FIELD text",
    "0 @PLACE@ RECORD",
    "1 FIELD COORDINATES",
    "2 LABEL Where",
    "1 FIELD text",
    "0 @COORDINATES@ GROUP",
    "1 FIELD HOUSE",
    "0 @HOUSE@ RECORD",
    "1 FIELD date",
    "0 @LONE@ GROUP",
    "1 FIELD text",
    "0 @PERSON@ RECORD",
    "1 @Portrait@ PICTURE p",
    "2 CONT p1",
    "1 @Photo@ PICTURE new",
    "2 CONT n1",
    "2 CONT n2",
    "1 @Plan2@ PLANPIC q",
    "0 @ORPHAN@ RECORD",
    "1 FIELD MISSING",
    "1 FIELD text",
    "0 @LATE@ RECORD",
    "0 @Monthly@ REPORT",
    "1 OF PERSON",
    "1 LINE x",
    "0 @Listing@ TABLE",
    "1 OF PERSON",
    "1 COLUMN a",
    "0 @Weekly@ REPORT",
    "1 OF PERSON",
    "1 LINE new",
    "0 @Late@ REPORT",
    "1 OF LATE",
    "0 ACHART",
    "1 BRIEF new brief",
    "2 CONT nb",
    "0 DCHART",
    "1 NORMAL n",
};

// Records go in before SEX, groups before SEX, tables before Weekly, reports before
// ACHART; LATE's reports would go in before LATE and are not listed.
const Strings UndoDest = {
    "0 HEAD",
    "0 @PERSON@ RECORD",
    "1 FIELD text",
    "1 @Photo@ PICTURE old",
    "2 CONT o1",
    "1 @Plan1@ PLANPIC",
    "1 EDITPANEL",
    "0 @SEX@ CHOICE",
    "0 @Weekly@ REPORT",
    "1 OF PERSON",
    "1 LINE old",
    "0 ACHART",
    "1 BRIEF old brief",
    "2 CONT ob",
    "0 DCHART",
    "0 @LATE@ RECORD",
};

using TEntries = std::vector<std::pair<std::string, int>>;

// Keeps the entries in index order, so comparing two results also notices an entry that came back
// in another place.
TEntries EntriesOf(const TFieldType& Types) {
    TEntries Entries;
    for (int Index = 0; Index < Types.EntryCount(); ++Index) {
        Entries.emplace_back(Types.Entry(Index).Name, Types.Entry(Index).State);
    }
    return Entries;
}

// The tree without its expanded flags: undo builds the tree anew, so only a redo
// brings back what a press had expanded.
Strings TreeShape(const TTree& Tree) {
    Strings Lines = TreeLines(Tree);
    for (std::string& Line : Lines) {
        // TreeLines marks an expanded node with a final '+'. The test for an empty line comes
        // first because back() on an empty string is undefined.
        if (!Line.empty() && Line.back() == '+') {
            Line.pop_back();
        }
    }
    return Lines;
}

// The tree a build of the session's destination lines gives, with nothing revealed.
Strings FreshTreeLines(const TCopySession& Session) {
    TObjectList Lines;
    for (int Index = 0; Index < Session.DestLines().Count(); ++Index) {
        Lines.AddCopy(Session.DestLines()[Index]);
    }
    TTree Tree;
    TFieldType Types;
    BuildTree(Tree, Session.DestFile(), Lines, Types);
    return TreeLines(Tree);
}

// Everything of the destination that a press may change.
struct TSnapshot {
    Strings Lines;
    // The position at which each line was read from the file, or -1 for a line inserted since.
    // This tells a line put back by undo from a mere copy with the same text.
    std::vector<int> ReadPositions;
    TEntries DestTypes;
    // The record types copied but not yet saved, which must come and go with their record.
    TEntries NewRecordTypes;
    int ReportCount;
    int TableCount;
    std::string RepStats;
    std::string TblStats;
    Strings Shape;
    bool CopyEnabled;
    bool SaveEnabled;
    bool Modified;
    // Compared after a redo only.
    Strings Tree;
    // A node handle, so comparing it before and after a rebuild also requires the rebuilt tree to
    // number its nodes in the same way.
    TTreeNode Revealed;

    static TSnapshot Of(const TCopySession& Session) {
        std::vector<int> Positions;
        for (int Index = 0; Index < Session.DestLines().Count(); ++Index) {
            Positions.push_back(Session.DestLines().ReadPosition(Index));
        }
        return {Testing::Dump(Session.DestLines()),
                Positions,
                EntriesOf(Session.DestTypes()),
                EntriesOf(Session.NewRecordTypes()),
                Session.ReportCount(),
                Session.TableCount(),
                Session.ReportCountText(),
                Session.TableCountText(),
                TreeShape(Session.DestTree()),
                Session.CanCopy(),
                Session.CanSave(),
                Session.Modified(),
                TreeLines(Session.DestTree()),
                Session.RevealedNode()};
    }
};

// Uses EXPECT throughout, so one failure shows every part that differs. WithTree adds the expanded
// flags and the revealed node, and is meant for comparisons after a redo.
void ExpectSameDestination(const TSnapshot& Actual, const TSnapshot& Expected, bool WithTree,
                           const std::string& When) {
    EXPECT_EQ(Actual.Lines, Expected.Lines) << When;
    EXPECT_EQ(Actual.ReadPositions, Expected.ReadPositions) << When;
    EXPECT_EQ(Actual.DestTypes, Expected.DestTypes) << When;
    EXPECT_EQ(Actual.NewRecordTypes, Expected.NewRecordTypes) << When;
    EXPECT_EQ(Actual.ReportCount, Expected.ReportCount) << When;
    EXPECT_EQ(Actual.TableCount, Expected.TableCount) << When;
    EXPECT_EQ(Actual.RepStats, Expected.RepStats) << When;
    EXPECT_EQ(Actual.TblStats, Expected.TblStats) << When;
    EXPECT_EQ(Actual.Shape, Expected.Shape) << When;
    EXPECT_EQ(Actual.CopyEnabled, Expected.CopyEnabled) << When;
    EXPECT_EQ(Actual.SaveEnabled, Expected.SaveEnabled) << When;
    EXPECT_EQ(Actual.Modified, Expected.Modified) << When;
    if (WithTree) {
        EXPECT_EQ(Actual.Tree, Expected.Tree) << When;
        EXPECT_EQ(Actual.Revealed, Expected.Revealed) << When;
    }
}

struct TPressCase {
    const char* What;
    // The path of labels from the root of the source tree to the node that is clicked.
    const char* Node;
    // Given out in order to the questions of the press. A box that only reports an error takes
    // none of them: ORPHAN shows two boxes but has one answer.
    std::vector<TAnswer> Answers;
    // Empty for a press that changes nothing and makes no step.
    const char* Summary;
    // The texts of all boxes the press shows, in order, error boxes included.
    Strings Messages;
};

// The rows can stand in any order, as no session is shared. In the included chain, PLACE has a
// field of type COORDINATES, which the destination lacks; Yes copies that group, whose field of
// type HOUSE raises the second question; HOUSE needs only date, a type known from the start, so
// the chain ends. MISSING is defined nowhere in the source, so Yes leads to the error box while
// ORPHAN itself stays copied. NORMAL is refused because the destination's DCHART has no such
// script to replace.
const std::vector<TPressCase> PressCases = {
    {"group", "Groups/LONE", {}, "Copied group LONE", {}},
    {"record", "Records/HOUSE", {}, "Copied record HOUSE", {}},
    {"picture", "Records/PERSON/Pictures/Portrait", {}, "Copied picture Portrait of PERSON", {}},
    {"plan picture",
     "Records/PERSON/Plan Pictures/Plan2",
     {},
     "Copied plan picture Plan2 of PERSON",
     {}},
    {"chart script",
     "Charts/Ancestor Chart/Pictures/BRIEF",
     {TAnswer::Ok},
     "Replaced picture BRIEF of Ancestor Chart",
     {"Ancestor Chart Picture BRIEF already exists: replace it?"}},
    {"report", "Records/PERSON/Reports/Monthly", {}, "Copied report Monthly of PERSON", {}},
    {"table", "Records/PERSON/Tables/Listing", {}, "Copied table Listing of PERSON", {}},
    {"included chain",
     "Records/PLACE",
     {TAnswer::Yes, TAnswer::Yes},
     "Copied record PLACE, with group COORDINATES and record HOUSE",
     {"Include Group/Record COORDINATES", "Include Group/Record HOUSE"}},
    {"included type answered No",
     "Records/PLACE",
     {TAnswer::No},
     "Copied record PLACE",
     {"Include Group/Record COORDINATES"}},
    {"replaced picture",
     "Records/PERSON/Pictures/Photo",
     {TAnswer::Ok},
     "Replaced picture Photo of PERSON",
     {"PERSON PICTURE Photo already exists: replace it?"}},
    {"replaced report",
     "Records/PERSON/Reports/Weekly",
     {TAnswer::Ok},
     "Replaced report Weekly of PERSON",
     {"PERSON REPORT Weekly already exists: replace it?"}},
    {"ended part-way by an error box",
     "Records/ORPHAN",
     {TAnswer::Yes},
     "Copied record ORPHAN",
     {"Include Group/Record MISSING", "Error - cannot find Group or Record MISSING"}},
    {"cancelled",
     "Records/PERSON/Pictures/Photo",
     {TAnswer::Cancel},
     "",
     {"PERSON PICTURE Photo already exists: replace it?"}},
    {"refused",
     "Charts/Descendant Chart/Pictures/NORMAL",
     {},
     "",
     {"Internal error - failed to find existing Chart script"}},
    {"report rolled back as unlisted",
     "Records/LATE/Reports/Late",
     {},
     "",
     {"Internal failure - copied item is not listed under its owner"}},
};

class UndoRedo : public CopyFixture {
protected:
    // A failed ASSERT in here returns from this helper only; the calling test would still run on.
    void LoadWarm() {
        Load(UndoSource, UndoDest);
        // One step before, so that undo has something to keep and the tree shows a
        // revealed node.
        Copy("Groups/WARM");
        ASSERT_EQ(Session.ChangeSummary(), Strings{"Copied group WARM"});
    }
};

TEST_F(UndoRedo, EachPressIsTakenBackAndMadeAgainExactly) {
    for (const TPressCase& Case : PressCases) {
        SCOPED_TRACE(Case.What);
        TScriptedDialogs CaseDialogs;
        TCopySession CaseSession(CaseDialogs);
        CaseSession.SourceChosen(Folder.WriteFile("S/control.ged", Testing::FileBytes(UndoSource)));
        CaseSession.DestinationChosen(
            Folder.WriteFile("D/control.ged", Testing::FileBytes(UndoDest)));
        auto Click = [&](const std::string& Path) {
            CaseSession.SourceTree().Select(NodeAt(CaseSession.SourceTree(), Path));
            CaseSession.SourceSelected();
            ASSERT_TRUE(CaseSession.CanCopy()) << Path;
        };
        ASSERT_NO_FATAL_FAILURE(Click("Groups/WARM"));
        CaseSession.Copy();

        ASSERT_NO_FATAL_FAILURE(Click(Case.Node));
        const TSnapshot Before = TSnapshot::Of(CaseSession);
        for (TAnswer Answer : Case.Answers) {
            CaseDialogs.Answer({Answer});
        }
        CaseSession.Copy();
        EXPECT_EQ(CaseDialogs.Texts(), Case.Messages);
        EXPECT_TRUE(CaseDialogs.AllAnswersUsed());
        const TSnapshot After = TSnapshot::Of(CaseSession);

        if (std::string(Case.Summary).empty()) {
            // A report rolled back has rebuilt the tree: its expanded nodes may differ.
            ExpectSameDestination(After, Before, false, "a press that changed nothing");
            EXPECT_EQ(CaseSession.ChangeSummary(), Strings{"Copied group WARM"}) << "no step";
            CaseSession.Undo();
            EXPECT_FALSE(CaseSession.Modified()) << "undo takes back the press before";
            continue;
        }
        EXPECT_EQ(CaseSession.ChangeSummary(), (Strings{"Copied group WARM", Case.Summary}));
        EXPECT_NE(After.Lines, Before.Lines);

        CaseDialogs.Forget();
        CaseSession.Undo();
        ExpectSameDestination(TSnapshot::Of(CaseSession), Before, false, "after undo");
        EXPECT_EQ(TreeLines(CaseSession.DestTree()), FreshTreeLines(CaseSession))
            << "the tree is built anew";
        EXPECT_TRUE(CaseSession.CanRedo());
        EXPECT_EQ(CaseSession.ChangeSummary(), Strings{"Copied group WARM"});

        CaseSession.Redo();
        EXPECT_TRUE(CaseDialogs.Shown().empty()) << "redo asks nothing";
        ExpectSameDestination(TSnapshot::Of(CaseSession), After, true, "after redo");
        EXPECT_FALSE(CaseSession.CanRedo());

        CaseSession.Undo();
        ExpectSameDestination(TSnapshot::Of(CaseSession), Before, false, "after a second undo");
        CaseSession.Undo();
        EXPECT_FALSE(CaseSession.Modified());
        EXPECT_FALSE(CaseSession.CanSave());
        EXPECT_FALSE(CaseSession.CanUndo());
        EXPECT_EQ(Testing::Dump(CaseSession.DestLines()), Testing::Dump(Testing::Lines(UndoDest)));
        EXPECT_TRUE(CaseSession.MayClose());
        EXPECT_TRUE(CaseDialogs.Shown().empty()) << "nothing to abandon";
    }
}

TEST_F(UndoRedo, AnIncludeQuestionAnsweredInAnUndonePressIsAskedAgain) {
    LoadWarm();
    // No is remembered as ftExclude, which would keep a later press from asking about COORDINATES.
    // Undo has to take that entry back along with the lines, or the second press would leave the
    // group out without a question.
    Dialogs.Answer({TAnswer::No});
    Copy("Records/PLACE");
    EXPECT_EQ(Session.DestTypes().GetState("COORDINATES"), ftExclude);
    Session.Undo();
    EXPECT_EQ(Session.DestTypes().GetState("COORDINATES"), ftUnknown);

    Dialogs.Forget();
    // The question about HOUSE comes up only because COORDINATES is accepted this time. Answering
    // it No keeps HOUSE out of the summary.
    Dialogs.Answer({TAnswer::Yes, TAnswer::No});
    Copy("Records/PLACE");
    EXPECT_EQ(Dialogs.Texts(),
              (Strings{"Include Group/Record COORDINATES", "Include Group/Record HOUSE"}));
    EXPECT_EQ(Session.ChangeSummary(),
              (Strings{"Copied group WARM", "Copied record PLACE, with group COORDINATES"}));
    EXPECT_FALSE(Session.CanRedo()) << "a new copy drops what could be redone";
}

TEST_F(UndoRedo, ModifiedFollowsTheStepsAppliedSinceTheRead) {
    LoadWarm();
    Copy("Records/HOUSE");
    EXPECT_EQ(Session.NewRecordTypes().GetState("HOUSE"), ftNewRecord);
    Session.Undo();
    EXPECT_EQ(Session.NewRecordTypes().GetState("HOUSE"), ftUnknown)
        << "no data files for an undone record";
    EXPECT_TRUE(Session.Modified());
    Session.Undo();
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanSave());
    EXPECT_TRUE(Session.MayChooseDestination()) << "no question: nothing to abandon";
    EXPECT_TRUE(Dialogs.Shown().empty());
    Session.Undo();
    EXPECT_FALSE(Session.CanUndo()) << "undo past the read does nothing";
    Session.Redo();
    EXPECT_TRUE(Session.Modified());
    EXPECT_TRUE(Session.CanSave());
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied group WARM"});
}

TEST_F(UndoRedo, ReadingADestinationForgetsTheSteps) {
    LoadWarm();
    Copy("Records/HOUSE");
    // Leaves one step applied and one undone, so that both kinds have something to lose when the
    // destination is read.
    Session.Undo();
    ASSERT_TRUE(Session.CanUndo());
    ASSERT_TRUE(Session.CanRedo());
    // Answers the question about abandoning changes, which is asked because WARM is still applied.
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChosen(DestPath);
    EXPECT_FALSE(Session.CanUndo());
    EXPECT_FALSE(Session.CanRedo());
    EXPECT_TRUE(Session.ChangeSummary().empty());

    // Makes a new step, which must go as well when the next choice is refused and no destination
    // is read in its place.
    Copy("Records/HOUSE");
    Session.DestinationChosen(SourcePath);
    EXPECT_FALSE(Session.CanUndo()) << "a destination refused as the source leaves none";
}

// "Abandon changes?" answered Yes and the chooser cancelled: every step is taken
// back, also one undone before, and nothing is left to undo or redo.
TEST_F(UndoRedo, AbandonedChangesAreTakenBackWhateverTheChooserDoes) {
    Load(UndoSource, UndoDest);
    const Strings AsRead = Dest();
    Copy("Groups/WARM");
    Copy("Groups/LONE");
    Session.Undo();
    ASSERT_TRUE(Session.CanRedo());
    Dialogs.Answer({TAnswer::Yes});
    ASSERT_TRUE(Session.MayChooseDestination());
    Session.DestinationChoiceCancelled();
    EXPECT_EQ(Dest(), AsRead);
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.CanUndo());
    EXPECT_FALSE(Session.CanRedo());
    Copy("Groups/LONE");
    EXPECT_EQ(Session.ChangeSummary(), Strings{"Copied group LONE"});
    Session.Undo();
    EXPECT_EQ(Dest(), AsRead);
    EXPECT_FALSE(Session.Modified());
}

TEST_F(UndoRedo, RedoRevealsWhatThePressRevealedAndKeepsCopyDisabled) {
    LoadWarm();
    Copy("Records/PERSON/Pictures/Portrait");
    const TTreeNode Revealed = Session.RevealedNode();
    ASSERT_EQ(Revealed, NodeAt(Session.DestTree(), "Records/PERSON/Pictures"));
    ASSERT_TRUE(Click("Records/PERSON/Pictures/Portrait"));
    Session.Undo();
    EXPECT_EQ(Session.RevealedNode(), NoNode);
    EXPECT_TRUE(Session.CanCopy()) << "judged again from the selection";
    Session.Redo();
    EXPECT_EQ(Session.RevealedNode(), Revealed);
    EXPECT_TRUE(Session.DestTree().IsExpanded(Revealed));
    EXPECT_FALSE(Session.CanCopy()) << "as after the copy itself";

    ASSERT_FALSE(Click("Groups/WARM"));
    Session.Undo();
    EXPECT_FALSE(Session.CanCopy()) << "WARM is still in the destination";
    Session.Undo();
    EXPECT_TRUE(Session.CanCopy()) << "WARM can be copied again";
}

// Dialogs that stop the press with an exception at the Nth question, as the
// command line does when a question has no answer.
class TStoppingDialogs final : public TDialogs {
public:
    explicit TStoppingDialogs(int StopAt) : StopAt(StopAt) {}
    TAnswer ShowMessage(const std::string& Text, TMessageType, TButtons Buttons, int) override {
        // Boxes with only an Ok button are not counted, because the left side of the && is tested
        // first. Questions is raised before it is compared, so the first question is number 1 and
        // a StopAt of 0 never stops.
        if (Buttons != TButtons::Ok && ++Questions == StopAt) {
            throw std::runtime_error("stopped at " + Text);
        }
        // Agrees to everything: Yes where the box offers Yes and No, otherwise Ok.
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
    int StopAt;
    // Counts over the whole life of the object and is not reset after a stop.
    int Questions = 0;
};

TEST_F(UndoRedo, APressStoppedByAnExceptionIsAStepWithATrueTree) {
    const std::string Source = Folder.WriteFile("S/control.ged", Testing::FileBytes(UndoSource));
    const std::string Dest = Folder.WriteFile("D/control.ged", Testing::FileBytes(UndoDest));
    for (const int StopAt : {1, 2}) {
        SCOPED_TRACE(StopAt);
        TStoppingDialogs Stopping(StopAt);
        TCopySession Stopped(Stopping);
        Stopped.SourceChosen(Source);
        Stopped.DestinationChosen(Dest);
        Stopped.SourceTree().Select(NodeAt(Stopped.SourceTree(), "Records/PLACE"));
        Stopped.SourceSelected();
        const TSnapshot Before = TSnapshot::Of(Stopped);
        try {
            Stopped.Copy();
            FAIL() << "the question must stop the press";
        } catch (const std::runtime_error& Error) {
            EXPECT_STREQ(Error.what(), StopAt == 1 ? "stopped at Include Group/Record COORDINATES"
                                                   : "stopped at Include Group/Record HOUSE");
        }
        const TSnapshot After = TSnapshot::Of(Stopped);
        ASSERT_NE(After.Lines, Before.Lines);
        EXPECT_EQ(Stopped.ChangeSummary(),
                  Strings{StopAt == 1 ? "Copied part of record PLACE"
                                      : "Copied record PLACE, with part of group COORDINATES"});
        EXPECT_TRUE(Stopped.Modified());
        EXPECT_EQ(TreeLines(Stopped.DestTree()), FreshTreeLines(Stopped))
            << "the tree shows the lines as they stand, whatever the press left undone";
        EXPECT_FALSE(Stopped.CanCopy()) << "PLACE is in the destination now";

        Stopped.Undo();
        ExpectSameDestination(TSnapshot::Of(Stopped), Before, false, "after undo");
        Stopping.StopAt = 0;
        Stopped.Redo();
        ExpectSameDestination(TSnapshot::Of(Stopped), After, true, "after redo");
    }
}

TEST(EditLog, TakesBackAndMakesAgainAnyMixOfEdits) {
    TObjectList Lines = Testing::Lines({"0 A", "0 B", "0 C", "0 D"});
    const TObjectList Other = Testing::Lines({"0 X", "0 Y"});
    TEditLog Log;
    // The edits in turn: deleting B gives A C D, inserting X gives X A C D, inserting Y gives X A
    // C D Y, deleting X gives A C D Y and deleting D gives A C Y. Each index refers to the list as
    // it stands at that moment, so undo must work backwards through the edits.
    Log.Delete(Lines, 1);
    Log.InsertCopy(Lines, 0, Other[0]);
    Log.InsertCopy(Lines, 4, Other[1]);
    Log.Delete(Lines, 0);
    Log.Delete(Lines, 2);
    const Strings Edited = Testing::Dump(Lines);
    ASSERT_EQ(Edited, (Strings{"0 A", "0 C", "0 Y"}));
    EXPECT_EQ(Log.InsertedCount(), 2);
    // B, X and D: a line both inserted and removed within the log counts on both sides.
    EXPECT_EQ(Log.RemovedCount(), 3);
    std::vector<std::pair<int, std::string>> RemovedRead;
    Log.ForEachRemovedReadLine([&](int Position, const TGedLine& Line) {
        RemovedRead.emplace_back(Position, std::string(Line.Tag()));
    });
    // The positions are those of the first reading. D is reported at 3 although it was deleted at
    // index 2.
    EXPECT_EQ(RemovedRead, (std::vector<std::pair<int, std::string>>{{1, "B"}, {3, "D"}}))
        << "X was not read by this list";

    Log.Undo(Lines);
    EXPECT_EQ(Testing::Dump(Lines), (Strings{"0 A", "0 B", "0 C", "0 D"}));
    for (int Index = 0; Index < Lines.Count(); ++Index) {
        EXPECT_EQ(Lines.ReadPosition(Index), Index) << "lines put back count as read";
    }
    Log.Redo(Lines);
    EXPECT_EQ(Testing::Dump(Lines), Edited);
    // Y was inserted, so it has no read position even after a redo.
    EXPECT_EQ(Lines.ReadPosition(2), -1);

    // Marks the edits to keep. The two that follow give A Y C Y and then Y C Y; rolling back must
    // undo just these and also drop them from the log, which brings the removed count back from 4
    // to 3.
    const int Mark = Log.Count();
    Log.InsertCopy(Lines, 1, Other[1]);
    Log.Delete(Lines, 0);
    Log.RollBack(Lines, Mark);
    EXPECT_EQ(Testing::Dump(Lines), Edited);
    EXPECT_EQ(Log.Count(), Mark);
    EXPECT_EQ(Log.RemovedCount(), 3);
    // The edits are applied at this point, and redoing them would apply them twice.
    EXPECT_THROW(Log.Redo(Lines), std::logic_error);
}

TEST(FieldTypeChanges, TakeBackAndMakeAgainAddedEntriesAndChangedStates) {
    TFieldType Types;
    // Set before Changes is constructed, so this is part of the state that TakeBack must restore.
    Types.SetState("A", ftInclude);
    TFieldTypeChanges Changes(Types);
    // Names are matched without regard to case, so this changes the entry A from ftInclude to
    // ftPresent and adds none. C below is added and then changed, and text already has the state
    // it is given.
    Types.SetState("a", ftPresent);
    Types.SetState("B", ftExclude);
    Types.SetState("C", ftInclude);
    Types.SetState("c", ftPresent);
    Types.SetState("text", ftPresent);
    Changes.Finish(Types);
    const TEntries After = EntriesOf(Types);
    EXPECT_FALSE(Changes.Empty());

    Changes.TakeBack(Types);
    // A new TFieldType starts with date, text and longtext. The added B and C are gone, and A has
    // its earlier state again.
    EXPECT_EQ(
        EntriesOf(Types),
        (TEntries{
            {"date", ftPresent}, {"text", ftPresent}, {"longtext", ftPresent}, {"A", ftInclude}}));
    EXPECT_EQ(Types.GetState("b"), ftUnknown) << "a name taken back is not found";
    Changes.MakeAgain(Types);
    EXPECT_EQ(EntriesOf(Types), After);

    TFieldTypeChanges None(Types);
    // A is already ftPresent, since MakeAgain has restored the later state.
    Types.SetState("A", ftPresent);
    None.Finish(Types);
    EXPECT_TRUE(None.Empty()) << "a state set to what it was is no change";
}

} // namespace
} // namespace Orvinder
