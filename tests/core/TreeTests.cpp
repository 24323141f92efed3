// The in-memory tree: rows and children for an item model, node texts, and what its observer hears.
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "support/TreeText.h"
#include "trees/NodePath.h"
#include "trees/TreeBuilder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

using Strings = std::vector<std::string>;
using Testing::TreeLines;

// The children of Parent (the roots for NoNode) by the tree walk.
std::vector<TTreeNode> WalkedChildren(const TTree& Tree, TTreeNode Parent) {
    std::vector<TTreeNode> Children;
    for (TTreeNode Node = Parent == NoNode ? Tree.Root() : Tree.FirstChild(Parent); Node != NoNode;
         Node = Tree.NextSibling(Node)) {
        Children.push_back(Node);
    }
    return Children;
}

// Every parent's rows agree with the walk: count, order, and each node's own row.
void ExpectRowsFollowTheWalk(const TTree& Tree) {
    for (TTreeNode Parent = NoNode; Parent < Tree.NodeCount(); ++Parent) {
        const std::vector<TTreeNode> Walked = WalkedChildren(Tree, Parent);
        ASSERT_EQ(Tree.ChildCount(Parent), static_cast<int>(Walked.size())) << "node " << Parent;
        for (int Row = 0; Row < static_cast<int>(Walked.size()); ++Row) {
            ASSERT_EQ(Tree.ChildAt(Parent, Row), Walked[static_cast<std::size_t>(Row)]);
            ASSERT_EQ(Tree.Row(Walked[static_cast<std::size_t>(Row)]), Row);
        }
    }
}

TEST(Tree, RowsAndChildrenFollowTheTreeWalk) {
    // Reports and tables come to their records after the walk of the whole list, so
    // children reach earlier parents late, between children of others.
    TObjectList List = Testing::Lines({
        "0 HEAD",
        "0 @A@ RECORD",
        "1 @PA@ PICTURE",
        "0 @B@ RECORD",
        "1 @PB@ PICTURE",
        "1 @QB@ PLANPIC",
        "0 @G@ GROUP",
        "0 @T1@ TABLE",
        "1 OF B",
        "0 @R1@ REPORT",
        "1 OF A",
        "0 @R2@ REPORT",
        "1 OF B",
        "0 @R3@ REPORT",
        "1 OF A",
        "0 DCHART",
    });
    TTree Tree;
    BuildTree(Tree, Testing::HostPath("/d/Db/control.ged"), List);
    ExpectRowsFollowTheWalk(Tree);
    EXPECT_EQ(Tree.ChildCount(NoNode), 1);
    const TTreeNode Records = Tree.ChildAt(Tree.Root(), 0);
    EXPECT_EQ(Tree.Text(Records), "Records");
    const TTreeNode A = Tree.ChildAt(Records, 0);
    EXPECT_EQ(Tree.Text(Tree.ChildAt(Tree.ChildAt(A, 1), 1)), "R3");

    // Roots and children added after the table was made are found as well.
    const TTreeNode Second = Tree.AddRoot("Second", 0);
    Tree.AddChild(A, TNodeKind::ItemCategory, "Late", 0);
    Tree.AddChild(Second, TNodeKind::Category, "Under second", 0);
    ExpectRowsFollowTheWalk(Tree);
    EXPECT_EQ(Tree.ChildAt(NoNode, 1), Second);

    Tree.Clear();
    EXPECT_EQ(Tree.ChildCount(NoNode), 0);
}

// Children that come to early parents late, between the children of others, and a
// second root in the middle: the table of children comes out as the walk has it.
// The tree keeps the kinds without reading them, so one kind does for every node.
TEST(Tree, TheRowsOfAnIrregularTreeFollowTheWalk) {
    TTree Tree;
    const TTreeNode First = Tree.AddRoot("First", 0);
    std::vector<TTreeNode> Parents = {First};
    std::uint32_t Random = 12345;
    const auto Next = [&] {
        Random = Random * 1103515245u + 12345u;
        return Random >> 8;
    };
    for (int Node = 0; Node < 30'000; ++Node) {
        // Mostly under one of the last few nodes, now and then under an early one.
        const std::size_t Back =
            Next() % 16 == 0
                ? Next() % Parents.size()
                : Parents.size() - 1 - Next() % std::min<std::size_t>(Parents.size(), 4);
        Parents.push_back(Tree.AddChild(Parents[Back], TNodeKind::Item, "node", Node));
        if (Node == 15'000) {
            Parents.push_back(Tree.AddRoot("Second", 0));
        }
    }
    ExpectRowsFollowTheWalk(Tree);
    EXPECT_EQ(Tree.ChildCount(NoNode), 2);
}

