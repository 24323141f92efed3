// Comparing a source tree with a destination tree: the counterpart of each copyable node and its
// lines.
#include "Comparison.h"

#include "EntryLines.h"
#include "trees/DestLookup.h"

#include <algorithm>

namespace Orvinder {

namespace {

// Whether the lines a copy of the Kind takes from Source at SourceHead equal those
// a replace removes from Dest at DestHead. Both ends are found while comparing, so
// the cost is at most the shorter of the two runs of lines.
bool SameLines(const TObjectList& Source, int SourceHead, const TObjectList& Dest, int DestHead,
               TCopyKind Kind) {
    TEntryWalk<TEntrySide::Copied> SourceLines(Source, SourceHead, Kind);
    TEntryWalk<TEntrySide::Replaced> DestLines(Dest, DestHead, Kind);
    if (!SourceLines.Head().SameParts(DestLines.Head())) {
        return false;
    }
    for (;;) {
        const TGedLine* const SourceLine = SourceLines.Next();
        const TGedLine* const DestLine = DestLines.Next();
        if (SourceLine == nullptr || DestLine == nullptr) {
            return SourceLine == DestLine;
        }
        if (!SourceLine->SameParts(*DestLine)) {
            return false;
        }
    }
}

// The head line of a node that has a status, and its kind; None for a node without
// one.
struct TNodeHead {
    int Line = 0;
    TCopyKind Kind = TCopyKind::None;
};

TNodeHead HeadOf(const TTree& SourceTree, const TObjectList& SourceLines, TTreeNode SourceNode) {
    if (SourceNode == NoNode) {
        return {};
    }
    // Categories carry line 0 and are no copies of their own.
    const TNodeKind NodeKind = SourceTree.Kind(SourceNode);
    if (NodeKind != TNodeKind::Element && NodeKind != TNodeKind::Item) {
        return {};
    }
    const int Head = SourceTree.Data(SourceNode);
    // A chart node's header line is never copied: its kind is None.
    return {Head, CopyKindOf(SourceLines[Head].Tag())};
}

TNodeStatus StatusOfHead(TTreeNode SourceNode, const TGedLine& Head, TCopyKind Kind,
                         TCompareStatus Status) {
    return TNodeStatus{SourceNode, Kind, Status,
                       IsElementKind(Kind) ? std::string() : std::string(Head.Owner())};
}

TCompareStatus Judge(const TObjectList& SourceLines, int Head, TCopyKind Kind, TDestLookup& Dest,
                     const TObjectList& DestLines) {
    const TCounterpart Counterpart = FindCounterpart(Dest, SourceLines[Head], Kind);
    if (!Counterpart.HasOwner) {
        return TCompareStatus::NoOwner;
    }
    if (Counterpart.Node == NoNode) {
        return Kind == TCopyKind::ChartScript ? TCompareStatus::NoScript : TCompareStatus::New;
    }
    return SameLines(SourceLines, Head, DestLines, Dest.Tree().Data(Counterpart.Node), Kind)
               ? TCompareStatus::Same
               : TCompareStatus::Differs;
}

} // namespace

std::string_view StatusWord(TCompareStatus Status) {
    switch (Status) {
    case TCompareStatus::New:
        return "new";
    case TCompareStatus::Same:
        return "same";
    case TCompareStatus::Differs:
        return "differs";
    case TCompareStatus::NoOwner:
        return "no-owner";
    case TCompareStatus::NoScript:
        return "no-script";
    }
    return {};
}

std::optional<TCompareStatus> StatusOfWord(std::string_view Word) {
    for (const TCompareStatus Status : AllStatuses) {
        if (StatusWord(Status) == Word) {
            return Status;
        }
    }
    return std::nullopt;
}

std::string_view KindWord(TCopyKind Kind) {
    switch (Kind) {
    case TCopyKind::Group:
        return "group";
    case TCopyKind::Record:
        return "record";
    case TCopyKind::Picture:
        return "picture";
    case TCopyKind::PlanPicture:
        return "plan-picture";
    case TCopyKind::ChartScript:
        return "chart-script";
    case TCopyKind::Report:
        return "report";
    case TCopyKind::Table:
        return "table";
    case TCopyKind::Choice:
        return "choice";
    case TCopyKind::None:
        break;
    }
    return {};
}

std::string StatusTip(const TNodeStatus& Status, std::string_view Destination) {
    const std::string Dest(Destination);
    switch (Status.Status) {
    case TCompareStatus::New:
        return "Not in " + Dest;
    case TCompareStatus::Same:
        return "Same as in " + Dest;
    case TCompareStatus::Differs:
        return "Differs from " + Dest;
    case TCompareStatus::NoOwner:
        return Dest + " has no " + Status.Owner;
    case TCompareStatus::NoScript:
        return Status.Owner + " of " + Dest + " has no such script to replace";
    }
    return {};
}

std::string CopyRefusal(const TNodeStatus& Status, std::string_view Name,
                        std::string_view Destination) {
    switch (Status.Status) {
    case TCompareStatus::Same:
    case TCompareStatus::Differs:
        // An item of the destination is replaced; an element never is.
        if (IsElementKind(Status.Kind)) {
            return std::string(Destination) + " already has a group or record named " +
                   std::string(Name);
        }
        break;
    case TCompareStatus::NoOwner:
    case TCompareStatus::NoScript:
        return StatusTip(Status, Destination);
    case TCompareStatus::New:
        break;
    }
    return {};
}

TNodeComparer::TNodeComparer(const TTree& SourceTree, const TObjectList& SourceLines,
                             TDestLookup& Dest, const TObjectList& DestLines)
    : SourceTree(SourceTree), SourceLines(SourceLines), Dest(Dest), DestLines(DestLines) {}

std::optional<TNodeStatus> TNodeComparer::StatusOf(TTreeNode SourceNode) {
    const TNodeHead Head = HeadOf(SourceTree, SourceLines, SourceNode);
    if (Head.Kind == TCopyKind::None) {
        return std::nullopt;
    }
    if (Judged.empty()) {
        Judged.assign(static_cast<std::size_t>(SourceLines.Count()), NotJudged);
    }
    unsigned char& Known = Judged[static_cast<std::size_t>(Head.Line)];
    if (Known == NotJudged) {
        Known = static_cast<unsigned char>(
            static_cast<int>(Judge(SourceLines, Head.Line, Head.Kind, Dest, DestLines)) + 1);
    }
    return StatusOfHead(SourceNode, SourceLines[Head.Line], Head.Kind,
                        static_cast<TCompareStatus>(Known - 1));
}

std::optional<TNodeStatus> NodeStatusOf(const TTree& SourceTree, const TObjectList& SourceLines,
                                        TDestLookup& Dest, const TObjectList& DestLines,
                                        TTreeNode SourceNode) {
    const TNodeHead Head = HeadOf(SourceTree, SourceLines, SourceNode);
    if (Head.Kind == TCopyKind::None) {
        return std::nullopt;
    }
    return StatusOfHead(SourceNode, SourceLines[Head.Line], Head.Kind,
                        Judge(SourceLines, Head.Line, Head.Kind, Dest, DestLines));
}

const TNodeStatus* TComparison::StatusOf(TTreeNode SourceNode) const {
    if (SourceNode < 0 || static_cast<std::size_t>(SourceNode) >= EntryOfNode.size()) {
        return nullptr;
    }
    const int Entry = EntryOfNode[static_cast<std::size_t>(SourceNode)];
    return Entry < 0 ? nullptr : &Entries[static_cast<std::size_t>(Entry)];
}

bool TComparison::HasDifferences() const {
    return std::any_of(Entries.begin(), Entries.end(), [](const TNodeStatus& Entry) {
        return Entry.Status == TCompareStatus::New || Entry.Status == TCompareStatus::Differs;
    });
}

TComparison Compare(const TTree& SourceTree, const TObjectList& SourceLines, const TTree& DestTree,
                    const TObjectList& DestLines) {
    TComparison Result;
    TDestLookup Lookup(DestTree);
    TNodeComparer Comparer(SourceTree, SourceLines, Lookup, DestLines);
    Result.EntryOfNode.assign(static_cast<std::size_t>(SourceTree.NodeCount()), -1);
    for (TTreeNode Node = SourceTree.Root(); Node != NoNode; Node = NextInOrder(SourceTree, Node)) {
        if (std::optional<TNodeStatus> Status = Comparer.StatusOf(Node)) {
            Result.EntryOfNode[static_cast<std::size_t>(Node)] =
                static_cast<int>(Result.Entries.size());
            Result.Entries.push_back(std::move(*Status));
        }
    }
    return Result;
}

} // namespace Orvinder
