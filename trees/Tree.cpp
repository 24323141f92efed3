// The in-memory tree, its table of children and the node image rule.
#include "Tree.h"

#include "platform/Parallel.h"
#include "platform/Platform.h"

#include <algorithm>
#include <stdexcept>

namespace Orvinder {

namespace {

// The child index of a smaller tree is made on one thread: it takes about a
// millisecond for 100,000 nodes.
constexpr std::size_t SmallestIndexPiece = 65536;

} // namespace

void TMemoryTree::ThrowNoNode(TTreeNode Node) {
    throw std::out_of_range("No tree node " + std::to_string(Node));
}

void TMemoryTree::BeginRebuild() {
    // The observer hears of a rebuild once, while the old nodes are still there;
    // a rebuild inside another is part of it.
    if (RebuildDepth++ == 0 && Observer != nullptr) {
        Observer->TreeAboutToBeRebuilt();
    }
    Nodes.clear();
    ExpandedList.clear();
    RootTexts.clear();
    Indexed = false;
    FirstRoot = LastRoot = SelectedNode = NoNode;
    ++GenerationNumber;
}

void TMemoryTree::EndRebuild() {
    if (RebuildDepth == 0) {
        return;
    }
    if (--RebuildDepth == 0 && Observer != nullptr) {
        Observer->TreeRebuilt();
    }
}

TTreeNode TMemoryTree::Append(TTreeNode Parent, std::string_view Text, int Data) {
    const TTreeNode Node = NodeCount();
    Nodes.emplace_back(Text, Data, Parent);
    Indexed = false;
    return Node;
}

TTreeNode TMemoryTree::AddRoot(std::string_view Text, int Data) {
    const TTreeNode Node = Append(NoNode, RootTexts.emplace_back(Text), Data);
    if (LastRoot == NoNode) {
        FirstRoot = Node;
    } else {
        At(LastRoot).NextSibling = Node;
    }
    LastRoot = Node;
    return Node;
}

TTreeNode TMemoryTree::AddChild(TTreeNode Parent, std::string_view Text, int Data) {
    (void)At(Parent);
    const TTreeNode Node = Append(Parent, Text, Data);
    LinkChild(Node);
    return Node;
}

TTreeNode TMemoryTree::AddNodes(int Count) {
    const TTreeNode First = NodeCount();
    if (Count < 0) {
        throw std::out_of_range("No room for " + std::to_string(Count) + " tree nodes");
    }
    Nodes.resize(Nodes.size() + static_cast<std::size_t>(Count));
    Indexed = false;
    return First;
}

void TMemoryTree::PlaceNode(TTreeNode Node, TTreeNode Parent, std::string_view Text, int Data) {
    (void)At(Parent);
    At(Node) = TNode(Text, Data, Parent);
}

void TMemoryTree::LinkChild(TTreeNode Node) {
    const TTreeNode Parent = At(Node).Parent;
    TNode& ParentNode = At(Parent);
    if (ParentNode.LastChild == NoNode) {
        ParentNode.FirstChild = Node;
    } else {
        At(ParentNode.LastChild).NextSibling = Node;
    }
    ParentNode.LastChild = Node;
}

void TMemoryTree::ReserveNodes(int Count) {
    if (Count <= 0 || static_cast<std::size_t>(Count) <= Nodes.capacity()) {
        return;
    }
    // With room to spare: a tree is built again after every copy into it, a little
    // bigger each time, and each time in the same memory, which is filled already.
    // The room is only claimed: pages left untouched cost nothing, and those a big
    // tree fills are filled in large pages.
    Nodes.reserve(static_cast<std::size_t>(Count) + static_cast<std::size_t>(Count) / 8);
    PreferLargePages(Nodes.data(), Nodes.capacity() * sizeof(TNode));
}

void TMemoryTree::SetExpanded(TTreeNode Node, bool Expanded) {
    TNode& Changed = At(Node);
    if (static_cast<bool>(Changed.Expanded) == Expanded) {
        return;
    }
    Changed.Expanded = Expanded ? 1 : 0;
    if (Expanded) {
        ExpandedList.push_back(Node);
    } else {
        ExpandedList.erase(std::find(ExpandedList.begin(), ExpandedList.end(), Node));
    }
    if (RebuildDepth == 0 && Observer != nullptr) {
        Observer->NodeExpandedChanged(Node);
    }
}

std::vector<TTreeNode> TMemoryTree::ExpandedNodes() const {
    std::vector<TTreeNode> Sorted = ExpandedList;
    std::sort(Sorted.begin(), Sorted.end());
    return Sorted;
}

void TMemoryTree::Select(TTreeNode Node) {
    if (Node != NoNode) {
        (void)At(Node);
    }
    SelectedNode = Node;
}

std::size_t TMemoryTree::SlotOf(TTreeNode Parent) const {
    return static_cast<std::size_t>(Parent + 1);
}

void TMemoryTree::IndexChildren() const {
    if (Indexed) {
        return;
    }
    const std::size_t Count = Nodes.size();
    ChildStart.resize(Count + 2);
    ChildTable.resize(Count);
    Rows.resize(Count);
    // Slot 0 holds the roots, slot N + 1 the children of node N, each parent's run
    // in the order of its sibling links. A big tree's slots are cut into pieces:
    // each piece counts the children of its slots, and then, from where the counts
    // of the pieces before it end, writes their runs; every child is written once,
    // by the piece of its parent's slot.
    const std::size_t Slots = Count + 1;
    const int Pieces = PiecesFor(Slots, SmallestIndexPiece);
    const auto FirstChildOf = [&](std::size_t Slot) {
        return Slot == 0 ? FirstRoot : Nodes[Slot - 1].FirstChild;
    };
    std::vector<std::size_t> PieceFirsts(static_cast<std::size_t>(Pieces) + 1, 0);
    if (Pieces > 1) {
        RunPieces(Pieces, [&](int Piece) {
            std::size_t Children = 0;
            for (std::size_t Slot = PieceStart(Slots, Piece, Pieces),
                             End = PieceStart(Slots, Piece + 1, Pieces);
                 Slot < End; ++Slot) {
                for (TTreeNode Child = FirstChildOf(Slot); Child != NoNode;
                     Child = Nodes[static_cast<std::size_t>(Child)].NextSibling) {
                    ++Children;
                }
            }
            PieceFirsts[static_cast<std::size_t>(Piece) + 1] = Children;
        });
        for (int Piece = 0; Piece < Pieces; ++Piece) {
            PieceFirsts[static_cast<std::size_t>(Piece) + 1] +=
                PieceFirsts[static_cast<std::size_t>(Piece)];
        }
    }
    std::vector<std::size_t> PieceEnds(static_cast<std::size_t>(Pieces), 0);
    RunPieces(Pieces, [&](int Piece) {
        std::size_t Filled = PieceFirsts[static_cast<std::size_t>(Piece)];
        for (std::size_t Slot = PieceStart(Slots, Piece, Pieces),
                         End = PieceStart(Slots, Piece + 1, Pieces);
             Slot < End; ++Slot) {
            ChildStart[Slot] = static_cast<int>(Filled);
            int Row = 0;
            for (TTreeNode Child = FirstChildOf(Slot); Child != NoNode;
                 Child = Nodes[static_cast<std::size_t>(Child)].NextSibling) {
                ChildTable[Filled++] = Child;
                Rows[static_cast<std::size_t>(Child)] = Row++;
            }
        }
        PieceEnds[static_cast<std::size_t>(Piece)] = Filled;
    });
    ChildStart[Count + 1] = static_cast<int>(PieceEnds.back());
    Indexed = true;
}

int TMemoryTree::ChildCount(TTreeNode Parent) const {
    if (Parent != NoNode) {
        (void)At(Parent);
    }
    IndexChildren();
    const std::size_t Slot = SlotOf(Parent);
    return ChildStart[Slot + 1] - ChildStart[Slot];
}

TTreeNode TMemoryTree::ChildAt(TTreeNode Parent, int Row) const {
    if (Row < 0 || Row >= ChildCount(Parent)) {
        throw std::out_of_range("No row " + std::to_string(Row) + " under tree node " +
                                std::to_string(Parent));
    }
    return ChildTable[static_cast<std::size_t>(ChildStart[SlotOf(Parent)] + Row)];
}

int TMemoryTree::Row(TTreeNode Node) const {
    (void)At(Node);
    IndexChildren();
    return Rows[static_cast<std::size_t>(Node)];
}

int NodeDepth(const TTree& Tree, TTreeNode Node) {
    int Depth = 0;
    for (TTreeNode Up = Tree.Parent(Node); Up != NoNode; Up = Tree.Parent(Up)) {
        ++Depth;
    }
    return Depth;
}

std::vector<TTreeNode> NodesInOrder(const TTree& Tree) {
    std::vector<TTreeNode> Order;
    std::vector<TTreeNode> Pending;
    for (TTreeNode Root = Tree.Root(); Root != NoNode; Root = Tree.NextSibling(Root)) {
        Pending.push_back(Root);
        while (!Pending.empty()) {
            const TTreeNode Node = Pending.back();
            Pending.pop_back();
            Order.push_back(Node);
            std::vector<TTreeNode> Children;
            for (TTreeNode Child = Tree.FirstChild(Node); Child != NoNode;
                 Child = Tree.NextSibling(Child)) {
                Children.push_back(Child);
            }
            Pending.insert(Pending.end(), Children.rbegin(), Children.rend());
        }
    }
    return Order;
}

int TreeImageIndex(bool HasChildren, bool Expanded) {
    if (HasChildren && Expanded) {
        return 1;
    }
    return HasChildren ? 0 : 2;
}

} // namespace Orvinder
