// The copies made since a destination was read or saved, as steps that can be undone and redone.
#pragma once

#include "EditLog.h"
#include "comparing/Counterparts.h"
#include "trees/FieldType.h"
#include "trees/Tree.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvinder {

// What a series of changes did to one field-type registry: the entries it added
// and the states it changed. Made from the registry as it stood before and after;
// it keeps only what differs, not a copy of the registry.
class TFieldTypeChanges {
public:
    // Remembers the registry's count and states before the changes.
    explicit TFieldTypeChanges(const TFieldType& Before);
    // Keeps what differs between then and now, and drops the states remembered.
    void Finish(const TFieldType& After);

    bool Empty() const { return Changed.empty() && Added.empty(); }

    // Puts the registry back as it was before (it must be as the changes left it).
    void TakeBack(TFieldType& Types) const;
    // Makes the changes again (the registry must be as TakeBack left it).
    void MakeAgain(TFieldType& Types) const;

private:
    struct TChange {
        int Index;
        TFieldState Before;
        TFieldState After;
    };

    int CountBefore;
    std::vector<TFieldState> StatesBefore;
    std::vector<TChange> Changed;
    std::vector<TFieldType::TEntry> Added;
};

// One element or item that a press of "Copy >>" copied: a selected node's own, or
// a group or record included with it.
struct TCopiedItem {
    TCopyKind Kind;    // the kind of its head line
    std::string Name;  // its name (a chart script's is its tag)
    std::string Owner; // for an item, report or table: the element it belongs to
    bool Replaced = false;
    // False when the copy stopped part-way, after some of its lines went in.
    bool Complete = true;
};

// One node that a press of "Copy >>" copied, or began to copy: the texts of the
// source node, from a category under the root down, the types the user answered
// Yes to include on the way, and what its runs copied (its own element or item
// first, then the groups and records included with it), so that the press can be
// written as a plan, made again in other destinations and summed up.
struct TCopiedNode {
    std::vector<std::string> SourcePath;
    std::vector<std::string> IncludedTypes;
    std::vector<TCopiedItem> Items;
};

// One press of "Copy >>" that changed the destination: its line edits, what it
// changed in the destination's field types and in the record types waiting for
// data files, the nodes it copied, and how it left the destination tree and CanCopy.
struct TCopyStep {
    TCopyStep(const TFieldType& DestTypes, const TFieldType& NewRecordTypes)
        : DestTypesChanges(DestTypes), NewRecordTypesChanges(NewRecordTypes) {}

    TEditLog Edits;
    TFieldTypeChanges DestTypesChanges;
    TFieldTypeChanges NewRecordTypesChanges;
    // In the order they were copied. A node whose turn copied nothing is left out,
    // unless no node of the press copied anything: a press always names its nodes.
    std::vector<TCopiedNode> Nodes;
    // For a step that no press made (the lines made those of a version): its line
    // of the summary; empty for a press.
    std::string Description;
    // The node the press revealed last, in the tree built from the lines it left.
    TTreeNode Revealed = NoNode;
    // Whether some run of the press made its copy: the selected source nodes may then
    // not be copied again until they are selected anew, and Redo leaves them so.
    bool MadeCopy = false;

    bool ChangedAnything() const {
        return !Edits.Empty() || !DestTypesChanges.Empty() || !NewRecordTypesChanges.Empty();
    }
    // Drops the nodes whose turn copied nothing, unless every node's did.
    void KeepCopiedNodes();
};

// The lines of the review that tell what a step did, one for each node it copied:
// "Copied record PLACE, with group COORDINATES", "Replaced picture Portrait of
// PERSON"; a step that copied no item at all is "Changed the destination", and one
// that no press made is its Description.
std::vector<std::string> StepSummary(const TCopyStep& Step);

// The steps since the destination was read or saved, oldest first: those applied,
// then those undone that can be redone. It marks the point that matches the file
// (clean): the destination is modified exactly when the applied steps are not
// those of that point. It only keeps the steps; the session takes them back and
// makes them again.
class TCopyHistory {
public:
    // Forgets every step; the destination as it stands matches its file.
    void Clear();
    // A new step, applied after the others; steps that could be redone are dropped.
    void Add(std::unique_ptr<TCopyStep> Step);

    bool CanUndo() const { return Applied > 0; }
    bool CanRedo() const { return Applied < static_cast<int>(Steps.size()); }
    // The step that Undo takes back, and the step that Redo makes again.
    TCopyStep& NextToUndo() { return *Steps[static_cast<std::size_t>(Applied - 1)]; }
    TCopyStep& NextToRedo() { return *Steps[static_cast<std::size_t>(Applied)]; }
    void Undone() { --Applied; }
    void Redone() { ++Applied; }

    // The destination as it stands is to be taken as matching its file.
    void MarkClean() { Clean = Applied; }
    bool Modified() const { return Applied != Clean; }

    int AppliedCount() const { return Applied; }
    const TCopyStep& AppliedStep(int Index) const {
        return *Steps[static_cast<std::size_t>(Index)];
    }

private:
    std::vector<std::unique_ptr<TCopyStep>> Steps;
    int Applied = 0;
    // The number of applied steps at which the destination matches its file, or
    // -1 once that point has been dropped with the steps after an undo.
    int Clean = 0;
};

} // namespace Orvinder
