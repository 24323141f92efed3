// The in-memory tree, its table of children and the node image rule.
#include "Tree.h"

#include <algorithm>
#include <memory>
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

TTreeNode TTree::Append(TTreeNode Parent, std::string_view Text, int Data) {
    const TTreeNode Node = NodeCount();
    Nodes.emplace_back(Text, Data, Parent);
    Rows.push_back(Unlinked);
    Indexed = false;
    return Node;
}

TTreeNode TTree::AddRoot(std::string_view Text, int Data) {
    const TTreeNode Node = Append(NoNode, RootTexts.emplace_back(Text), Data);
    Rows[static_cast<std::size_t>(Node)] = RowAfter(LastRoot);
    if (LastRoot == NoNode) {
        FirstRoot = Node;
    } else {
        At(LastRoot).NextSibling = Node;
    }
    LastRoot = Node;
    return Node;
}

TTreeNode TTree::AddChild(TTreeNode Parent, std::string_view Text, int Data) {
    (void)At(Parent);
    const TTreeNode Node = Append(Parent, Text, Data);
    LinkChild(Node);
    return Node;
}

TTreeNode TTree::AddNodes(int Count) {
    const TTreeNode First = NodeCount();
    if (Count < 0) {
        throw std::out_of_range("No room for " + std::to_string(Count) + " tree nodes");
    }
    Nodes.resize(Nodes.size() + static_cast<std::size_t>(Count));
    Rows.resize(Nodes.size(), Unlinked);
    Indexed = false;
    return First;
}

void TTree::PlaceNode(TTreeNode Node, TTreeNode Parent, std::string_view Text, int Data) {
    (void)At(Parent);
    At(Node) = TNode(Text, Data, Parent);
}

void TTree::LinkChild(TTreeNode Node) {
    const TTreeNode Parent = At(Node).Parent;
    TNode& ParentNode = At(Parent);
    Rows[static_cast<std::size_t>(Node)] = RowAfter(ParentNode.LastChild);
    if (ParentNode.LastChild == NoNode) {
        ParentNode.FirstChild = Node;
    } else {
        At(ParentNode.LastChild).NextSibling = Node;
    }
    ParentNode.LastChild = Node;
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
    const std::size_t Count = Nodes.size();
    const std::size_t Slots = Count + 1;
    ChildStart.resize(Slots + 1);
    ChildTable.resize(Count);
    // Every link gave the child its row, so a parent's count is its last child's row
    // and one: the runs follow from the counts, and each child goes straight to its
    // place, with no walk of sibling links, which in a big tree waits for one node
    // after the other (a category of 50,000 records, say). The nodes are read once,
    // by the first pass: it keeps each slot's count where its start goes and each
    // node's parent in a list of its own, a seventh of the nodes' size, which the
    // last pass reads.
    const std::unique_ptr<TTreeNode[]> Parents(new TTreeNode[Count]);
    int Start = 0;
    for (std::size_t Slot = 0; Slot < Slots; ++Slot) {
        TTreeNode Last = LastRoot;
        if (Slot > 0) {
            const TNode& Node = Nodes[Slot - 1];
            Last = Node.LastChild;
            Parents[Slot - 1] = Node.Parent;
        }
        ChildStart[Slot] = Start;
        Start += RowAfter(Last);
    }
    ChildStart[Slots] = Start;
    // Placed nodes not yet linked have no row and are in no run.
    for (std::size_t Node = 0; Node < Count; ++Node) {
        if (const int Row = Rows[Node]; Row != Unlinked) {
            ChildTable[static_cast<std::size_t>(ChildStart[SlotOf(Parents[Node])] + Row)] =
                static_cast<TTreeNode>(Node);
        }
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
