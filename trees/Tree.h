// TTree: the small tree interface the builder writes to and the lookups read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// A node handle of a tree; valid until the tree is next cleared.
using TTreeNode = int;
inline constexpr TTreeNode NoNode = -1;

// What the core needs of a tree view: nodes with a text and an integer data value,
// children in order, an expanded flag, and a selection. It is never edited node by
// node after a build; a change of the line list clears and rebuilds it.
class TTree {
public:
    virtual ~TTree() = default;

    virtual void Clear() = 0;
    virtual TTreeNode AddRoot(std::string_view Text, int Data) = 0;
    virtual TTreeNode AddChild(TTreeNode Parent, std::string_view Text, int Data) = 0;
    // Expands or collapses the node itself, never its descendants.
    virtual void SetExpanded(TTreeNode Node, bool Expanded) = 0;

    // The first root, or NoNode when the tree is empty.
    virtual TTreeNode Root() const = 0;
    virtual TTreeNode Parent(TTreeNode Node) const = 0;
    virtual TTreeNode FirstChild(TTreeNode Node) const = 0;
    virtual TTreeNode NextSibling(TTreeNode Node) const = 0;
    virtual bool HasChildren(TTreeNode Node) const = 0;
    virtual bool IsExpanded(TTreeNode Node) const = 0;
    virtual std::string_view Text(TTreeNode Node) const = 0;
    virtual int Data(TTreeNode Node) const = 0;

    virtual TTreeNode Selected() const = 0;
    virtual void Select(TTreeNode Node) = 0;

    void Expand(TTreeNode Node) { SetExpanded(Node, true); }
};

// The tree held in memory, used by the core, the command line and the tests; the
// window shows a copy of it. Generation changes at every Clear, so a view can tell
// that its copy is out of date.
class TMemoryTree final : public TTree {
public:
    void Clear() override;
    TTreeNode AddRoot(std::string_view Text, int Data) override;
    TTreeNode AddChild(TTreeNode Parent, std::string_view Text, int Data) override;
    void SetExpanded(TTreeNode Node, bool Expanded) override;

    TTreeNode Root() const override;
    TTreeNode Parent(TTreeNode Node) const override;
    TTreeNode FirstChild(TTreeNode Node) const override;
    TTreeNode NextSibling(TTreeNode Node) const override;
    bool HasChildren(TTreeNode Node) const override;
    bool IsExpanded(TTreeNode Node) const override;
    std::string_view Text(TTreeNode Node) const override;
    int Data(TTreeNode Node) const override;

    TTreeNode Selected() const override { return SelectedNode; }
    void Select(TTreeNode Node) override;

    int NodeCount() const { return static_cast<int>(Nodes.size()); }
    unsigned Generation() const { return GenerationNumber; }

private:
    struct TNode {
        std::string Text;
        int Data;
        TTreeNode Parent;
        TTreeNode FirstChild = NoNode;
        TTreeNode LastChild = NoNode;
        TTreeNode NextSibling = NoNode;
        bool Expanded = false;
    };

    const TNode& At(TTreeNode Node) const;
    TNode& At(TTreeNode Node);
    TTreeNode Append(TTreeNode Parent, std::string_view Text, int Data);

    std::vector<TNode> Nodes;
    TTreeNode FirstRoot = NoNode;
    TTreeNode LastRoot = NoNode;
    TTreeNode SelectedNode = NoNode;
    unsigned GenerationNumber = 0;
};

// How many parents the node has: 0 for a root.
int NodeDepth(const TTree& Tree, TTreeNode Node);

// Every node in tree order (depth first, children in order), from the root.
std::vector<TTreeNode> NodesInOrder(const TTree& Tree);

// The image of a node: 1 (open book) with children and expanded, 0 (closed book)
// with children, else 2 (page).
int TreeImageIndex(bool HasChildren, bool Expanded);

} // namespace Orvinder
