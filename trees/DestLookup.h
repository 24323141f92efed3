// TDestLookup and the lookups of destination nodes by name that the copy and the comparison share.
#pragma once

#include "Tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvinder {

// Finds nodes of one destination tree by name: the group, record or chart node of
// a name, the item category under it, and the item of a name or tag in a category.
// It holds the one rule of each lookup and indexes the tree, so that many lookups
// cost one hash each. It reads the tree as it stood when the lookup was made and
// must not outlive the tree's next change. It never shows a message and never
// changes the tree.
class TDestLookup {
public:
    explicit TDestLookup(const TTree& DestTree);
    // Not copied: a copy of the table would cost what a new lookup costs.
    TDestLookup(const TDestLookup&) = delete;
    TDestLookup& operator=(const TDestLookup&) = delete;

    // The first group, record or chart node of that name (by name) in the order of
    // the categories under the root, or NoNode. Groups are searched only with
    // IncludeGroups; items never are.
    TTreeNode FindElement(std::string_view Name, bool IncludeGroups) const;

    // The child of Element whose text is exactly CategoryName, or NoNode (also for
    // Element NoNode).
    TTreeNode FindCategory(TTreeNode Element, std::string_view CategoryName) const;

    // The first child of Category whose text equals Text exactly (MatchByTag: chart
    // scripts are listed by their tag) or by name, or NoNode (also for Category
    // NoNode). A category of many children is indexed at its first lookup; a few
    // are searched in order.
    TTreeNode FindItem(TTreeNode Category, std::string_view Text, bool MatchByTag);

    const TTree& Tree() const { return DestTree; }

private:
    // Keys compared by name: ASCII letters folded, no locale.
    struct TNameHash {
        std::size_t operator()(std::string_view Name) const;
    };
    struct TNameEqual {
        bool operator()(std::string_view Left, std::string_view Right) const;
    };
    using TByName = std::unordered_map<std::string_view, TTreeNode, TNameHash, TNameEqual>;

    // The first element of a name in the order of the categories, among all of
    // them and among those that are not "Groups".
    struct TFirstElements {
        TTreeNode Any = NoNode;
        TTreeNode NotGroup = NoNode;
    };

    // One slot of the table of elements by name; free while First.Any is NoNode.
    struct TElementSlot {
        std::string_view Name;
        std::uint32_t Hash = 0;
        TFirstElements First;
    };
    // Keeps the item categories under Element, when there are no more than fit.
    void RememberCategories(TTreeNode Element) const;
    // The slot of Name: the one that holds it, or the free one where it would go.
    std::size_t SlotOf(std::string_view Name, std::uint32_t Hash) const;

    const TTree& DestTree;
    // The elements by name, with linear probing, at most half full: a lookup is
    // made after every change of the destination, so it is filled in one walk of
    // the elements, without an allocation per name. Empty for a tree with no root.
    std::vector<TElementSlot> Elements;
    // The name last looked up, as a copy, and what was found: a copy or a
    // comparison asks for the owner of one element item after item.
    mutable std::string LastName;
    mutable TFirstElements LastFound;
    mutable bool HasLast = false;
    // The categories under the element last asked about, likewise: one walk of its
    // children serves the items of all its categories.
    struct TCategoryNode {
        std::string_view Text;
        TTreeNode Node;
    };
    static constexpr std::size_t KeptCategories = 8;
    mutable TTreeNode CategoriesOf = NoNode;
    mutable TCategoryNode Categories[KeptCategories];
    mutable std::size_t CategoryCount = 0;
    // Only categories with more children than a walk is worth: each child by name,
    // the first of a name kept.
    std::unordered_map<TTreeNode, TByName> IndexedCategories;
};

} // namespace Orvinder
