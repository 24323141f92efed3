// TTree: a definition tree in memory, its observer, and the walks over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// A node handle of a tree; valid until the tree is next cleared.
using TTreeNode = int;
inline constexpr TTreeNode NoNode = -1;

// What a node of a definition tree stands for: the database (the root), a
// category of elements ("Groups", "Records", "Charts"), an element, a category of
// items under an element ("Pictures", "Plan Pictures", "Reports", "Tables"), or
// an item. Whoever adds a node says which it is; the tree only keeps it.
enum class TNodeKind : std::uint8_t { Root, Category, Element, ItemCategory, Item };

// What a view of a TTree is told, so that it shows the tree only when it is
// whole. It never changes the tree from these calls.
class TTreeObserver {
public:
    virtual ~TTreeObserver() = default;
    // A rebuild starts: the tree is still whole, as it was before.
    virtual void TreeAboutToBeRebuilt() = 0;
    // The rebuild is complete: every node is new.
    virtual void TreeRebuilt() = 0;
    // Outside a rebuild, the node was expanded or collapsed.
    virtual void NodeExpandedChanged(TTreeNode Node) = 0;
};

// The tree held in memory, used by the core, the command line and the tests; the
// window shows it through an item model. Generation changes at every rebuild, so a
// view can tell that it was rebuilt. Beside the walk by parent, first child and
// next sibling it answers what an item model asks: the row of a node among its
// siblings and the child at a row, from a table made once after each change of
// the nodes.
class TTree {
public:
    TTree() = default;
    // The observer and the views of node texts belong to this tree alone.
    TTree(const TTree&) = delete;
    TTree& operator=(const TTree&) = delete;

    // Removes every node and starts a build. Until EndRebuild the tree is half
    // built, and whoever shows it waits for EndRebuild. A tree is never edited
    // node by node after a build: a change of the line list rebuilds it whole.
    void BeginRebuild();
    // The build is complete.
    void EndRebuild();
    // Removes every node: a rebuild with no nodes.
    void Clear() {
        BeginRebuild();
        EndRebuild();
    }
    // A root keeps a copy of its text and is of the kind Root. A child keeps a view
    // of its text: the caller keeps Text as it is until the tree is next rebuilt (a
    // line's own text, which lives as long as the contents of its line list, or a
    // static category name). A child is its parent's last child so far. Either
    // throws std::length_error rather than make a node that no handle can name.
    TTreeNode AddRoot(std::string_view Text, int Data);
    TTreeNode AddChild(TTreeNode Parent, TNodeKind Kind, std::string_view Text, int Data);
    // A hint during a build: it will add about this many nodes, so room for them is
    // made once rather than again and again as the tree grows.
    void ReserveNodes(int Count);
    // Expands or collapses the node itself, never its descendants.
    void SetExpanded(TTreeNode Node, bool Expanded);
    void Expand(TTreeNode Node) { SetExpanded(Node, true); }

    // The first root, or NoNode when the tree is empty. Defined here, so that a walk
    // of hundreds of thousands of nodes calls nothing per node.
    TTreeNode Root() const { return FirstRoot; }
    TTreeNode Parent(TTreeNode Node) const { return At(Node).Parent; }
    TTreeNode FirstChild(TTreeNode Node) const { return At(Node).FirstChild; }
    TTreeNode NextSibling(TTreeNode Node) const { return At(Node).NextSibling; }
    bool HasChildren(TTreeNode Node) const { return At(Node).FirstChild != NoNode; }
    bool IsExpanded(TTreeNode Node) const { return At(Node).Expanded != 0; }
    std::string_view Text(TTreeNode Node) const { return At(Node).Text(); }
    int Data(TTreeNode Node) const { return At(Node).Data; }
    TNodeKind Kind(TTreeNode Node) const { return static_cast<TNodeKind>(At(Node).Kind); }

    TTreeNode Selected() const { return SelectedNode; }
    void Select(TTreeNode Node);

    int NodeCount() const { return static_cast<int>(Nodes.size()); }
    // The expanded nodes in the order of their handles: what a view that shows
    // the tree anew expands, without a look at every node.
    std::vector<TTreeNode> ExpandedNodes() const;
    unsigned Generation() const { return GenerationNumber; }

    // The children by row, from a table made at the first question after a change
    // (see TTree), and the row of a node among its siblings, kept as nodes are
    // added. Out of range throws std::out_of_range. Defined here, as the walks
    // above are: a view asks for them for every row it lays out.
    int ChildCount(TTreeNode Parent) const {
        if (Parent != NoNode) {
            (void)At(Parent);
        }
        IndexChildren();
        const std::size_t Slot = SlotOf(Parent);
        return ChildStart[Slot + 1] - ChildStart[Slot];
    }
    TTreeNode ChildAt(TTreeNode Parent, int Row) const {
        if (Row < 0 || Row >= ChildCount(Parent)) [[unlikely]] {
            ThrowNoRow(Parent, Row);
        }
        return ChildTable[static_cast<std::size_t>(ChildStart[SlotOf(Parent)] + Row)];
    }
    int Row(TTreeNode Node) const {
        (void)At(Node);
        return Rows[static_cast<std::size_t>(Node)];
    }

