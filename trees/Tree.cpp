// The in-memory tree, its table of children and the node image rule.
#include "Tree.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace Orvinder {

void TTree::ThrowNoNode(TTreeNode Node) {
    throw std::out_of_range("No tree node " + std::to_string(Node));
}

void TTree::BeginRebuild() {
    // The observer hears of a rebuild once, while the old nodes are still there;
    // a rebuild inside another is part of it.
    if (RebuildDepth++ == 0 && Observer != nullptr) {
        Observer->TreeAboutToBeRebuilt();
    }
    Nodes.clear();
    Rows.clear();
    ExpandedList.clear();
    RootTexts.clear();
    Indexed = false;
    FirstRoot = LastRoot = SelectedNode = NoNode;
    ++GenerationNumber;
}

void TTree::EndRebuild() {
    if (RebuildDepth == 0) {
        return;
    }
    if (--RebuildDepth == 0 && Observer != nullptr) {
        Observer->TreeRebuilt();
    }
}

TTreeNode TTree::Append(TTreeNode Parent, TNodeKind Kind, std::string_view Text, int Data) {
    // Many records of one name, each listing the same many reports, could ask for
    // more nodes than a handle tells apart.
    if (Nodes.size() >= static_cast<std::size_t>(INT_MAX)) [[unlikely]] {
        throw std::length_error("A tree of more than 2147483647 nodes");
    }
    const TTreeNode Node = NodeCount();
    const TTreeNode Last = Parent == NoNode ? LastRoot : At(Parent).LastChild;
    Nodes.emplace_back(Text, Kind, Data, Parent);
    // A node comes with its row or not at all.
    try {
        Rows.push_back(RowAfter(Last));
    } catch (...) {
        Nodes.pop_back();
        throw;
    }
    if (Last == NoNode) {
        (Parent == NoNode ? FirstRoot : At(Parent).FirstChild) = Node;
    } else {
        At(Last).NextSibling = Node;
    }
    (Parent == NoNode ? LastRoot : At(Parent).LastChild) = Node;
    Indexed = false;
    return Node;
}

TTreeNode TTree::AddRoot(std::string_view Text, int Data) {
    return Append(NoNode, TNodeKind::Root, RootTexts.emplace_back(Text), Data);
}

TTreeNode TTree::AddChild(TTreeNode Parent, TNodeKind Kind, std::string_view Text, int Data) {
    (void)At(Parent);
    return Append(Parent, Kind, Text, Data);
}

void TTree::ReserveNodes(int Count) {
    if (Count <= 0 || static_cast<std::size_t>(Count) <= Nodes.capacity()) {
        return;
    }
    // With room to spare: a tree is built again after every copy into it, a little
    // bigger each time, and each time in the same memory, which is filled already.
    // The room is only claimed: pages left untouched cost nothing.
    Nodes.reserve(static_cast<std::size_t>(Count) + static_cast<std::size_t>(Count) / 8);
    // The rows grow with the nodes: with room made alike, they are not copied as
    // they grow, with the old and the new both held for a moment.
    Rows.reserve(Nodes.capacity());
}

void TTree::SetExpanded(TTreeNode Node, bool Expanded) {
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

std::vector<TTreeNode> TTree::ExpandedNodes() const {
    std::vector<TTreeNode> Sorted = ExpandedList;
    std::sort(Sorted.begin(), Sorted.end());
    return Sorted;
}

void TTree::Select(TTreeNode Node) {
    if (Node != NoNode) {
        (void)At(Node);
    }
    SelectedNode = Node;
}

void TTree::MakeChildTable() const {
    // Every node was given its row when it was added, so a parent's count is its
    // last child's row and one: the runs follow from the counts, and each child
    // goes straight to its place, with no walk of sibling links.
    const std::size_t Count = Nodes.size();
    ChildStart.resize(Count + 2);
    int Start = 0;
    for (std::size_t Slot = 0; Slot <= Count; ++Slot) {
        ChildStart[Slot] = Start;
        Start += RowAfter(Slot == 0 ? LastRoot : Nodes[Slot - 1].LastChild);
    }
    ChildStart[Count + 1] = Start;
    ChildTable.resize(Count);
    for (std::size_t Node = 0; Node < Count; ++Node) {
        const int First = ChildStart[SlotOf(Nodes[Node].Parent)];
        ChildTable[static_cast<std::size_t>(First + Rows[Node])] = static_cast<TTreeNode>(Node);
    }
    Indexed = true;
}

void TTree::ThrowNoRow(TTreeNode Parent, int Row) {
    throw std::out_of_range("No row " + std::to_string(Row) + " under tree node " +
                            std::to_string(Parent));
}

int NodeDepth(const TTree& Tree, TTreeNode Node) {
    int Depth = 0;
    for (TTreeNode Up = Tree.Parent(Node); Up != NoNode; Up = Tree.Parent(Up)) {
        ++Depth;
    }
    return Depth;
}

TTreeNode NextInOrder(const TTree& Tree, TTreeNode Node) {
    if (const TTreeNode Child = Tree.FirstChild(Node); Child != NoNode) {
        return Child;
    }
    // Up to the nearest node, this one or above it, that has a next sibling.
    while (Node != NoNode && Tree.NextSibling(Node) == NoNode) {
        Node = Tree.Parent(Node);
    }
    return Node == NoNode ? NoNode : Tree.NextSibling(Node);
}

std::vector<TTreeNode> NodesInOrder(const TTree& Tree) {
    std::vector<TTreeNode> Order;
    Order.reserve(static_cast<std::size_t>(Tree.NodeCount()));
    for (TTreeNode Node = Tree.Root(); Node != NoNode; Node = NextInOrder(Tree, Node)) {
        Order.push_back(Node);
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
