// The lookups of destination nodes by name, over an index of the tree.
#include "DestLookup.h"

#include "NameSlot.h"
#include "definitions/Elements.h"
#include "dialogs/Messages.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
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

// A tree of fewer elements than twice this is named on the calling thread.
constexpr std::size_t SmallestNamingPiece = 2048;

// From this many elements the table is cut into shards, each filled on a thread
// of its own.
constexpr std::size_t SmallestShardedTable = 16384;
constexpr int ShardBits = 4;

} // namespace

std::size_t TDestLookup::TElementTable::ShardOf(std::uint32_t Hash) const {
    // The top bits: the slot in a shard comes from the bottom ones.
    return Bits == 0 ? 0 : Hash >> (32 - Bits);
}

TDestLookup::TDestLookup(const TTree& DestTree) : DestTree(DestTree) {
    const TTreeNode Root = DestTree.Root();
    if (Root == NoNode) {
        return;
    }
    // First every element with its name's hash, in the order of the categories,
    // then into the table.
    struct TCategory {
        TTreeNode Node;
        std::size_t First;
        std::size_t Count;
        bool InGroups;
    };
    std::vector<TCategory> Categories;
    std::size_t ElementCount = 0;
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        const std::string_view Text = DestTree.Text(Category);
        if (IsElementCategory(Text)) {
            const auto Count = static_cast<std::size_t>(DestTree.ChildCount(Category));
            Categories.push_back({Category, ElementCount, Count, Text == NodeTexts::Groups});
            ElementCount += Count;
        }
    }
    // Left blank until named: each entry is written once, by the thread that names
    // it, and a big tree's list is not first filled by one thread alone.
    struct TNamed {
        const char* NameData;
        std::uint32_t NameLength;
        std::uint32_t Hash;
        TTreeNode Element;
        bool InGroups;
        std::string_view Name() const { return {NameData, NameLength}; }
    };
    static_assert(std::is_trivially_default_constructible_v<TNamed>);
    const std::unique_ptr<TNamed[]> Named(new TNamed[ElementCount]);
    auto Table = std::make_shared<TElementTable>();
    Table->Bits = ElementCount >= SmallestShardedTable ? ShardBits : 0;
    const std::size_t Shards = std::size_t(1) << Table->Bits;
    // By rows, shared among threads for a big tree: in a big tree every element and
    // every name is a miss of the cache, and a walk by sibling links would wait for
    // them one after the other. Each piece lists the entries it names by shard, so
    // that a shard reads its own entries only.
    const int Pieces = PiecesFor(ElementCount, SmallestNamingPiece);
    std::vector<std::vector<std::uint32_t>> ShardEntries(static_cast<std::size_t>(Pieces) * Shards);
    RunPieces(Pieces, [&](int Piece) {
        const std::size_t First = PieceStart(ElementCount, Piece, Pieces);
        const std::size_t End = PieceStart(ElementCount, Piece + 1, Pieces);
        std::vector<std::uint32_t>* Lists = &ShardEntries[static_cast<std::size_t>(Piece) * Shards];
        for (std::size_t Shard = 0; Shard < Shards; ++Shard) {
            Lists[Shard].reserve((End - First) / Shards * 2 + 8);
        }
        auto Category =
            std::find_if(Categories.begin(), Categories.end(),
                         [&](const TCategory& Each) { return Each.First + Each.Count > First; });
        for (std::size_t Index = First; Index < End; ++Index) {
            while (Index >= Category->First + Category->Count) {
                ++Category;
            }
            const auto Row = static_cast<int>(Index - Category->First);
            const TTreeNode Element = DestTree.ChildAt(Category->Node, Row);
            const std::string_view Name = DestTree.Text(Element);
            const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
            // Node texts are kept to a length that fits.
            Named[Index] = {Name.data(), static_cast<std::uint32_t>(Name.size()), Hash, Element,
                            Category->InGroups};
            Lists[Table->ShardOf(Hash)].push_back(static_cast<std::uint32_t>(Index));
        }
    });
    Table->Shards.resize(Shards);
    // Each shard on a thread of its own, from its names in order, so that in each
    // the first of a name wins, as a search in tree order finds it; a shard is small
    // enough to stay in the thread's cache as it fills.
    RunPieces(static_cast<int>(Shards), [&](int Piece) {
        const auto Shard = static_cast<std::size_t>(Piece);
        const auto ListsOf = [&](std::size_t NamingPiece) -> const std::vector<std::uint32_t>& {
            return ShardEntries[NamingPiece * Shards + Shard];
        };
        std::size_t Names = 0;
        for (std::size_t NamingPiece = 0; NamingPiece < static_cast<std::size_t>(Pieces);
             ++NamingPiece) {
            Names += ListsOf(NamingPiece).size();
        }
        std::size_t Size = 16;
        while (Size < 2 * Names) {
            Size *= 2;
        }
        std::vector<TElementSlot>& Slots = Table->Shards[Shard];
        Slots.resize(Size);
        for (std::size_t NamingPiece = 0; NamingPiece < static_cast<std::size_t>(Pieces);
             ++NamingPiece) {
            for (const std::uint32_t Index : ListsOf(NamingPiece)) {
                const TNamed& Entry = Named[Index];
                TElementSlot& Slot = Slots[SlotOf(Slots, Entry.Name(), Entry.Hash)];
                if (Slot.First.Any == NoNode) {
                    Slot.Name = Entry.Name();
                    Slot.Hash = Entry.Hash;
                    Slot.First.Any = Entry.Element;
                }
                if (!Entry.InGroups && Slot.First.NotGroup == NoNode) {
                    Slot.First.NotGroup = Entry.Element;
                }
            }
        }
    });
    Elements = std::move(Table);
}

std::size_t TDestLookup::SlotOf(const std::vector<TElementSlot>& Slots, std::string_view Name,
                                std::uint32_t Hash) {
    return NameSlot(
        Slots, Name, Hash, [](const TElementSlot& Slot) { return Slot.First.Any == NoNode; },
        [](const TElementSlot& Slot) { return Slot.Name; });
}

TTreeNode TDestLookup::FindElement(std::string_view Name, bool IncludeGroups) const {
    if (!Elements) {
        return NoNode;
    }
    if (!HasLast || Name != LastName) {
        const auto Hash = static_cast<std::uint32_t>(NameHash(Name));
        const std::vector<TElementSlot>& Slots = Elements->Shards[Elements->ShardOf(Hash)];
        LastFound = Slots[SlotOf(Slots, Name, Hash)].First;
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
