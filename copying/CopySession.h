// TCopySession: the state of one source and destination pair, and the copy command.
#pragma once

#include "comparing/Comparison.h"
#include "copying/FileState.h"
#include "definitions/GedLine.h"
#include "definitions/ObjectList.h"
#include "dialogs/Dialogs.h"
#include "trees/FieldType.h"
#include "trees/Tree.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvinder {

// Everything the main window shows and changes, without the window: the source
// and destination files, their line lists and trees, the destination's field types
// and record types copied since the last save, the counts, the flags and the
// enabled state of "Copy >>" and "Save Changes". The window is a view over it and
// the command line drives it the same way. It talks to the user only through
// TDialogs. It does not choose folders (the chooser does) and does not write files
// (the save does).
class TCopySession {
public:
    explicit TCopySession(TDialogs& Dialogs);
    ~TCopySession();
    TCopySession(const TCopySession&) = delete;
    TCopySession& operator=(const TCopySession&) = delete;

    // Choosing the source: the chooser returned OK with FileName, or was cancelled.
    // A file that cannot be read leaves no source and throws TInputOutputError.
    // Neither side may be the file that the other side has chosen (SameFile).
    void SourceChosen(const std::string& FileName);
    void SourceChoiceCancelled();

    // Before the destination chooser opens: asks "Abandon changes?" when there are
    // unsaved changes; false when the user answered No (no chooser then).
    bool MayChooseDestination();
    // The destination chooser returned OK with FileName, or was cancelled. A file
    // that cannot be read leaves no destination and throws TInputOutputError.
    void DestinationChosen(const std::string& FileName);
    void DestinationChoiceCancelled();

    // A click in the source tree: judges the selected node for "Copy >>".
    void SourceTreeClick();
    // "Copy >>". Does nothing while the button is disabled.
    void CopyButtonClick();
    // Copies the source group or record of that name, as a run nested in a copy.
    void CopyNamedElement(const std::string& Name);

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
    bool Modified() const { return IsModified; }
    bool BackedUp() const { return IsBackedUp; }
    bool CopyButtonEnabled() const { return CopyEnabled; }
    bool SaveButtonEnabled() const { return SaveEnabled; }
    // The destination's definition file as this session last read or wrote it, so
    // that a save can tell whether another program changed it since.
    const TFileState& DestFileState() const { return DestState; }
    // The texts of the report and table count labels ("3/20"; empty at first).
    const std::string& RepStatsText() const { return ReportLabel; }
    const std::string& TblStatsText() const { return TableLabel; }

    // The trees. The view selects source nodes and expands or collapses nodes in
    // them; it never adds or removes nodes.
    TMemoryTree& SourceTree() { return SourceNodes; }
    TMemoryTree& DestTree() { return DestNodes; }
    const TMemoryTree& SourceTree() const { return SourceNodes; }
    const TMemoryTree& DestTree() const { return DestNodes; }
    // The node the last successful copy revealed, for the view to scroll to.
    TTreeNode RevealedNode() const { return Revealed; }

    // The status of every copyable source node against the destination as it
    // stands; no statuses while a source or a destination is missing. Worked out
    // anew when first asked for after a change of either.
    const TComparison& Comparison();

    TDialogs& Dialogs() { return UserDialogs; }

    // Used by the save only.
    void SetBackedUp() { IsBackedUp = true; }
    void DestFileWritten(const TFileState& Written) { DestState = Written; }
    void ChangesSaved();
    TFieldType& NewRecordTypesToCreate() { return *NewRecords; }
    void RenewNewRecordTypes();

private:
    class TCopyRun;

    void ReadLines(const std::string& FileName, TObjectList& Lines);
    void RebuildDestTree();
    void JudgeSelectedSource();
    // The eligibility rule: whether "Copy >>" may copy this source line.
    bool FitsDestination(const TGedLine& Line) const;
    void RunCopy(bool FromButton);
    // The one point at which every change of the destination (a read, a copy, a
    // save, and every rebuild of its tree) and every new source reaches the
    // comparison.
    void DestinationChanged();

    TDialogs& UserDialogs;
    std::string SourceFileName;
    TObjectList Source;
    int SourceLineIndex = 0;
    std::string DestFileName;
    TObjectList Dest;
    TFileState DestState;
    std::unique_ptr<TFieldType> DestinationTypes;
    std::unique_ptr<TFieldType> NewRecords;
    int Reports = 0;
    int Tables = 0;
    bool IsModified = false;
    bool IsBackedUp = false;
    bool CopyEnabled = false;
    bool SaveEnabled = false;
    std::string ReportLabel;
    std::string TableLabel;
    TMemoryTree SourceNodes;
    TMemoryTree DestNodes;
    TTreeNode Revealed = NoNode;
    std::optional<TComparison> Compared;
};

} // namespace Orvinder
