// TTree: a definition tree in memory, its observer, and the walks over it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvinder {

// A node handle of a tree; valid until the tree is next cleared.
using TTreeNode = int;
inline constexpr TTreeNode NoNode = -1;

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
// view can tell that it was rebuilt. Beside the tree walk of TTree it answers what
// an item model asks: the row of a node among its siblings and the child at a row,
// from a table made once after each change of the nodes.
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
    // A root keeps a copy of its text. A child keeps a view of it: the caller keeps
    // Text as it is until the tree is next rebuilt (a line's own text, which lives
    // as long as the contents of its line list, or a static category name).
    TTreeNode AddRoot(std::string_view Text, int Data);
    TTreeNode AddChild(TTreeNode Parent, std::string_view Text, int Data);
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

    TTreeNode Selected() const { return SelectedNode; }
    void Select(TTreeNode Node);

    // A build shared among threads. AddNodes makes Count nodes at once after the last,
    // leaving them blank, and returns the first one's handle; each of them must then be
    // placed once, and the tree is read only when every node is placed and linked (the
    // table of children, above all, is not made again after a link). PlaceNode gives a
    // node its text (kept as AddChild keeps it), data and parent, and no children;
    // LinkChild makes a placed node its parent's last child, so the parent is placed
    // before it. Both may be called from several threads at once for different nodes,
    // as long as no two threads place or link children of one parent, or place that
    // parent, at the same time. Children linked in the order of their handles make the
    // tree AddChild would make, adding them in that order.
    TTreeNode AddNodes(int Count);
    void PlaceNode(TTreeNode Node, TTreeNode Parent, std::string_view Text, int Data);
    void LinkChild(TTreeNode Node);

    int NodeCount() const { return static_cast<int>(Nodes.size()); }
    // The expanded nodes in the order of their handles: what a view that shows
    // the tree anew expands, without a look at every node.
    std::vector<TTreeNode> ExpandedNodes() const;
    unsigned Generation() const { return GenerationNumber; }

    // The children by row, from a table made at the first question after a change
    // (see TTree), and the row of a node among its siblings, kept as nodes are
    // linked (-1 for a node placed but not linked yet). Out of range throws
    // std::out_of_range. Threads may ask at the same time once the table is made:
    // ask once before they start. Defined here, as the walks above are: a view
    // asks for them for every row it lays out.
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
    // build and read by every walk. The text's length and the expanded flag share
    // a word, so a text is kept to its first 2 GiB less one byte (no line is as long).
    // A node made blank holds nothing until it is placed (see TBlankAllocator).
    struct TNode {
        static constexpr std::size_t LongestText = (std::size_t(1) << 31) - 1;
        TNode() = default;
        TNode(std::string_view Text, int Data, TTreeNode Parent)
            : TextData(Text.data()),
              TextLength(static_cast<std::uint32_t>(std::min(Text.size(), LongestText))),
              Expanded(0), Data(Data), Parent(Parent), FirstChild(NoNode), LastChild(NoNode),
              NextSibling(NoNode) {}
        std::string_view Text() const { return {TextData, TextLength}; }

        const char* TextData;
        std::uint32_t TextLength : 31;
        std::uint32_t Expanded : 1;
        int Data;
        TTreeNode Parent;
        TTreeNode FirstChild;
        TTreeNode LastChild;
        TTreeNode NextSibling;
    };
    static_assert(sizeof(TNode) == 32);
    static_assert(std::is_trivially_default_constructible_v<TNode>);

    // Makes the nodes of AddNodes without writing them: each is written once, by
    // the thread that places it, and a big tree's memory is not first filled by
    // one thread alone.
    template <typename T>
    struct TBlankAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = TBlankAllocator<U>;
        };
        TBlankAllocator() = default;
        template <typename U>
        TBlankAllocator(const TBlankAllocator<U>&) noexcept {}
        template <typename U>
        void construct(U* Place) noexcept {
            ::new (static_cast<void*>(Place)) U;
        }
        template <typename U, typename... TArguments>
        void construct(U* Place, TArguments&&... Arguments) {
            ::new (static_cast<void*>(Place)) U(std::forward<TArguments>(Arguments)...);
        }
    };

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
    TTreeNode Append(TTreeNode Parent, std::string_view Text, int Data);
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

    std::vector<TNode, TBlankAllocator<TNode>> Nodes;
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

    // Kept as nodes are linked: each node's row among its siblings (Unlinked
    // before it is linked). A parent's last child's row and one is its count.
    static constexpr int Unlinked = -1;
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

// Every node in tree order (depth first, children in order), from the root.
std::vector<TTreeNode> NodesInOrder(const TTree& Tree);

// The image of a node: 1 (open book) with children and expanded, 0 (closed book)
// with children, else 2 (page).
int TreeImageIndex(bool HasChildren, bool Expanded);

} // namespace Orvinder
