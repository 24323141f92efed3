// Presses of "Copy >>" recorded as steps, and their undo and redo.
#include "CopySession.h"

namespace Orvinder {

void TCopySession::Press(const std::function<void()>& Action) {
    if (Pressing) {
        Action();
        return;
    }
    Pressing = std::make_unique<TCopyStep>(*DestinationTypes, *NewRecords);
    try {
        Action();
    } catch (...) {
        EndPress(std::move(Pressing), true);
        throw;
    }
    EndPress(std::move(Pressing), false);
}

void TCopySession::EndPress(std::unique_ptr<TCopyStep> Step, bool Stopped) {
    if (Stopped && !Step->Edits.Empty()) {
        // The press stopped between an edit and the rebuild after it: the tree must
        // not keep line indexes of the lines before.
        RebuildDestTree();
        if (!Step->MadeCopy) {
            JudgeSelectedSource();
        }
    }
    Step->DestTypesChanges.Finish(*DestinationTypes);
    Step->NewRecordTypesChanges.Finish(*NewRecords);
    if (!Step->ChangedAnything()) {
        return;
    }
    Step->Revealed = Revealed;
    History.Add(std::move(Step));
    DestinationChanged();
}

void TCopySession::Reveal(TTreeNode Target) {
    if (Target == NoNode) {
        return;
    }
    DestNodes.Expand(Target);
    for (TTreeNode Node = DestNodes.Parent(Target); Node != NoNode && !DestNodes.IsExpanded(Node);
         Node = DestNodes.Parent(Node)) {
        DestNodes.Expand(Node);
    }
    Revealed = Target;
}

void TCopySession::Undo() {
    if (!History.CanUndo()) {
        return;
    }
    TCopyStep& Step = History.NextToUndo();
    Step.Edits.Undo(Dest);
    Step.NewRecordTypesChanges.TakeBack(*NewRecords);
    Step.DestTypesChanges.TakeBack(*DestinationTypes);
    History.Undone();
    // The rebuild marks the comparison stale.
    RebuildDestTree();
    JudgeSelectedSource();
}

void TCopySession::Redo() {
    if (!History.CanRedo()) {
        return;
    }
    TCopyStep& Step = History.NextToRedo();
    Step.Edits.Redo(Dest);
    Step.DestTypesChanges.MakeAgain(*DestinationTypes);
    Step.NewRecordTypesChanges.MakeAgain(*NewRecords);
    History.Redone();
    // The lines are those the press left, so the tree built from them is the one
    // it left, and its node the one it revealed.
    RebuildDestTree();
    Reveal(Step.Revealed);
    if (Step.MadeCopy) {
        Copyable = false;
    } else {
        JudgeSelectedSource();
    }
}

std::vector<std::string> TCopySession::ChangeSummary() const {
    std::vector<std::string> Lines;
    for (int Index = 0; Index < History.AppliedCount(); ++Index) {
        Lines.push_back(StepSummary(History.AppliedStep(Index)));
    }
    return Lines;
}

void TCopySession::ForEachRemovedReadLine(
    const std::function<void(int, const TGedLine&)>& Action) const {
    for (int Index = 0; Index < History.AppliedCount(); ++Index) {
        History.AppliedStep(Index).Edits.ForEachRemovedReadLine(Action);
    }
}

} // namespace Orvinder
