// The tree builder.
#include "TreeBuilder.h"

#include "NameSlot.h"
#include "definitions/Elements.h"
#include "paths/PathRules.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Orvinder {

namespace {

enum THeaderKind { ReportHeader, TableHeader, HeaderKinds };

// REPORT and TABLE headers by the record name they name: for each name and kind a
// chain of its headers in list order. The names are found through a table of
// open addressing, at most half full, with each name's hash beside its number.
class THeaderIndex {
    static constexpr int NoLink = -1;
    struct TChain {
        int First = NoLink;
        int Last = NoLink;
    };

public:
    // The headers of one name, a chain of each kind.
    struct TNamed {
        std::string_view Name;
        TChain Chains[HeaderKinds];
    };

    void Add(std::string_view RecordName, THeaderKind Kind, int Header) {
        const auto Hash = static_cast<std::uint32_t>(NameHash(RecordName));
        if (2 * (Names.size() + 1) > Slots.size()) {
            Grow();
        }
        TSlot& Slot = Slots[SlotOf(RecordName, Hash)];
        if (Slot.Number < 0) {
            Slot = {Hash, static_cast<std::int32_t>(Names.size())};
            Names.push_back({RecordName, {}});
        }
        TChain& Chain = Names[static_cast<std::size_t>(Slot.Number)].Chains[Kind];
        const int Link = static_cast<int>(Headers.size());
        Headers.push_back({Header, NoLink});
        if (Chain.Last == NoLink) {
            Chain.First = Link;
        } else {
            Headers[static_cast<std::size_t>(Chain.Last)].Next = Link;
        }
        Chain.Last = Link;
    }

    // The headers that name the record of that name, or nullptr when none does.
    TNamed* Find(std::string_view RecordName) {
        if (Names.empty()) {
            return nullptr;
        }
        const TSlot& Slot =
            Slots[SlotOf(RecordName, static_cast<std::uint32_t>(NameHash(RecordName)))];
        return Slot.Number < 0 ? nullptr : &Names[static_cast<std::size_t>(Slot.Number)];
    }

    // Calls Action(Header) for each header of Named of that kind after the line
    // After. The calls for one name and kind must come with After ascending: the
    // chain is cut at the front as it goes, so that the headers before a record
    // are passed over once in the whole build.
    template <typename TAction>
    void ForEachAfter(TNamed& Named, THeaderKind Kind, int After, TAction Action) const {
        int& First = Named.Chains[Kind].First;
        while (First != NoLink && Headers[static_cast<std::size_t>(First)].Line <= After) {
            First = Headers[static_cast<std::size_t>(First)].Next;
        }
        for (int Link = First; Link != NoLink;
             Link = Headers[static_cast<std::size_t>(Link)].Next) {
            Action(Headers[static_cast<std::size_t>(Link)].Line);
        }
    }

private:
    struct TSlot {
        std::uint32_t Hash = 0;
        std::int32_t Number = -1;
    };
    struct THeader {
        int Line;
        int Next;
    };

    // The place of the slot that holds the name's number, or of the free slot
    // where it belongs.
    std::size_t SlotOf(std::string_view Name, std::uint32_t Hash) const {
        return NameSlot(
            Slots, Name, Hash, [](const TSlot& Slot) { return Slot.Number < 0; },
            [this](const TSlot& Slot) {
                return Names[static_cast<std::size_t>(Slot.Number)].Name;
            });
    }

    void Grow() {
        std::vector<TSlot> Old(std::max<std::size_t>(64, 2 * Slots.size()));
        Old.swap(Slots);
        for (const TSlot& Slot : Old) {
            if (Slot.Number >= 0) {
                Slots[SlotOf(Names[static_cast<std::size_t>(Slot.Number)].Name, Slot.Hash)] = Slot;
            }
        }
    }

    std::vector<TSlot> Slots;
    std::vector<TNamed> Names;
    std::vector<THeader> Headers;
};

// One build, in one walk of the list: elements and their pictures as they come,
// plan pictures when their element ends (their category follows "Pictures"), and
// reports and tables after the walk through the index of their headers, each
// record listing those after it, in record order. The nodes, their order and the
// owners are those of a walk from every record to the end of the list, at a cost
// linear in the lines and the nodes.
class TTreeBuild {
public:
    TTreeBuild(TTree& Tree, TObjectList& Lines, TFieldType* DestTypes)
        : Tree(Tree), Lines(Lines), DestTypes(DestTypes) {}

    TDestinationCounts Run(std::string_view FilePath) {
        const TTreeRebuild Rebuild(Tree);
        try {
            Build(FilePath);
        } catch (...) {
            // A build that stops leaves no tree rather than a part of one.
            Tree.Clear();
            throw;
        }
        return Counts;
    }

private:
    struct TElement {
        TTreeNode Node = NoNode;
        // A view of the header's cross-reference in the list's bytes, or of a chart
        // node's fixed text: nothing is copied per line or per node.
        std::string_view Owner;
        bool IsRecord = false;
        TTreeNode Pictures = NoNode;
    };

    struct TRecord {
        TTreeNode Node;
        int Header;
        std::string_view Owner;
    };

