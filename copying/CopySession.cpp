// Choosing databases, the state they bring, the questions before leaving them, and
// presses of "Copy >>" recorded as steps that can be undone and redone.
#include "CopySession.h"

#include "definitions/Elements.h"
#include "dialogs/Messages.h"
#include "differences/EntryDiff.h"
#include "trees/TreeBuilder.h"

namespace Orvinder {

TCopySession::TCopySession(TDialogs& Dialogs)
    : UserDialogs(Dialogs), OwnSource(std::make_unique<TSourceDatabase>()), SourceData(*OwnSource) {
}

TCopySession::TCopySession(TDialogs& Dialogs, const TCopySession& SourceOf)
    : UserDialogs(Dialogs), SourceFileName(SourceOf.SourceFileName),
      SourceData(SourceOf.SourceData) {}

void TCopySession::AnsweredBy(TDialogs& Answering, const std::function<void()>& Action) {
    struct TGiveBack {
        TLentDialogs& Lent;
        TDialogs* Own;
        ~TGiveBack() { Lent.Current = Own; }
    } GiveBack{UserDialogs, UserDialogs.Current};
    UserDialogs.Current = &Answering;
    Action();
}

TCopySession::~TCopySession() = default;

namespace {

void ShowCutShort(TDialogs& Dialogs, const TMessage& Message, const std::string& FileName,
                  const TCutShort& CutShort) {
    Dialogs.Show(Message, {FileName, std::to_string(CutShort.LineNumber), CutShort.Beginning});
}

} // namespace

std::optional<TCutShort> TCopySession::ReadLines(const std::string& FileName, TObjectList& Lines) {
    Lines.Clear();
    return ReadDefinitionFile(FileName, Lines);
}

void TCopySession::SourceChosen(const std::string& FileName) {
    SourceFileName.clear();
    DestinationChanged();
    Copyables = 0;
    // The handles of the old tree name nothing in the new one.
    SelectedMany = false;
    ManySelected.clear();
    if (SameFile(DestFileName, FileName)) {
        UserDialogs.Show(Messages::SourceSameAsDestination);
        return;
    }
    SourceFileName = FileName;
    std::optional<TCutShort> CutShort;
    {
        // The tree holds views of the lines' texts: it is emptied before the lines
        // go, and shown again only once it is built from the new ones.
        const TTreeRebuild Rebuild(SourceNodes);
        try {
            CutShort = ReadLines(FileName, Source);
        } catch (...) {
            // No half-read source: the role falls back to "no database".
            SourceFileName.clear();
            Source.Clear();
            SourceNodes.Clear();
            throw;
        }
        BuildTree(SourceNodes, SourceFileName, Source);
    }
    if (CutShort) {
        ShowCutShort(UserDialogs, Messages::CutShortRead, FileName, *CutShort);
    }
}

void TCopySession::SourceChoiceCancelled() {
    Copyables = 0;
}

bool TCopySession::MayChooseDestination() {
    if (!Modified()) {
        return true;
    }
    if (UserDialogs.Show(Messages::AbandonChanges) == TAnswer::No) {
        return false;
    }
    AbandonChanges();
    return true;
}

void TCopySession::AbandonChanges() {
    // Whatever the chooser does next, the abandoned copies must never reach a save:
    // every step is taken back at once and the tree built once from the lines as read.
    while (History.CanUndo()) {
        UndoStep();
    }
    History.Clear();
    RebuildDestTree();
    JudgeSelectedSource();
}

void TCopySession::DestinationChosen(const std::string& FileName) {
    ChooseDestination(FileName, false);
}

void TCopySession::DestinationChosenToLookAt(const std::string& FileName) {
    ChooseDestination(FileName, true);
}

void TCopySession::ChooseDestination(const std::string& FileName, bool OnlyToLookAt) {
    DestFileName.clear();
    DestState = TFileState();
    DestinationChanged();
    // The copies made before can no longer be undone: without a destination
    // there would be nothing to save them to, and a new one never had them.
    History.Clear();
    IsBackedUp = false;
    DestLookedAtOnly = OnlyToLookAt;
    if (SameFile(SourceFileName, FileName)) {
        UserDialogs.Show(Messages::DestinationSameAsSource);
        JudgeSelectedSource();
        return;
    }
    // Read beside the lines shown, so that a file refused leaves them as they are.
    TObjectList Read;
    TFileState ReadState;
    std::optional<TCutShort> CutShort;
    try {
        // Of the very bytes the lines are parsed from: whatever another program
        // writes after them, or while they are read, differs from them, and the
        // save asks before it overwrites it.
        CutShort = ReadDefinitionFile(FileName, Read, [&](std::string_view Bytes) {
            ReadState = TFileState::OfContent(Bytes);
        });
    } catch (...) {
        // No half-read destination: the counts and labels of an empty list, no tree,
        // and registries of none.
        const TTreeRebuild Rebuild(DestNodes);
        DestinationTypes = std::make_unique<TFieldType>();
        NewRecords = std::make_unique<TFieldType>();
        Dest.Clear();
        RebuildDestTree();
        DestNodes.Clear();
        Copyables = 0;
        throw;
    }
    if (CutShort && !OnlyToLookAt) {
        ShowCutShort(UserDialogs, Messages::CutShortDestination, FileName, *CutShort);
        JudgeSelectedSource();
        return;
    }
    {
        DestFileName = FileName;
        DestState = ReadState;
        const TTreeRebuild Rebuild(DestNodes);
        DestinationTypes = std::make_unique<TFieldType>();
        // Copies abandoned with the destination read before must not bring data
        // files into this one.
        NewRecords = std::make_unique<TFieldType>();
        Dest = std::move(Read);
        RebuildDestTree();
    }
    JudgeSelectedSource();
    if (CutShort) {
        ShowCutShort(UserDialogs, Messages::CutShortRead, FileName, *CutShort);
    }
}

void TCopySession::DestinationChoiceCancelled() {
    // Abandoned changes were taken back before the chooser opened; the destination
    // stays as it was then.
    History.MarkClean();
    IsBackedUp = false;
}

bool TCopySession::MayClose() {
    return !Modified() || UserDialogs.Show(Messages::AbandonChanges) != TAnswer::No;
}

void TCopySession::RebuildDestTree() {
    Revealed = NoNode;
    DestinationChanged();
    const TDestinationCounts Counts = BuildTree(DestNodes, DestFileName, Dest, *DestinationTypes);
    Reports = Counts.ReportCount;
    Tables = Counts.TableCount;
    ReportCountString = CountLabel(Reports);
    TableCountString = CountLabel(Tables);
}

void TCopySession::ChangesSaved() {
    // The file now holds these lines: the next review compares with them.
    Dest.RebaseReadPositions();
    History.Clear();
    DestinationChanged();
}

void TCopySession::DestinationChanged() {
    Compared.reset();
    Judging.reset();
    ++ComparedGeneration;
}

const TComparison& TCopySession::Comparison() {
    if (!Compared) {
        Compared = Compares() ? Compare(SourceNodes, Source, DestNodes, Dest) : TComparison();
    }
    return *Compared;
}

std::optional<TNodeStatus> TCopySession::StatusOf(TTreeNode SourceNode) {
    if (!ComparesNow()) {
        return std::nullopt;
    }
    if (!Judging) {
        Judging = std::make_unique<TNodeComparer>(SourceNodes, Source, DestLookup(), Dest);
    }
    return Judging->StatusOf(SourceNode);
}

std::string TCopySession::CopyRefusalOf(TTreeNode SourceNode) {
    const std::optional<TNodeStatus> Status = StatusOf(SourceNode);
    if (!Status) {
        return {};
    }
    return CopyRefusal(*Status, SourceNodes.Text(SourceNode), DestNodes.Text(DestNodes.Root()));
}

TDestLookup& TCopySession::DestLookup() {
    // Of the tree as it stands: made again only when the tree was rebuilt, not at
    // every change the comparison hears of (the end of a press, a save).
    if (!DestByName || DestByNameGeneration != DestNodes.Generation()) {
        DestByName = std::make_unique<TDestLookup>(DestNodes);
        DestByNameGeneration = DestNodes.Generation();
    }
    return *DestByName;
}

void TCopySession::RenewNewRecordTypes() {
    NewRecords = std::make_unique<TFieldType>();
}

// Presses recorded as steps, and their undo and redo.
void TCopySession::EndPress(std::unique_ptr<TCopyStep> Step, bool Stopped) {
    if (Stopped && !Step->Edits.Empty()) {
        // The press stopped between an edit and the rebuild after it: the tree must
        // not keep line indexes of the lines before.
        RebuildDestTree();
        if (!Step->MadeCopy) {
            JudgeSelectedSource();
        }
    }
    Step->KeepCopiedNodes();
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

void TCopySession::UndoStep() {
    TCopyStep& Step = History.NextToUndo();
    Step.Edits.Undo(Dest);
    Step.NewRecordTypesChanges.TakeBack(*NewRecords);
    Step.DestTypesChanges.TakeBack(*DestinationTypes);
    History.Undone();
}

void TCopySession::Undo() {
    if (!History.CanUndo()) {
        return;
    }
    UndoStep();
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
        Copyables = 0;
    } else {
        JudgeSelectedSource();
    }
}

std::vector<std::string> TCopySession::ChangeSummary() const {
    std::vector<std::string> Lines;
    for (int Index = 0; Index < History.AppliedCount(); ++Index) {
        const std::vector<std::string> StepLines = StepSummary(History.AppliedStep(Index));
        Lines.insert(Lines.end(), StepLines.begin(), StepLines.end());
    }
    return Lines;
}

void TCopySession::ForEachRemovedReadLine(
    const std::function<void(int, const TGedLine&)>& Action) const {
    for (int Index = 0; Index < History.AppliedCount(); ++Index) {
        History.AppliedStep(Index).Edits.ForEachRemovedReadLine(Action);
    }
}

bool TCopySession::RestoreLines(const TObjectList& Version, std::string Description) {
    if (DestFileName.empty() || Pressing != nullptr) {
        return false;
    }
    auto Step = std::make_unique<TCopyStep>(*DestinationTypes, *NewRecords);
    int Index = 0;
    for (const TLineEdit& Edit : EditScriptOf(Dest, Version)) {
        if (Edit.Mark == '-') {
            Step->Edits.Delete(Dest, Index);
        } else if (Edit.Mark == '+') {
            Step->Edits.InsertCopy(Dest, Index++, *Edit.Line);
        } else {
            ++Index;
        }
    }
    if (Step->Edits.Empty()) {
        return false;
    }
    // A record type that the version lacks would get data files of nothing.
    // The registry only for its comparison of names.
    TFieldType Records;
    for (int Line = 0; Line < Dest.Count(); ++Line) {
        if (Dest[Line].Level() == 0 && Dest[Line].Tag() == Tags::Record) {
            Records.SetState(Dest[Line].XRef(), ftPresent);
        }
    }
    for (int Entry = 0; Entry < NewRecords->EntryCount(); ++Entry) {
        const TFieldType::TEntryView Type = NewRecords->Entry(Entry);
        if (Type.State == ftNewRecord && Records.GetState(Type.Name) != ftPresent) {
            NewRecords->SetState(Type.Name, ftExclude);
        }
    }
    RebuildDestTree();
    JudgeSelectedSource();
    Step->Description = std::move(Description);
    Step->DestTypesChanges.Finish(*DestinationTypes);
    Step->NewRecordTypesChanges.Finish(*NewRecords);
    History.Add(std::move(Step));
    DestinationChanged();
    return true;
}

// The differences of one entry, for the window's dialog.
std::optional<TEntryDiff> TCopySession::DifferencesOf(TTreeNode SourceNode) {
    if (!ComparesNow()) {
        return std::nullopt;
    }
    return DiffEntry(SourceNodes, Source, DestLookup(), Dest, SourceNode);
}

} // namespace Orvinder
