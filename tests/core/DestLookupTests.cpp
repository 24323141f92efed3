// The indexed lookups of destination nodes against a plain walk of the tree in order.
#include "definitions/Elements.h"
#include "trees/DestLookup.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Orvinder {
namespace {

// The rules as a walk in tree order: the first node that matches wins.
TTreeNode WalkForElement(const TTree& Tree, std::string_view Name, bool IncludeGroups) {
    if (Tree.Root() == NoNode) {
        return NoNode;
    }
    for (TTreeNode Category = Tree.FirstChild(Tree.Root()); Category != NoNode;
         Category = Tree.NextSibling(Category)) {
        const std::string_view Text = Tree.Text(Category);
        if (Text != "Records" && Text != "Charts" && !(IncludeGroups && Text == "Groups")) {
            continue;
        }
        for (TTreeNode Element = Tree.FirstChild(Category); Element != NoNode;
             Element = Tree.NextSibling(Element)) {
            if (SameName(Tree.Text(Element), Name)) {
                return Element;
            }
        }
    }
    return NoNode;
}

TTreeNode WalkForItem(const TTree& Tree, TTreeNode Category, std::string_view Text,
                      bool MatchByTag) {
    for (TTreeNode Child = Tree.FirstChild(Category); Child != NoNode;
         Child = Tree.NextSibling(Child)) {
        if (MatchByTag ? Tree.Text(Child) == Text : SameName(Tree.Text(Child), Text)) {
            return Child;
        }
    }
    return NoNode;
}

// Names that are equal by name in some pairs only: letters fold, other bytes never.
const std::vector<std::string> Names = {"Person", "PERSON", "person", "Place",     "PLACE",
                                        "BRIEF",  "brief",  "Brief",  "\xe9t\xe9", "\xc9T\xc9",
                                        "a[",     "A[",     "a{",     "A{",        ""};
const std::vector<std::string> TopTexts = {"Groups", "Records", "Charts", "Other", "records"};
const std::vector<std::string> ItemTexts = {"Pictures", "Plan Pictures", "Reports", "pictures"};

TEST(DestLookup, FindsWhatAWalkInTreeOrderFinds) {
    std::mt19937 Random(4711);
    const auto Pick = [&](const std::vector<std::string>& From) -> const std::string& {
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(Random)];
    };
    const auto Chance = [&](int Percent) {
        return std::uniform_int_distribution<int>(0, 99)(Random) < Percent;
    };
    for (int Round = 0; Round < 300; ++Round) {
        TTree Tree;
        const TTreeNode Root = Tree.AddRoot("Db", 0);
        std::vector<TTreeNode> Elements;
        std::vector<TTreeNode> Categories;
        for (int Top = std::uniform_int_distribution<int>(0, 4)(Random); Top > 0; --Top) {
            const TTreeNode TopNode = Tree.AddChild(Root, TNodeKind::Category, Pick(TopTexts), 0);
            for (int Count = std::uniform_int_distribution<int>(0, 5)(Random); Count > 0; --Count) {
                const TTreeNode Element =
                    Tree.AddChild(TopNode, TNodeKind::Element, Pick(Names), 1);
                Elements.push_back(Element);
                // Now and then more categories than the lookup keeps of one element.
                const int MostCategories = Chance(10) ? 10 : 2;
                for (int Inner = std::uniform_int_distribution<int>(0, MostCategories)(Random);
                     Inner > 0; --Inner) {
                    const TTreeNode Category =
                        Tree.AddChild(Element, TNodeKind::ItemCategory, Pick(ItemTexts), 0);
                    Categories.push_back(Category);
                    // Few children are walked, many are indexed: both ways.
                    const int Most = Chance(50) ? 4 : 40;
                    for (int Items = std::uniform_int_distribution<int>(0, Most)(Random); Items > 0;
                         --Items) {
                        Tree.AddChild(Category, TNodeKind::Item, Pick(Names), 2);
                    }
                }
            }
        }
        TDestLookup Lookup(Tree);
        for (const std::string& Name : Names) {
            for (const bool IncludeGroups : {false, true}) {
                ASSERT_EQ(Lookup.FindElement(Name, IncludeGroups),
                          WalkForElement(Tree, Name, IncludeGroups))
                    << "round " << Round << " name " << Name;
            }
            for (const TTreeNode Category : Categories) {
                for (const bool MatchByTag : {false, true}) {
                    ASSERT_EQ(Lookup.FindItem(Category, Name, MatchByTag),
                              WalkForItem(Tree, Category, Name, MatchByTag))
                        << "round " << Round << " name " << Name;
                }
            }
        }
        // Element by element, and text by text: the lookup remembers what it found
        // last, and must tell each element from the one before.
        for (const TTreeNode Element : Elements) {
            for (const std::string& Text : ItemTexts) {
                ASSERT_EQ(Lookup.FindCategory(Element, Text),
                          WalkForItem(Tree, Element, Text, true));
            }
        }
        for (const std::string& Text : ItemTexts) {
            for (const TTreeNode Element : Elements) {
                ASSERT_EQ(Lookup.FindCategory(Element, Text),
                          WalkForItem(Tree, Element, Text, true));
            }
        }
    }
}

// Big categories of many names, some twice, fill a big table: the first of a name
// must still win, within a category and across the categories.
TEST(DestLookup, BigCategoriesFindWhatAWalkInTreeOrderFinds) {
    std::mt19937 Random(2024);
    const auto NameOf = [&] {
        std::string Name =
            "N" + std::to_string(std::uniform_int_distribution<int>(0, 30'000)(Random));
        if (std::uniform_int_distribution<int>(0, 3)(Random) == 0) {
            Name[0] = 'n';
        }
        return Name;
    };
    // A child views its text: the names stay where they are while the tree lives.
    std::deque<std::string> Kept;
    TTree Tree;
    const TTreeNode Root = Tree.AddRoot("Db", 0);
    for (const auto& [Text, Count] : std::vector<std::pair<std::string_view, int>>{
             {"Groups", 20'000}, {"Records", 40'000}, {"Charts", 3}, {"Records", 17'000}}) {
        const TTreeNode Category = Tree.AddChild(Root, TNodeKind::Category, Text, 0);
        for (int Element = 0; Element < Count; ++Element) {
            Tree.AddChild(Category, TNodeKind::Element, Kept.emplace_back(NameOf()), 1);
        }
    }
    TDestLookup Lookup(Tree);
    for (int Asked = 0; Asked < 200; ++Asked) {
        const std::string Name = NameOf();
        for (const bool IncludeGroups : {false, true}) {
            ASSERT_EQ(Lookup.FindElement(Name, IncludeGroups),
                      WalkForElement(Tree, Name, IncludeGroups))
                << Name << (IncludeGroups ? " with groups" : "");
        }
    }
}

TEST(DestLookup, NoNodeFindsNothing) {
    TTree Empty;
    TDestLookup Lookup(Empty);
    EXPECT_EQ(Lookup.FindElement("Person", true), NoNode);
    EXPECT_EQ(Lookup.FindCategory(NoNode, "Pictures"), NoNode);
    EXPECT_EQ(Lookup.FindItem(NoNode, "Photo", false), NoNode);
}

} // namespace
} // namespace Orvinder
