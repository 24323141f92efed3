// TCopySession: the state of one source and destination pair, and the copy command.
#pragma once

#include "CopyHistory.h"
#include "comparing/Comparison.h"
#include "copying/FileState.h"
#include "copying/PressProgress.h"
#include "definitions/GedLine.h"
#include "definitions/ObjectList.h"
#include "dialogs/Dialogs.h"
#include "dialogs/WatchedDialogs.h"
#include "differences/EntryDiff.h"
#include "trees/FieldType.h"
#include "trees/Tree.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvinder {

// How a press of "Copy >>" ended. A press of many nodes ends as its first node that
// did not end Copied; the copies of the nodes before it stay.
enum class TCopyOutcome {
    // The selected element or item was copied, and so was every type included
    // with it; for many nodes, every one that could be copied when its turn came.
    Copied,
    // Nothing was tried: no selected source node can be copied (CanCopy).
    NotCopyable,
    // A check refused the copy (the element exists, no owner, no room, no chart
    // script to replace) and nothing changed.
    Refused,
    // The user answered Cancel to the replace question and nothing changed, or
    // ended a press of many nodes through its progress (nothing changed by the
    // node whose turn it was, and no message).
    Cancelled,
    // The copy found no place or no listing, or a type included with it could not
    // be copied. What was copied before that stays, as one step that Undo takes
    // back.
    Failed,
};

// What a press of "Copy >>" did, for a caller that must go on from it (the command
// line) or tell the user how a press of many nodes ended (the window).
struct TCopyResult {
    TCopyOutcome Outcome = TCopyOutcome::Copied;
    // The first error or warning the press showed: the reason for Refused and
    // Failed, empty for the others. A press of many nodes ends at the first one
    // shown, so it is that node's.
    std::string Message;
    // How many of the selected nodes had their own copy made, the one the press
    // ended at among them when only a type included with it failed.
    int CopiedCount = 0;
    // The path (NodePath) of the node the press ended at, when it ended otherwise
    // than Copied and NotCopyable; empty when it went through.
    std::string StoppedAt;

    bool operator==(const TCopyResult&) const = default;
};

// The source's lines and the tree built from them. They are held apart from the
// session so that sessions applying one plan to many destinations, one after the
// other, can use a single read of the source; the tree is declared after the
// lines because it holds views of their texts and must go first.
struct TSourceDatabase {
    TObjectList Lines;
    TTree Tree;
};

// Everything the main window shows and changes, without the window: the source
// and destination files, their line lists and trees, the destination's field types
// and record types copied since the last save, the counts, the flags, whether the
// selected source node can be copied and whether there is anything to save, and
// the copies that can be undone and redone (TCopyHistory). The window is a view
// over it and the command line drives it the same way. It talks to the user only
// through TDialogs. It does not choose folders (the chooser does) and does not
// write or compare files (the save and the review do).
class TCopySession {
public:
    explicit TCopySession(TDialogs& Dialogs);
    // A session over the source that SourceOf has read: its lines, tree and file
    // name are used, not read again, so SourceOf must outlive this session. A new
    // source chosen in either session is read into those lines, so only one of them
    // should choose sources.
    TCopySession(TDialogs& Dialogs, const TCopySession& SourceOf);
    ~TCopySession();
    TCopySession(const TCopySession&) = delete;
    TCopySession& operator=(const TCopySession&) = delete;

    // Choosing the source: the chooser returned OK with FileName, or was cancelled.
    // A file that cannot be read leaves no source and throws TInputOutputError.
    // Neither side may be the file that the other side has chosen (SameFile). A file
    // cut short (TCutShort) is read up to the line that stopped the reading, and a
    // warning says so once the tree is built.
    void SourceChosen(const std::string& FileName);
    void SourceChoiceCancelled();