    void Build(std::string_view FilePath) {
        Root = Tree.AddRoot(RootText(FilePath), 0);
        // Most lines make no node and none makes more than a few; a node per line
        // and the categories is room enough for any real file.
        Tree.ReserveNodes(Lines.Count() + 16);
        for (int Index = 0; Index < Lines.Count();) {
            // The lines that lie together, read one after the other.
            for (TGedLine& Line : Lines.LinesFrom(Index)) {
                if (Line.Level() == 0) {
                    EndElement();
                    StartElement(Index, Line);
                } else if (Element.Node != NoNode && Line.Level() == 1) {
                    AddItem(Index, Line);
                }
                ++Index;
            }
        }
        EndElement();
        for (const TRecord& Record : Records) {
            if (THeaderIndex::TNamed* Named = Headers.Find(Record.Owner)) {
                AddHeaders(Record, *Named, ReportHeader, NodeTexts::Reports, Counts.ReportCount);
                AddHeaders(Record, *Named, TableHeader, NodeTexts::Tables, Counts.TableCount);
            }
        }
        Tree.Expand(Root);
        for (TTreeNode Child = Tree.FirstChild(Root); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Tree.Expand(Child);
        }
    }

    void StartElement(int Index, const TGedLine& Header) {
        Element = TElement();
        const std::string_view Tag = Header.Tag();
        if (Tag == Tags::Group) {
            Element.Owner = Header.XRef();
            Element.Node = AddElement(GroupsNode, NodeTexts::Groups, Element.Owner, Index);
            Register(Element.Owner);
        } else if (Tag == Tags::Record) {
            Element.Owner = Header.XRef();
            Element.IsRecord = true;
            Element.Node = AddElement(RecordsNode, NodeTexts::Records, Element.Owner, Index);
            Records.push_back({Element.Node, Index, Element.Owner});
            Register(Element.Owner);
        } else if (const std::string_view ChartText = ChartNodeText(Tag); !ChartText.empty()) {
            Element.Owner = ChartText;
            Element.Node = AddElement(ChartsNode, NodeTexts::Charts, ChartText, Index);
        } else if (Tag == Tags::Choice) {
            Register(Header.XRef());
        } else if (Tag == Tags::Report || Tag == Tags::Table) {
            if (const std::optional<std::string_view> Record =
                    RecordOfReportOrTable(Lines, Index)) {
                Headers.Add(*Record, Tag == Tags::Report ? ReportHeader : TableHeader, Index);
            }
        }
    }

    void AddItem(int Index, TGedLine& Line) {
        const std::string_view Tag = Line.Tag();
        if (Tag == Tags::Picture || IsChartScriptTag(Tag)) {
            Line.SetOwner(Element.Owner);
            Tree.AddChild(ItemCategory(Element.Pictures, NodeTexts::Pictures), TNodeKind::Item,
                          Tag == Tags::Picture ? Line.XRef() : Tag, Index);
        } else if (Element.IsRecord && Tag == Tags::PlanPicture) {
            PlanPictures.push_back(Index);
        }
    }

    void EndElement() {
        TTreeNode PlanPicturesNode = NoNode;
        for (const int Index : PlanPictures) {
            TGedLine& Line = Lines[Index];
            Line.SetOwner(Element.Owner);
            Tree.AddChild(ItemCategory(PlanPicturesNode, NodeTexts::PlanPictures), TNodeKind::Item,
                          Line.XRef(), Index);
        }
        PlanPictures.clear();
        Element.Node = NoNode;
    }

    // An element under its category, which is made just before its first element,
    // so that the order of the categories is that of their first elements.
    TTreeNode AddElement(TTreeNode& Category, std::string_view CategoryText, std::string_view Text,
                         int Index) {
        if (Category == NoNode) {
            Category = Tree.AddChild(Root, TNodeKind::Category, CategoryText, 0);
        }
        return Tree.AddChild(Category, TNodeKind::Element, Text, Index);
    }

    TTreeNode ItemCategory(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = Tree.AddChild(Element.Node, TNodeKind::ItemCategory, Text, 0);
        }
        return Node;
    }

    void Register(std::string_view Name) {
        if (DestTypes != nullptr) {
            DestTypes->SetState(Name, ftPresent);
        }
    }

    // Lists the reports or tables of the record's name after the record. A header
    // listed under several records of one name is owned by the last of them before
    // it, as the records come in list order.
    void AddHeaders(const TRecord& Record, THeaderIndex::TNamed& Named, THeaderKind Kind,
                    std::string_view CategoryText, int& Count) {
        TTreeNode Category = NoNode;
        Headers.ForEachAfter(Named, Kind, Record.Header, [&](int Header) {
            TGedLine& Line = Lines[Header];
            Line.SetOwner(Record.Owner);
            if (Category == NoNode) {
                Category = Tree.AddChild(Record.Node, TNodeKind::ItemCategory, CategoryText, 0);
            }
            Tree.AddChild(Category, TNodeKind::Item, Line.XRef(), Header);
            if (DestTypes != nullptr) {
                ++Count;
            }
        });
    }

    TTree& Tree;
    TObjectList& Lines;
    TFieldType* DestTypes;
    TDestinationCounts Counts;
    TTreeNode Root = NoNode;
    TTreeNode GroupsNode = NoNode;
    TTreeNode RecordsNode = NoNode;
    TTreeNode ChartsNode = NoNode;
    TElement Element;
    // The plan pictures of the element being walked, listed when it ends.
    std::vector<int> PlanPictures;
    std::vector<TRecord> Records;
    THeaderIndex Headers;
};

} // namespace

std::string CountLabel(int Count) {
    return std::to_string(Count) + "/" + std::to_string(ItemLimit);
}

void BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines) {
    TTreeBuild(Tree, Lines, nullptr).Run(FilePath);
}

TDestinationCounts BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines,
                             TFieldType& DestTypes) {
    return TTreeBuild(Tree, Lines, &DestTypes).Run(FilePath);
}

} // namespace Orvinder