// A view shown anew expands what the tree lists as expanded: exactly the nodes
// whose flag is set, parents first, whatever order they were expanded and
// collapsed in, and none after a rebuild.
TEST(Tree, TheExpandedNodesAreThoseWhoseFlagIsSet) {
    TTree Tree;
    const TTreeNode Root = Tree.AddRoot("Db", 0);
    std::vector<TTreeNode> Nodes = {Root};
    for (int Node = 0; Node < 40; ++Node) {
        Nodes.push_back(
            Tree.AddChild(Nodes[static_cast<std::size_t>(Node / 3)], TNodeKind::Item, "n", Node));
    }
    const auto Flagged = [&] {
        std::vector<TTreeNode> Set;
        for (TTreeNode Node = 0; Node < Tree.NodeCount(); ++Node) {
            if (Tree.IsExpanded(Node)) {
                Set.push_back(Node);
            }
        }
        return Set;
    };
    std::uint32_t Random = 99;
    for (int Change = 0; Change < 400; ++Change) {
        Random = Random * 1103515245u + 12345u;
        const TTreeNode Node = Nodes[(Random >> 8) % Nodes.size()];
        // Expanding an expanded node or collapsing a collapsed one changes nothing.
        Tree.SetExpanded(Node, (Random >> 20) % 3 != 0);
        ASSERT_EQ(Tree.ExpandedNodes(), Flagged()) << "change " << Change;
    }
    Tree.Clear();
    EXPECT_TRUE(Tree.ExpandedNodes().empty());
    TObjectList List = Testing::Lines({"0 HEAD", "0 @A@ RECORD", "1 @PA@ PICTURE"});
    BuildTree(Tree, Testing::HostPath("/d/Db/control.ged"), List);
    EXPECT_EQ(Tree.ExpandedNodes(), Flagged());
    EXPECT_EQ(Tree.ExpandedNodes().size(), 2u);
}

TEST(Tree, RowsOutOfRangeAreErrors) {
    TTree Tree;
    const TTreeNode Root = Tree.AddRoot("Root", 0);
    Tree.AddChild(Root, TNodeKind::Category, "Child", 0);
    struct TCase {
        TTreeNode Parent;
        int Row;
        const char* Message;
    };
    for (const TCase& Case :
         {TCase{Root, 1, "No row 1 under tree node 0"},
          TCase{Root, -1, "No row -1 under tree node 0"},
          TCase{NoNode, 1, "No row 1 under tree node -1"}, TCase{5, 0, "No tree node 5"}}) {
        try {
            (void)Tree.ChildAt(Case.Parent, Case.Row);
            ADD_FAILURE() << Case.Message;
        } catch (const std::out_of_range& Error) {
            EXPECT_STREQ(Error.what(), Case.Message);
        }
    }
    EXPECT_THROW((void)Tree.Row(2), std::out_of_range);
    EXPECT_THROW((void)Tree.ChildCount(2), std::out_of_range);
    try {
        Tree.AddChild(2, TNodeKind::Item, "Under nothing", 0);
        ADD_FAILURE() << "a child of no node";
    } catch (const std::out_of_range& Error) {
        EXPECT_STREQ(Error.what(), "No tree node 2");
    }
    EXPECT_EQ(Tree.NodeCount(), 2);
}