    // Before the destination chooser opens: asks "Abandon changes?" when there are
    // unsaved changes; false when the user answered No (no chooser then). On Yes the
    // destination goes back to its file as read, every step undone and the history
    // emptied, whether the chooser then returns a folder or is cancelled.
    bool MayChooseDestination();
    // The destination chooser returned OK with FileName, or was cancelled. A file
    // that cannot be read leaves no destination and throws TInputOutputError. A file
    // cut short (TCutShort) is refused with a message, as the source itself is: no
    // destination afterwards, the previous one shown as it was, nothing of the new
    // one kept. Writing the lines before the line that stopped the reading would
    // lose the rest of the file.
    void DestinationChosen(const std::string& FileName);
    // FileName chosen as a destination that is only looked at (shown, compared,
    // its differences told), never copied into: a file cut short is read up to the
    // line that stopped the reading, with a warning, where DestinationChosen refuses
    // it. No node can be copied into a destination chosen so (CanCopy stays false
    // until another is chosen), so a save never has anything to write to it.
    void DestinationChosenToLookAt(const std::string& FileName);
    void DestinationChoiceCancelled();

    // The user selected a node of the source tree (or clicked the one selected):
    // judges whether it can be copied into the destination. The tree's selected
    // node is then the whole selection, whatever SourcesSelected was given before.
    void SourceSelected();
    // The user selected these source nodes (in any order; may be empty). One node is
    // exactly SourceSelected() with that node selected in the source tree. For none
    // or many, the tree's selected node is left as the view set it, and the press
    // copies these instead.
    void SourcesSelected(std::vector<TTreeNode> Nodes);
    // How many of the selected nodes a press would copy, as last judged: those that
    // can be copied, without a selected ancestor that can. None after a press that
    // made a copy, until the selection is made anew.
    int CopyableCount() const { return Copyables; }
    // Whether a press would copy Node were it selected alone, judged against the
    // destination as it stands; the selection stays as it is.
    bool CanCopyAlone(TTreeNode Node) { return Node != NoNode && Fits(Node); }
    // The press of "Copy >>": copies the selected nodes that can be copied, in tree
    // order, skipping a node whose ancestor it copied (the ancestor's copy took it;
    // under an ancestor that cannot be copied, the node goes alone); each copies its
    // element or item, then every group, record or choice the user chose to include
    // with it, with its own questions. A node that cannot be copied, judged against the
    // destination as the copies before left it, is skipped. A question's Cancel, an
    // error or warning shown, or Progress's false ends the press after that node;
    // the copies made before stay. All of it is one step of the history. Does
    // nothing while CanCopy is false. An exception (a question the dialogs cannot
    // put) ends the press where it was; what it copied so far stays, recorded as
    // one step. Progress may be null.
    TCopyResult Copy(TPressProgress* Progress = nullptr);

    // Undo and Redo take back, or make again, the last press of "Copy >>" that
    // changed the destination, or the last one undone: its lines, the destination's
    // field types and the record types waiting for data files. The tree is built
    // again and the selected source node judged again; Redo asks nothing. Each does
    // nothing when there is nothing to undo or redo.
    bool CanUndo() const { return History.CanUndo(); }
    bool CanRedo() const { return History.CanRedo(); }
    void Undo();
    void Redo();
    // The presses applied since the destination was read or saved, oldest first.
    int AppliedStepCount() const { return History.AppliedCount(); }
    const TCopyStep& AppliedStep(int Index) const { return History.AppliedStep(Index); }
    // One line for each node copied by the presses applied since the destination
    // was read or saved.
    std::vector<std::string> ChangeSummary() const;
    // Each line of the destination that the applied presses removed and that was
    // read from its file (or written by the last save), with its place there.
    void ForEachRemovedReadLine(const std::function<void(int, const TGedLine&)>& Action) const;

    // Makes the destination's lines those of Version (the lines of a definition
    // file, such as a version that a save replaced) as one step of the history, by
    // the shortest edit script: Undo takes it back, Redo makes it again, a save
    // writes it as any other step. Description is the step's line of the summary.
    // Record types copied since the save and waiting for data files that Version
    // has no record of wait no longer. False, and no step, when the lines are
    // already those (or there is no destination).
    bool RestoreLines(const TObjectList& Version, std::string Description);

    // A request to close: asks "Abandon changes?" when there are unsaved changes;
    // false when the user answered No.
    bool MayClose();

