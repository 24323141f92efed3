// The in-memory tree and the node image rule.
#include "Tree.h"

#include <stdexcept>

namespace Orvinder {

const TMemoryTree::TNode& TMemoryTree::At(TTreeNode Node) const {
    if (Node < 0 || Node >= NodeCount()) {
        throw std::out_of_range("No tree node " + std::to_string(Node));
    }
    return Nodes[static_cast<std::size_t>(Node)];
}

TMemoryTree::TNode& TMemoryTree::At(TTreeNode Node) {
    return const_cast<TNode&>(static_cast<const TMemoryTree&>(*this).At(Node));
}

void TMemoryTree::Clear() {
    Nodes.clear();
    FirstRoot = LastRoot = SelectedNode = NoNode;
    ++GenerationNumber;
}

TTreeNode TMemoryTree::Append(TTreeNode Parent, std::string_view Text, int Data) {
    const TTreeNode Node = NodeCount();
    Nodes.push_back(TNode{std::string(Text), Data, Parent});
    return Node;
}

TTreeNode TMemoryTree::AddRoot(std::string_view Text, int Data) {
    const TTreeNode Node = Append(NoNode, Text, Data);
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
    TNode& ParentNode = At(Parent);
    if (ParentNode.LastChild == NoNode) {
        ParentNode.FirstChild = Node;
    } else {
        At(ParentNode.LastChild).NextSibling = Node;
    }
    ParentNode.LastChild = Node;
    return Node;
}

void TMemoryTree::SetExpanded(TTreeNode Node, bool Expanded) {
    At(Node).Expanded = Expanded;
}

TTreeNode TMemoryTree::Root() const {
    return FirstRoot;
}
TTreeNode TMemoryTree::Parent(TTreeNode Node) const {
    return At(Node).Parent;
}
TTreeNode TMemoryTree::FirstChild(TTreeNode Node) const {
    return At(Node).FirstChild;
}
TTreeNode TMemoryTree::NextSibling(TTreeNode Node) const {
    return At(Node).NextSibling;
}
bool TMemoryTree::HasChildren(TTreeNode Node) const {
    return At(Node).FirstChild != NoNode;
}
bool TMemoryTree::IsExpanded(TTreeNode Node) const {
    return At(Node).Expanded;
}
std::string_view TMemoryTree::Text(TTreeNode Node) const {
    return At(Node).Text;
}
int TMemoryTree::Data(TTreeNode Node) const {
    return At(Node).Data;
}

void TMemoryTree::Select(TTreeNode Node) {
    if (Node != NoNode) {
        (void)At(Node);
    }
    SelectedNode = Node;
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
