// The lookups of destination nodes by name, over an index of the tree.
#include "DestLookup.h"

#include "definitions/Elements.h"
#include "dialogs/Messages.h"

#include <cstdint>

namespace Orvinder {

std::size_t TDestLookup::TNameHash::operator()(std::string_view Name) const {
    // FNV-1a over the folded bytes, so that names equal by name hash alike.
    std::uint64_t Hash = 14695981039346656037ull;
    for (const char Character : Name) {
        const char Folded = (Character >= 'a' && Character <= 'z')
                                ? static_cast<char>(Character - 'a' + 'A')
                                : Character;
        Hash = (Hash ^ static_cast<unsigned char>(Folded)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(Hash);
}

bool TDestLookup::TNameEqual::operator()(std::string_view Left, std::string_view Right) const {
    return SameName(Left, Right);
}

TDestLookup::TDestLookup(const TTree& DestTree) : DestTree(DestTree) {
    const TTreeNode Root = DestTree.Root();
    if (Root == NoNode) {
        return;
    }
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        const std::string_view Text = DestTree.Text(Category);
        if (Text != NodeTexts::Records && Text != NodeTexts::Charts && Text != NodeTexts::Groups) {
            continue;
        }
        TElementCategory& Indexed = Categories.emplace_back(Text == NodeTexts::Groups, TByName());
        for (TTreeNode Element = DestTree.FirstChild(Category); Element != NoNode;
             Element = DestTree.NextSibling(Element)) {
            // The first of a name wins, as a search in tree order finds it.
            Indexed.Elements.try_emplace(DestTree.Text(Element), Element);
        }
    }
}

TTreeNode TDestLookup::FindElement(std::string_view Name, bool IncludeGroups) const {
    for (const TElementCategory& Category : Categories) {
        if (Category.IsGroups && !IncludeGroups) {
            continue;
        }
        if (const auto Found = Category.Elements.find(Name); Found != Category.Elements.end()) {
            return Found->second;
        }
    }
    return NoNode;
}

TTreeNode TDestLookup::FindCategory(TTreeNode Element, std::string_view CategoryName) const {
    if (Element == NoNode) {
        return NoNode;
    }
    for (TTreeNode Child = DestTree.FirstChild(Element); Child != NoNode;
         Child = DestTree.NextSibling(Child)) {
        if (DestTree.Text(Child) == CategoryName) {
            return Child;
        }
    }
    return NoNode;
}

TTreeNode TDestLookup::FindItem(TTreeNode Category, std::string_view Text, bool MatchByTag) {
    if (Category == NoNode) {
        return NoNode;
    }
    auto [Found, Added] = Items.try_emplace(Category);
    TItemCategory& Indexed = Found->second;
    if (Added) {
        for (TTreeNode Child = DestTree.FirstChild(Category); Child != NoNode;
             Child = DestTree.NextSibling(Child)) {
            Indexed.ByName.try_emplace(DestTree.Text(Child), Child);
            Indexed.ByText.try_emplace(DestTree.Text(Child), Child);
        }
    }
    if (MatchByTag) {
        const auto Match = Indexed.ByText.find(Text);
        return Match == Indexed.ByText.end() ? NoNode : Match->second;
    }
    const auto Match = Indexed.ByName.find(Text);
    return Match == Indexed.ByName.end() ? NoNode : Match->second;
}

TTreeNode FindDestElement(const TTree& DestTree, std::string_view Name, bool IncludeGroups) {
    return TDestLookup(DestTree).FindElement(Name, IncludeGroups);
}

TTreeNode FindDestCategory(const TTree& DestTree, std::string_view ElementName,
                           std::string_view CategoryName, bool IncludeGroups, TDialogs& Dialogs) {
    const TDestLookup Lookup(DestTree);
    const TTreeNode Element = Lookup.FindElement(ElementName, IncludeGroups);
    if (Element == NoNode) {
        Dialogs.Show(Messages::NoSuchRecordType);
        return NoNode;
    }
    return Lookup.FindCategory(Element, CategoryName);
}

} // namespace Orvinder
