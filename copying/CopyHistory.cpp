// Registry changes taken back and made again, the summary of a step, and the list of steps.
#include "CopyHistory.h"

#include <algorithm>
#include <span>

namespace Orvinder {

// Turns the difference between two states of a field-type registry into changes that can be
// replayed either way, words a copy step as one line, and keeps the list of steps. A registry
// difference is built in two stages: the constructor takes a snapshot, then Finish compares
// against it, and only after that can TakeBack and MakeAgain replay it, in turn.
TFieldTypeChanges::TFieldTypeChanges(const TFieldType& Before)
    : CountBefore(Before.EntryCount()),
      StatesBefore(Before.EntryStates().begin(), Before.EntryStates().end()) {}

void TFieldTypeChanges::Finish(const TFieldType& After) {
    const std::span<const TFieldState> States = After.EntryStates();
    const int Kept = std::min(CountBefore, After.EntryCount());
    for (int Index = 0; Index < Kept; ++Index) {
        const TFieldState Before = StatesBefore[static_cast<std::size_t>(Index)];
        const TFieldState Now = States[static_cast<std::size_t>(Index)];
        if (Now != Before) {
            Changed.push_back({Index, Before, Now});
        }
    }
    // With 5 entries before and 7 after, indexes 0 to 4 are compared above and 5 and 6 are
    // recorded here as added.
    for (int Index = CountBefore; Index < After.EntryCount(); ++Index) {
        const TFieldType::TEntryView Entry = After.Entry(Index);
        Added.push_back({Entry.Name, Entry.State});
    }
    StatesBefore = {};
}

void TFieldTypeChanges::TakeBack(TFieldType& Types) const {
    // Changed holds only indexes below CountBefore, so cutting the added entries first leaves
    // those indexes valid.
    Types.RemoveEntriesFrom(CountBefore);
    for (const TChange& Change : Changed) {
        Types.SetState(Types.Entry(Change.Index).Name, Change.Before);
    }
}

void TFieldTypeChanges::MakeAgain(TFieldType& Types) const {
    for (const TChange& Change : Changed) {
        Types.SetState(Types.Entry(Change.Index).Name, Change.After);
    }
    for (const TFieldType::TEntry& Entry : Added) {
        Types.SetState(Entry.Name, Entry.State);
    }
}

namespace {

std::string_view KindOf(TCopyKind Kind) {
    switch (Kind) {
    case TCopyKind::Group:
        return "group";
    case TCopyKind::Record:
        return "record";
    case TCopyKind::PlanPicture:
        return "plan picture";
    case TCopyKind::Report:
        return "report";
    case TCopyKind::Table:
        return "table";
    case TCopyKind::Choice:
        return "choice";
    case TCopyKind::Picture:
    case TCopyKind::ChartScript:
    case TCopyKind::None:
        break;
    }
    // Pictures and chart scripts, which the tree lists as pictures by their tag.
    return "picture";
}

std::string Describe(const TCopiedItem& Item) {
    std::string Text = Item.Complete ? "" : "part of ";
    Text += KindOf(Item.Kind);
    Text += ' ';
    Text += Item.Name;
    if (!Item.Owner.empty()) {
        Text += " of ";
        Text += Item.Owner;
    }
    return Text;
}

std::string NodeSummary(const TCopiedNode& Node) {
    const TCopiedItem& Head = Node.Items.front();
    std::string Text = Head.Replaced ? "Replaced " : "Copied ";
    Text += Describe(Head);
    const std::size_t Count = Node.Items.size();
    for (std::size_t Index = 1; Index < Count; ++Index) {
        Text += Index == 1 ? ", with " : Index + 1 == Count ? " and " : ", ";
        Text += Describe(Node.Items[Index]);
    }
    return Text;
}

} // namespace

void TCopyStep::KeepCopiedNodes() {
    const auto CopiedNothing = [](const TCopiedNode& Node) { return Node.Items.empty(); };
    if (!std::all_of(Nodes.begin(), Nodes.end(), CopiedNothing)) {
        std::erase_if(Nodes, CopiedNothing);
    }
}

std::vector<std::string> StepSummary(const TCopyStep& Step) {
    if (!Step.Description.empty()) {
        return {Step.Description};
    }
    std::vector<std::string> Lines;
    for (const TCopiedNode& Node : Step.Nodes) {
        if (!Node.Items.empty()) {
            Lines.push_back(NodeSummary(Node));
        }
    }
    if (Lines.empty()) {
        Lines.emplace_back("Changed the destination");
    }
    return Lines;
}

void TCopyHistory::Clear() {
    Steps.clear();
    Applied = 0;
    Clean = 0;
}

void TCopyHistory::Add(std::unique_ptr<TCopyStep> Step) {
    Steps.resize(static_cast<std::size_t>(Applied));
    // If the clean point is 3 and undo went back to 1, step 3 has just been dropped. Without -1,
    // two new copies would bring Applied to 3 and Modified would wrongly return false.
    if (Clean > Applied) {
        Clean = -1;
    }
    Steps.push_back(std::move(Step));
    ++Applied;
}

} // namespace Orvinder
