// The lookups of destination nodes by name, over an index of the tree.
#include "DestLookup.h"

#include "definitions/Elements.h"
#include "dialogs/Messages.h"
#include "platform/Parallel.h"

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

// A category of fewer elements than twice this is named on the calling thread.
constexpr std::size_t SmallestNamingPiece = 8192;

} // namespace

TDestLookup::TDestLookup(const TTree& DestTree) : DestTree(DestTree) {
    const TTreeNode Root = DestTree.Root();
    if (Root == NoNode) {
        return;
    }
    // First every element with its name's hash, in the order of the categories,
    // then into the table: the slot of an element a few places ahead is asked for
    // while this one goes in, since in a big tree each slot is a miss of the cache.
    struct TNamed {
        std::string_view Name;
        std::uint32_t Hash;
        bool InGroups;
        TTreeNode Element;
    };
    std::vector<TNamed> Named;
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        const std::string_view Text = DestTree.Text(Category);
        if (!IsElementCategory(Text)) {
            continue;
        }
        const bool InGroups = Text == NodeTexts::Groups;
        // By rows, shared among threads for a big category: in a big tree every
        // element and every name is a miss of the cache, and a walk by sibling
        // links would wait for them one after the other.
        const auto First = Named.size();
        const auto Count = static_cast<std::size_t>(DestTree.ChildCount(Category));
        Named.resize(First + Count);
        const int Pieces = PiecesFor(Count, SmallestNamingPiece);
        RunPieces(Pieces, [&](int Piece) {
            for (std::size_t Row = PieceStart(Count, Piece, Pieces),
                             End = PieceStart(Count, Piece + 1, Pieces);
                 Row < End; ++Row) {
                const TTreeNode Element = DestTree.ChildAt(Category, static_cast<int>(Row));
                const std::string_view Name = DestTree.Text(Element);
                Named[First + Row] = {Name, static_cast<std::uint32_t>(NameHash(Name)), InGroups,
                                      Element};
            }
        });
    }
    std::size_t Size = 16;
    while (Size < 2 * Named.size()) {
        Size *= 2;
    }
    auto Table = std::make_shared<std::vector<TElementSlot>>(Size);
    Elements = Table;
    constexpr std::size_t Ahead = 16;
    for (std::size_t Index = 0; Index < Named.size(); ++Index) {
        if (Index + Ahead < Named.size()) {
            __builtin_prefetch(&(*Table)[Named[Index + Ahead].Hash & (Size - 1)], 1);
        }
        const TNamed& Entry = Named[Index];
        // The first of a name wins, as a search in tree order finds it.
        TElementSlot& Slot = (*Table)[SlotOf(Entry.Name, Entry.Hash)];
        if (Slot.First.Any == NoNode) {
            Slot.Name = Entry.Name;
            Slot.Hash = Entry.Hash;
            Slot.First.Any = Entry.Element;
        }
        if (!Entry.InGroups && Slot.First.NotGroup == NoNode) {
            Slot.First.NotGroup = Entry.Element;
        }
    }
}

std::size_t TDestLookup::SlotOf(std::string_view Name, std::uint32_t Hash) const {
    return NameSlot(
        *Elements, Name, Hash, [](const TElementSlot& Slot) { return Slot.First.Any == NoNode; },
        [](const TElementSlot& Slot) { return Slot.Name; });
}

TTreeNode TDestLookup::FindElement(std::string_view Name, bool IncludeGroups) const {
    if (!Elements) {
        return NoNode;
    }
    if (!HasLast || Name != LastName) {
        LastFound = (*Elements)[SlotOf(Name, static_cast<std::uint32_t>(NameHash(Name)))].First;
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

TTreeNode FindDestCategory(const TDestLookup& Lookup, std::string_view ElementName,
                           std::string_view CategoryName, bool IncludeGroups, TDialogs& Dialogs) {
    const TTreeNode Element = Lookup.FindElement(ElementName, IncludeGroups);
    if (Element == NoNode) {
        Dialogs.Show(Messages::NoSuchRecordType);
        return NoNode;
    }
    return Lookup.FindCategory(Element, CategoryName);
}

} // namespace Orvinder