    const std::string& SourceFile() const { return SourceFileName; }
    const std::string& DestFile() const { return DestFileName; }
    const TObjectList& SourceLines() const { return Source; }
    const TObjectList& DestLines() const { return Dest; }
    int SourceIndex() const { return SourceLineIndex; }
    const TFieldType& DestTypes() const { return *DestinationTypes; }
    const TFieldType& NewRecordTypes() const { return *NewRecords; }
    int ReportCount() const { return Reports; }
    int TableCount() const { return Tables; }
    // Some press is applied since the destination was read or saved (or since its
    // changes were abandoned): exactly when there is something to save.
    bool Modified() const { return History.Modified(); }
    bool BackedUp() const { return IsBackedUp; }
    // Whether some selected source node, as last judged, can be copied ("Copy >>").
    bool CanCopy() const { return Copyables > 0; }
    // Whether there are changes to save ("Save Changes").
    bool CanSave() const { return History.Modified(); }
    // The destination's definition file as this session last read or wrote it, so
    // that a save can tell whether another program changed it since.
    const TFileState& DestFileState() const { return DestState; }
    // The destination's report and table counts against the limit, as the window
    // shows them beside its tree ("3/20"; empty at first).
    const std::string& ReportCountText() const { return ReportCountString; }
    const std::string& TableCountText() const { return TableCountString; }

    // The trees. The view selects source nodes and expands or collapses nodes in
    // them; it never adds or removes nodes.
    TTree& SourceTree() { return SourceNodes; }
    TTree& DestTree() { return DestNodes; }
    const TTree& SourceTree() const { return SourceNodes; }
    const TTree& DestTree() const { return DestNodes; }
    // The node the last successful copy revealed, for the view to scroll to.
    TTreeNode RevealedNode() const { return Revealed; }

    // The status of every copyable source node against the destination as it
    // stands; no statuses while a source or a destination is missing. Worked out
    // anew when first asked for after a change of either.
    const TComparison& Comparison();
    // Whether there is anything to compare: a source and a destination are chosen.
    bool Compares() const { return !SourceFileName.empty() && !DestFileName.empty(); }
    // Whether StatusOf can tell a status now: there is something to compare and no
    // press is under way (during one, the lines may be ahead of the destination
    // tree until it is rebuilt).
    bool ComparesNow() const { return Compares() && Pressing == nullptr; }
    // The status of one source node against the destination as it stands, as
    // Comparison would give it, worked out when first asked for after a change and
    // kept until the next; nullopt for a node without one and while !ComparesNow().
    std::optional<TNodeStatus> StatusOf(TTreeNode SourceNode);
    // Why "Copy >>" cannot take one source node into the destination as it stands,
    // in CopyRefusal's words; empty for a node it takes, a node without a status and
    // while !ComparesNow().
    std::string CopyRefusalOf(TTreeNode SourceNode);
    // The differences of one source node against the destination as it stands (DiffEntry
    // over the session's trees, lines and lookup); nullopt for a node without a status
    // and while !ComparesNow().
    std::optional<TEntryDiff> DifferencesOf(TTreeNode SourceNode);
    // Changes at every change that may change the comparison (of the destination,
    // and every new source), so that a view can tell when to show it anew without
    // working it out first.
    unsigned ComparisonGeneration() const { return ComparedGeneration; }

    TDialogs& Dialogs() { return UserDialogs; }
    // Runs Action with every message and question of the session going to Answering
    // instead of the dialogs it was made with, for a replay that answers as the user
    // answered before and shows nothing; the session's own come back afterwards,
    // also when Action throws.
    void AnsweredBy(TDialogs& Answering, const std::function<void()>& Action);

    // Used by the save only. ChangesSaved: the definition file now holds the lines
    // as they stand, which are from then on the lines read; the history goes.
    void SetBackedUp() { IsBackedUp = true; }
    void DestFileWritten(const TFileState& Written) { DestState = Written; }
    void ChangesSaved();
    TFieldType& NewRecordTypesToCreate() { return *NewRecords; }
    void RenewNewRecordTypes();

private:
    class TCopyRun;