    // One observer at a time, or none; it must outlive its registration.
    void SetObserver(TTreeObserver* NewObserver) { Observer = NewObserver; }

private:
    // 32 bytes: a big tree has hundreds of thousands of nodes, written once in a
    // build and read by every walk. The text's length, the kind and the expanded
    // flag share a word, so a text is kept to its first 256 MiB less one byte (no
    // line is as long, and a root's text is a folder's name).
    struct TNode {
        static constexpr std::size_t LongestText = (std::size_t(1) << 28) - 1;
        TNode(std::string_view Text, TNodeKind Kind, int Data, TTreeNode Parent)
            : TextData(Text.data()),
              TextLength(static_cast<std::uint32_t>(std::min(Text.size(), LongestText))),
              Kind(static_cast<std::uint32_t>(Kind)), Expanded(0), Data(Data), Parent(Parent),
              FirstChild(NoNode), LastChild(NoNode), NextSibling(NoNode) {}
        std::string_view Text() const { return {TextData, TextLength}; }

        const char* TextData;
        std::uint32_t TextLength : 28;
        std::uint32_t Kind : 3;
        std::uint32_t Expanded : 1;
        int Data;
        TTreeNode Parent;
        TTreeNode FirstChild;
        TTreeNode LastChild;
        TTreeNode NextSibling;
    };
    static_assert(sizeof(TNode) == 32);

    const TNode& At(TTreeNode Node) const {
        if (static_cast<std::size_t>(Node) >= Nodes.size()) [[unlikely]] {
            ThrowNoNode(Node);
        }
        return Nodes[static_cast<std::size_t>(Node)];
    }
    TNode& At(TTreeNode Node) {
        return const_cast<TNode&>(static_cast<const TTree&>(*this).At(Node));
    }
    [[noreturn]] static void ThrowNoNode(TTreeNode Node);
    [[noreturn]] static void ThrowNoRow(TTreeNode Parent, int Row);
    // A new node, linked as the last child of Parent (NoNode: the last root).
    TTreeNode Append(TTreeNode Parent, TNodeKind Kind, std::string_view Text, int Data);
    // The place of Parent's children (NoNode: the roots) in ChildTable.
    static std::size_t SlotOf(TTreeNode Parent) { return static_cast<std::size_t>(Parent + 1); }
    // Makes the child table, unless it is made already.
    void IndexChildren() const {
        if (!Indexed) [[unlikely]] {
            MakeChildTable();
        }
    }
    void MakeChildTable() const;
    // The row of a child linked after Last (NoNode: the first child).
    int RowAfter(TTreeNode Last) const {
        return Last == NoNode ? 0 : Rows[static_cast<std::size_t>(Last)] + 1;
    }

    std::vector<TNode> Nodes;
    // The nodes expanded now, in the order they were expanded.
    std::vector<TTreeNode> ExpandedList;
    // The texts of the roots; a deque, so adding one never moves another.
    std::deque<std::string> RootTexts;
    TTreeNode FirstRoot = NoNode;
    TTreeNode LastRoot = NoNode;
    TTreeNode SelectedNode = NoNode;
    unsigned GenerationNumber = 0;
    int RebuildDepth = 0;
    TTreeObserver* Observer = nullptr;

    // Kept as nodes are added: each node's row among its siblings. A parent's last
    // child's row and one is its count.
    std::vector<int> Rows;
    // Every node's children in one table, each parent's in a run: the run of the
    // parent at slot S starts at ChildStart[S] and ends at ChildStart[S + 1]. Made
    // from the rows at the first question after nodes were added.
    mutable std::vector<TTreeNode> ChildTable;
    mutable std::vector<int> ChildStart;
    mutable bool Indexed = false;
};

// Rebuilds Tree for as long as it lives: BeginRebuild when made, EndRebuild when
// gone, also when the build stops with an error, so no view waits for ever.
class TTreeRebuild {
public:
    explicit TTreeRebuild(TTree& Tree) : Tree(Tree) { Tree.BeginRebuild(); }
    ~TTreeRebuild() { Tree.EndRebuild(); }
    TTreeRebuild(const TTreeRebuild&) = delete;
    TTreeRebuild& operator=(const TTreeRebuild&) = delete;

private:
    TTree& Tree;
};

// How many parents the node has: 0 for a root.
int NodeDepth(const TTree& Tree, TTreeNode Node);

// The node after Node in tree order (depth first, children in order, one root
// after the other), or NoNode after the last.
TTreeNode NextInOrder(const TTree& Tree, TTreeNode Node);

// Every node in tree order, from the first root.
std::vector<TTreeNode> NodesInOrder(const TTree& Tree);

// The image of a node: 1 (open book) with children and expanded, 0 (closed book)
// with children, else 2 (page).
int TreeImageIndex(bool HasChildren, bool Expanded);

} // namespace Orvinder
