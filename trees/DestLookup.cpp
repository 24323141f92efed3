// The lookups of destination nodes by name, over an index of the tree.
#include "DestLookup.h"

#include "NameSlot.h"
#include "definitions/Elements.h"

#include <cstdint>
#include <vector>

namespace Orvinder {

std::size_t TDestLookup::TNameHash::operator()(std::string_view Name) const {
    return NameHash(Name);
}

bool TDestLookup::TNameEqual::operator()(std::string_view Left, std::string_view Right) const {
    return SameName(Left, Right);
}

namespace {

// A category with no more children than this is searched child by child.
constexpr int WalkedChildren = 16;

bool IsElementCategory(std::string_view Text) {
    return Text == NodeTexts::Records || Text == NodeTexts::Charts || Text == NodeTexts::Groups;
}

bool ItemMatches(std::string_view NodeText, std::string_view Text, bool MatchByTag) {
    return MatchByTag ? NodeText == Text : SameName(NodeText, Text);
}

} // namespace

TDestLookup::TDestLookup(const TTree& DestTree) : DestTree(DestTree) {
    const TTreeNode Root = DestTree.Root();
    if (Root == NoNode) {
        return;
    }
    std::size_t ElementCount = 0;
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        if (!IsElementCategory(DestTree.Text(Category))) {
            continue;
        }
        for (TTreeNode Element = DestTree.FirstChild(Category); Element != NoNode;
             Element = DestTree.NextSibling(Element)) {
            ++ElementCount;
        }
    }
    std::size_t Size = 16;
    while (Size < 2 * ElementCount) {
        Size *= 2;
    }
    Elements.resize(Size);
    // In the order of the categories, so that the first of a name wins, as a search
    // in tree order finds it.
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        const std::string_view Text = DestTree.Text(Category);
        if (!IsElementCategory(Text)) {
            continue;
        }
        const bool InGroups = Text == NodeTexts::Groups;
        for (TTreeNode Element = DestTree.FirstChild(Category); Element != NoNode;
             Element = DestTree.NextSibling(Element)) {
            const std::string_view Name = DestTree.Text(Element);
            const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
            TElementSlot& Slot = Elements[SlotOf(Name, Hash)];
            if (Slot.First.Any == NoNode) {
                Slot = {Name, Hash, {Element, NoNode}};
            }
            if (!InGroups && Slot.First.NotGroup == NoNode) {
                Slot.First.NotGroup = Element;
            }
        }
    }
}

std::size_t TDestLookup::SlotOf(std::string_view Name, std::uint32_t Hash) const {
    return NameSlot(
        Elements, Name, Hash, [](const TElementSlot& Slot) { return Slot.First.Any == NoNode; },
        [](const TElementSlot& Slot) { return Slot.Name; });
}

TTreeNode TDestLookup::FindElement(std::string_view Name, bool IncludeGroups) const {
    if (Elements.empty()) {
        return NoNode;
    }
    if (!HasLast || Name != LastName) {
        LastFound = Elements[SlotOf(Name, static_cast<std::uint32_t>(NameHash(Name)))].First;
        LastName.assign(Name);
        HasLast = true;
    }
    return IncludeGroups ? LastFound.Any : LastFound.NotGroup;
}

TTreeNode TDestLookup::FindCategory(TTreeNode Element, std::string_view CategoryName) const {
    if (Element == NoNode) {
        return NoNode;
    }
    if (Element != CategoriesOf) {
        RememberCategories(Element);
    }
    if (Element == CategoriesOf) {
        for (std::size_t Index = 0; Index < CategoryCount; ++Index) {
            if (Categories[Index].Text == CategoryName) {
                return Categories[Index].Node;
            }
        }
        return NoNode;
    }
    // More children than are kept, which the tree builder never makes: walked each time.
    for (TTreeNode Child = DestTree.FirstChild(Element); Child != NoNode;
         Child = DestTree.NextSibling(Child)) {
        if (DestTree.Text(Child) == CategoryName) {
            return Child;
        }
    }
    return NoNode;
}

void TDestLookup::RememberCategories(TTreeNode Element) const {
    CategoriesOf = NoNode;
    CategoryCount = 0;
    TTreeNode Child = DestTree.FirstChild(Element);
    for (; Child != NoNode && CategoryCount < KeptCategories; Child = DestTree.NextSibling(Child)) {
        Categories[CategoryCount++] = {DestTree.Text(Child), Child};
    }
    if (Child == NoNode) {
        CategoriesOf = Element;
    }
}

TTreeNode TDestLookup::FindItem(TTreeNode Category, std::string_view Text, bool MatchByTag) {
    if (Category == NoNode) {
        return NoNode;
    }
    auto Indexed = IndexedCategories.find(Category);
    if (Indexed == IndexedCategories.end()) {
        int Walked = 0;
        TTreeNode Child = DestTree.FirstChild(Category);
        for (; Child != NoNode && Walked < WalkedChildren;
             Child = DestTree.NextSibling(Child), ++Walked) {
            if (ItemMatches(DestTree.Text(Child), Text, MatchByTag)) {
                return Child;
            }
        }
        if (Child == NoNode) {
            return NoNode;
        }
        Indexed = IndexedCategories.try_emplace(Category).first;
        for (Child = DestTree.FirstChild(Category); Child != NoNode;
             Child = DestTree.NextSibling(Child)) {
            Indexed->second.try_emplace(DestTree.Text(Child), Child);
        }
    }
    const auto Found = Indexed->second.find(Text);
    if (Found == Indexed->second.end()) {
        return NoNode;
    }
    // A text equal exactly is equal by name too, so the first exact match is the
    // first of that name or one of its later siblings.
    for (TTreeNode Child = Found->second; Child != NoNode; Child = DestTree.NextSibling(Child)) {
        if (ItemMatches(DestTree.Text(Child), Text, MatchByTag)) {
            return Child;
        }
    }
    return NoNode;
}

} // namespace Orvinder