    // Where the file was cut short, if it was.
    std::optional<TCutShort> ReadLines(const std::string& FileName, TObjectList& Lines);
    void ChooseDestination(const std::string& FileName, bool OnlyToLookAt);
    void RebuildDestTree();
    // The selected nodes a press considers: in tree order, without those whose
    // ancestor is selected.
    std::vector<TTreeNode> PressedNodes() const;
    // Whether the source node can be copied into the destination as it stands.
    bool Fits(TTreeNode Node);
    // Whether Ancestor, a source node or NoNode, lies above Node.
    bool IsUnder(TTreeNode Node, TTreeNode Ancestor) const;
    void JudgeSelectedSource();
    // Takes back every applied step and empties the history.
    void AbandonChanges();
    // Takes back the lines and types of the last applied step, leaving the tree
    // to be built again by the caller.
    void UndoStep();
    // The lookup over the destination tree as it is built now, shared by the copy
    // and the comparison; made when first asked for after a change.
    TDestLookup& DestLookup();
    // One run of the copy from the source line at SourceLineIndex, within the
    // press under way. Only the outermost run copies the included types.
    TCopyOutcome RunCopy(bool Outermost);
    // Copies the source group, record or choice of that name, as a run nested in a
    // press; for a name the source has in no form, says so and marks it
    // ftIncludeAbsent.
    void CopyNamedElement(const std::string& Name);
    // Records the press's step in the history when it changed anything; Stopped
    // when an exception ended the press part-way.
    void EndPress(std::unique_ptr<TCopyStep> Step, bool Stopped);
    void Reveal(TTreeNode Target);
    // The one point at which every change of the destination (a read, a copy, an
    // undo, a redo, a save, and every rebuild of its tree) and every new source
    // reaches the comparison.
    void DestinationChanged();

    // The dialogs the session talks to now: those it was made with, or those that
    // AnsweredBy lends it for a while.
    class TLentDialogs final : public TDialogs {
    public:
        explicit TLentDialogs(TDialogs& Own) : Current(&Own) {}
        TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                            int HelpContext) override {
            return Current->ShowMessage(Text, Type, Buttons, HelpContext);
        }
        TDialogs* Current;
    };

    TLentDialogs UserDialogs;
    // What a press says goes through it, so that its first problem is its reason.
    TWatchedDialogs PressDialogs{UserDialogs};
    std::string SourceFileName;
    // The source of a session made without another's, which owns it; null otherwise.
    std::unique_ptr<TSourceDatabase> OwnSource;
    // The source used, this session's own or another's; Source and SourceNodes name
    // its lines and tree.
    TSourceDatabase& SourceData;
    TObjectList& Source = SourceData.Lines;
    int SourceLineIndex = 0;
    std::string DestFileName;
    // The destination was chosen only to be looked at: nothing fits it.
    bool DestLookedAtOnly = false;
    TObjectList Dest;
    TFileState DestState;
    std::unique_ptr<TFieldType> DestinationTypes = std::make_unique<TFieldType>();
    std::unique_ptr<TFieldType> NewRecords = std::make_unique<TFieldType>();
    int Reports = 0;
    int Tables = 0;
    bool IsBackedUp = false;
    // The selected nodes that can be copied, as last judged.
    int Copyables = 0;
    std::string ReportCountString;
    std::string TableCountString;
    TTree& SourceNodes = SourceData.Tree;
    // Whether SourcesSelected gave none or many nodes, which are then the selection
    // (in press order) rather than the tree's selected node, while the source tree
    // is of the generation they were selected in: a session sharing the source may
    // read another one, whose tree they do not name.
    bool SelectedMany = false;
    std::vector<TTreeNode> ManySelected;
    unsigned ManySelectedGeneration = 0;
    TTree DestNodes;
    TTreeNode Revealed = NoNode;
    std::optional<TComparison> Compared;
    std::unique_ptr<TDestLookup> DestByName;
    // The generation of DestNodes that DestByName was made of.
    unsigned DestByNameGeneration = 0;
    std::unique_ptr<TNodeComparer> Judging;
    unsigned ComparedGeneration = 0;
    TCopyHistory History;
    // The step of the press under way, while one is.
    std::unique_ptr<TCopyStep> Pressing;
};

} // namespace Orvinder