// A node keeps the kind it was added with beside its text and its expanded flag,
// which share a word with it: setting one changes neither of the others.
TEST(Tree, ANodeKeepsItsKindTextAndExpansionApart) {
    TTree Tree;
    const TTreeNode Root = Tree.AddRoot("Db", 0);
    const std::string Long(100'000, 'x');
    const TTreeNode Category = Tree.AddChild(Root, TNodeKind::Category, "Records", 0);
    const TTreeNode Element = Tree.AddChild(Category, TNodeKind::Element, Long, 1);
    const TTreeNode Pictures = Tree.AddChild(Element, TNodeKind::ItemCategory, "Pictures", 0);
    const TTreeNode Item = Tree.AddChild(Pictures, TNodeKind::Item, "", 2);
    for (const bool Expanded : {true, false}) {
        for (const TTreeNode Node : {Root, Category, Element, Pictures, Item}) {
            Tree.SetExpanded(Node, Expanded);
        }
        EXPECT_EQ(Tree.Kind(Root), TNodeKind::Root);
        EXPECT_EQ(Tree.Kind(Category), TNodeKind::Category);
        EXPECT_EQ(Tree.Kind(Element), TNodeKind::Element);
        EXPECT_EQ(Tree.Kind(Pictures), TNodeKind::ItemCategory);
        EXPECT_EQ(Tree.Kind(Item), TNodeKind::Item);
        EXPECT_EQ(Tree.Text(Element).size(), Long.size());
        EXPECT_EQ(Tree.Text(Item), "");
        EXPECT_EQ(Tree.IsExpanded(Element), Expanded);
    }
    try {
        (void)Tree.Kind(5);
        ADD_FAILURE() << "no node 5";
    } catch (const std::out_of_range& Error) {
        EXPECT_STREQ(Error.what(), "No tree node 5");
    }
}

TEST(Tree, ARootOwnsItsTextAChildViewsIt) {
    TTree Tree;
    TTreeNode Root = NoNode;
    {
        std::string Passing = "Family database";
        Root = Tree.AddRoot(Passing, 0);
        Passing.assign(Passing.size(), 'x');
    }
    EXPECT_EQ(Tree.Text(Root), "Family database");
    const std::string Kept = "A text the caller keeps";
    const TTreeNode Child = Tree.AddChild(Root, TNodeKind::Category, Kept, 0);
    EXPECT_EQ(Tree.Text(Child).data(), Kept.data()) << "no copy of a child's text";
}

// Writes down what the tree tells it, and the tree as it is at that moment.
class TRecordingObserver final : public TTreeObserver {
public:
    explicit TRecordingObserver(const TTree& Tree) : Tree(Tree) {}
    void TreeAboutToBeRebuilt() override { Heard.push_back("about to be rebuilt: " + Shape()); }
    void TreeRebuilt() override { Heard.push_back("rebuilt: " + Shape()); }
    void NodeExpandedChanged(TTreeNode Node) override {
        Heard.push_back(std::string(Tree.Text(Node)) + (Tree.IsExpanded(Node) ? " +" : " -"));
    }
    std::string Shape() const {
        return std::to_string(Tree.NodeCount()) + " nodes" +
               (Tree.Root() == NoNode ? "" : ", root " + std::string(Tree.Text(Tree.Root())));
    }
    const TTree& Tree;
    Strings Heard;
};

TEST(Tree, TheObserverSeesARebuildOnlyWhole) {
    TObjectList First = Testing::Lines({"0 HEAD", "0 @G@ GROUP", "1 @P@ PICTURE"});
    TObjectList Second = Testing::Lines({"0 HEAD", "0 @R@ RECORD"});
    TTree Tree;
    BuildTree(Tree, Testing::HostPath("/d/First/control.ged"), First);
    TRecordingObserver Observer(Tree);
    Tree.SetObserver(&Observer);

    // The build's own expansions are part of the rebuild; only later ones are told,
    // and only real changes.
    BuildTree(Tree, Testing::HostPath("/d/Second/control.ged"), Second);
    const TTreeNode R = Tree.ChildAt(Tree.ChildAt(Tree.Root(), 0), 0);
    Tree.Expand(R);
    Tree.Expand(R);
    Tree.SetExpanded(Tree.Root(), false);
    Tree.Clear();
    EXPECT_EQ(
        Observer.Heard,
        (Strings{"about to be rebuilt: 5 nodes, root First", "rebuilt: 3 nodes, root Second", "R +",
                 "Second -", "about to be rebuilt: 3 nodes, root Second", "rebuilt: 0 nodes"}));

    // A rebuild inside a rebuild is one rebuild; a build that fails still ends it.
    Observer.Heard.clear();
    try {
        const TTreeRebuild Outer(Tree);
        Tree.AddRoot("Half", 0);
        BuildTree(Tree, Testing::HostPath("/d/First/control.ged"), First);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Observer.Heard,
              (Strings{"about to be rebuilt: 0 nodes", "rebuilt: 5 nodes, root First"}));

    Tree.SetObserver(nullptr);
    Tree.Clear();
    EXPECT_EQ(Observer.Heard.size(), 2u);
}

} // namespace
// A node's path escapes what the path's reader takes apart, so that it names the
// node it was made of; the root and no node have none.
TEST(Tree, EveryNodePathReadsBackAsItsNode) {
    TObjectList List = Testing::Lines({
        "0 HEAD",
        "0 @A/B@ GROUP",
        "1 @x\\y@ PICTURE",
        "0 @A@ GROUP",
        "1 @B@ PICTURE",
        "0 @P@ RECORD",
        "0 @R/1@ REPORT",
        "1 OF P",
    });
    TTree Tree;
    BuildTree(Tree, Testing::HostPath("/d/Db/control.ged"), List);
    std::vector<std::string> Leaves;
    for (TTreeNode Node = 0; Node < Tree.NodeCount(); ++Node) {
        const std::string Path = NodePath(Tree, Node);
        if (Tree.Parent(Node) == NoNode) {
            EXPECT_EQ(Path, "");
            continue;
        }
        EXPECT_EQ(FindNodeByPath(Tree, SplitNodePath(Path)), Node) << Path;
        std::string Appended = "> ";
        AppendNodePath(Appended, Tree, Node);
        EXPECT_EQ(Appended, "> " + Path);
        if (!Tree.HasChildren(Node)) {
            Leaves.push_back(Path);
        }
    }
    EXPECT_EQ(Leaves, (Strings{"Groups/A\\/B/Pictures/x\\\\y", "Groups/A/Pictures/B",
                               "Records/P/Reports/R\\/1"}));
    EXPECT_EQ(NodePath(Tree, NoNode), "");
}

} // namespace Orvinder
