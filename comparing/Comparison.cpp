// Comparing a source tree with a destination tree: the counterpart of each copyable node and its
// lines.
#include "Comparison.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <span>

namespace Orvinder {

namespace {

// Piece number Piece of Pieces about equal pieces of All, in order.
std::span<const TTreeNode> PieceOf(const std::vector<TTreeNode>& All, int Piece, int Pieces) {
    const std::size_t Begin =
        All.size() * static_cast<std::size_t>(Piece) / static_cast<std::size_t>(Pieces);
    const std::size_t End =
        All.size() * static_cast<std::size_t>(Piece + 1) / static_cast<std::size_t>(Pieces);
    return std::span(All).subspan(Begin, End - Begin);
}

// The lines of a list from one on, one after the other, read a run of lines that
// lie together at a time.
class TLineWalk {
public:
    TLineWalk(const TObjectList& Lines, int First) : Lines(Lines), Next(First) {}

    // The next line, or nullptr after the last.
    const TGedLine* Take() {
        if (Run.empty()) {
            if (Next >= Lines.Count()) {
                return nullptr;
            }
            Run = Lines.LinesFrom(Next);
            Next += static_cast<int>(Run.size());
        }
        const TGedLine* const Line = Run.data();
        Run = Run.subspan(1);
        return Line;
    }

private:
    const TObjectList& Lines;
    int Next;
    std::span<const TGedLine> Run;
};

// Whether the lines a copy of the Kind takes from Source at SourceHead equal those
// a replace removes from Dest at DestHead. Both ends are found while comparing, so
// the cost is at most the shorter of the two runs of lines.
bool SameLines(const TObjectList& Source, int SourceHead, const TObjectList& Dest, int DestHead,
               TCopyKind Kind) {
    TLineWalk SourceLines(Source, SourceHead);
    TLineWalk DestLines(Dest, DestHead);
    if (!SourceLines.Take()->SameParts(*DestLines.Take())) {
        return false;
    }
    for (;;) {
        const TGedLine* const SourceLine = SourceLines.Take();
        const TGedLine* const DestLine = DestLines.Take();
        const bool SourceGoesOn = SourceLine != nullptr && CopyTakes(*SourceLine, Kind);
        const bool DestGoesOn = DestLine != nullptr && ReplaceRemoves(*DestLine, Kind);
        if (!SourceGoesOn || !DestGoesOn) {
            return SourceGoesOn == DestGoesOn;
        }
        if (!SourceLine->SameParts(*DestLine)) {
            return false;
        }
    }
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
    }
    return {};
}

std::optional<TCompareStatus> StatusOfWord(std::string_view Word) {
    for (const TCompareStatus Status : {TCompareStatus::New, TCompareStatus::Same,
                                        TCompareStatus::Differs, TCompareStatus::NoOwner}) {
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
    case TCopyKind::None:
        break;
    }
    return {};
}

std::string StatusTip(const TNodeStatus& Status, std::string_view Destination) {
    const std::string Dest(Destination);
    switch (Status.Status) {
    case TCompareStatus::New:
        // The one new node that the copy cannot bring: it only ever replaces the
        // chart script of the same tag.
        return Status.Kind == TCopyKind::ChartScript
                   ? "Not in " + Dest +
                         "\n\"Copy >>\" cannot add it: it only replaces the script of its tag"
                   : "Not in " + Dest;
    case TCompareStatus::Same:
        return "Same as in " + Dest;
    case TCompareStatus::Differs:
        return "Differs from " + Dest;
    case TCompareStatus::NoOwner:
        return Dest + " has no " + Status.Owner;
    }
    return {};
}

TNodeComparer::TNodeComparer(const TTree& SourceTree, const TObjectList& SourceLines,
                             TDestLookup& Dest, const TObjectList& DestLines)
    : SourceTree(SourceTree), SourceLines(SourceLines), Dest(Dest), DestLines(DestLines) {}

std::optional<TNodeStatus> TNodeComparer::StatusOf(TTreeNode SourceNode) {
    if (SourceNode == NoNode) {
        return std::nullopt;
    }
    return StatusOf(SourceNode, NodeDepth(SourceTree, SourceNode));
}

std::optional<TNodeStatus> TNodeComparer::StatusOf(TTreeNode SourceNode, int Depth) {
    // Root, categories, elements, item categories, items: the builder's depths.
    // Only elements and items are copies of their own; categories carry line 0.
    if (Depth != 2 && Depth != 4) {
        return std::nullopt;
    }
    const int Head = SourceTree.Data(SourceNode);
    const TGedLine& Line = SourceLines[Head];
    const TCopyKind Kind = CopyKindOf(Line.Tag());
    if (Kind == TCopyKind::None) {
        // A chart node: its header line is never copied.
        return std::nullopt;
    }
    if (!Judged) {
        // Zero bytes straight from the system: only the pages of lines judged are
        // ever touched, which matters when several comparers share out a big tree.
        Judged.reset(static_cast<unsigned char*>(
            std::calloc(static_cast<std::size_t>(SourceLines.Count()), 1)));
        if (!Judged) {
            throw std::bad_alloc();
        }
    }
    unsigned char& Known = Judged[static_cast<std::size_t>(Head)];
    if (Known == NotJudged) {
        Known = static_cast<unsigned char>(static_cast<int>(Judge(Head, Kind)) + 1);
    }
    return TNodeStatus{SourceNode, Kind, static_cast<TCompareStatus>(Known - 1),
                       IsElementKind(Kind) ? std::string() : std::string(Line.Owner())};
}

TCompareStatus TNodeComparer::Judge(int Head, TCopyKind Kind) {
    const TGedLine& Line = SourceLines[Head];
    TTreeNode Counterpart = NoNode;
    if (IsElementKind(Kind)) {
        Counterpart = FindDestElementOf(Dest, Line);
    } else {
        const TItemPlace Place = FindFittingDestItem(Dest, Line);
        if (Place.Owner == NoNode) {
            return TCompareStatus::NoOwner;
        }
        Counterpart = Place.Existing;
    }
    if (Counterpart == NoNode) {
        return TCompareStatus::New;
    }
    return SameLines(SourceLines, Head, DestLines, Dest.Tree().Data(Counterpart), Kind)
               ? TCompareStatus::Same
               : TCompareStatus::Differs;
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
    const TTreeNode Root = SourceTree.Root();
    if (Root == NoNode) {
        return Result;
    }
    // The elements in tree order; each piece of them, with their items, is judged
    // on a thread of its own, and the pieces' statuses are joined in that order.
    std::vector<TTreeNode> Elements;
    for (TTreeNode Category = SourceTree.FirstChild(Root); Category != NoNode;
         Category = SourceTree.NextSibling(Category)) {
        for (TTreeNode Element = SourceTree.FirstChild(Category); Element != NoNode;
             Element = SourceTree.NextSibling(Element)) {
            Elements.push_back(Element);
        }
    }
    const TDestLookup Lookup(DestTree);
    const int Pieces = 1;
    std::vector<std::vector<TNodeStatus>> Found(static_cast<std::size_t>(Pieces));
    for (int Piece = 0; Piece < Pieces; ++Piece) {
        // The lookup remembers what it last found, and the comparer what it has
        // judged: each piece has its own.
        TDestLookup PieceLookup(Lookup);
        TNodeComparer Comparer(SourceTree, SourceLines, PieceLookup, DestLines);
        // Filled here and moved into Found at the end: the vectors of Found lie
        // side by side, and a thread writing to one would slow those writing to
        // its neighbours.
        std::vector<TNodeStatus> Statuses;
        const auto Add = [&](TTreeNode Node, int Depth) {
            if (std::optional<TNodeStatus> Status = Comparer.StatusOf(Node, Depth)) {
                Statuses.push_back(std::move(*Status));
            }
        };
        const std::span<const TTreeNode> Mine = PieceOf(Elements, Piece, Pieces);
        for (const TTreeNode Element : Mine) {
            Add(Element, 2);
            for (TTreeNode ItemCategory = SourceTree.FirstChild(Element); ItemCategory != NoNode;
                 ItemCategory = SourceTree.NextSibling(ItemCategory)) {
                for (TTreeNode Item = SourceTree.FirstChild(ItemCategory); Item != NoNode;
                     Item = SourceTree.NextSibling(Item)) {
                    Add(Item, 4);
                }
            }
        }
        Found[static_cast<std::size_t>(Piece)] = std::move(Statuses);
    }

    std::vector<std::size_t> FirstEntry(Found.size() + 1, 0);
    TTreeNode LastNode = NoNode;
    for (std::size_t Piece = 0; Piece < Found.size(); ++Piece) {
        FirstEntry[Piece + 1] = FirstEntry[Piece] + Found[Piece].size();
        for (const TNodeStatus& Status : Found[Piece]) {
            LastNode = std::max(LastNode, Status.Node);
        }
    }
    Result.Entries.resize(FirstEntry.back());
    Result.EntryOfNode.assign(static_cast<std::size_t>(LastNode + 1), -1);
    for (int Piece = 0; Piece < Pieces; ++Piece) {
        std::size_t Entry = FirstEntry[static_cast<std::size_t>(Piece)];
        for (TNodeStatus& Status : Found[static_cast<std::size_t>(Piece)]) {
            Result.EntryOfNode[static_cast<std::size_t>(Status.Node)] = static_cast<int>(Entry);
            Result.Entries[Entry++] = std::move(Status);
        }
    }
    return Result;
}

} // namespace Orvinder
