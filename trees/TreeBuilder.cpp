// The tree builder.
#include "TreeBuilder.h"

#include "definitions/Elements.h"
#include "paths/PathRules.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Orvinder {

namespace {

// Fewer names than this are registered after the reports and tables, on the same
// thread: a thread's start costs about as much as registering a few thousand,
// and a small build is over before threads could share it out.
constexpr std::size_t SmallestSharedRegistration = 16384;

// One build, in one walk of the list: elements and their pictures as they come,
// plan pictures when their element ends (their category follows "Pictures"), and
// reports and tables after the walk through an index of their headers by the
// record name they name. The nodes, their order and the owners are those of a
// walk from every record to the end of the list, at a cost linear in the lines.
class TTreeBuild {
public:
    TTreeBuild(TTree& Tree, TObjectList& Lines, TFieldType* DestTypes)
        : Tree(Tree), Lines(Lines), DestTypes(DestTypes) {}

    TDestinationCounts Run(std::string_view FilePath) {
        const TTreeRebuild Rebuild(Tree);
        Root = Tree.AddRoot(RootText(FilePath), 0);
        const int Count = Lines.Count();
        // Most lines make no node and none makes more than a few; a node per line
        // and the categories is room enough for any real file.
        Tree.ReserveNodes(Count + 16);
        // Room for an element every eight lines, claimed once: what a file does not
        // fill is never touched, and a big file's lists are not copied as they grow.
        const std::size_t Elements = static_cast<std::size_t>(Count) / 8 + 16;
        Records.reserve(Elements);
        Headers.Reserve(Elements);
        if (DestTypes != nullptr) {
            Registered.reserve(Elements);
        }
        for (int Index = 0; Index < Count;) {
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
        // The reports and tables go into the tree and the names into the registry,
        // at the same time for a big file: the two share nothing but the bytes
        // that both read.
        if (Registered.size() >= SmallestSharedRegistration) {
            RunPieces(2, [this](int Piece) {
                if (Piece == 0) {
                    AddAllReportsAndTables();
                } else {
                    RegisterAll();
                }
            });
        } else {
            AddAllReportsAndTables();
            RegisterAll();
        }
        Tree.Expand(Root);
        for (TTreeNode Child = Tree.FirstChild(Root); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Tree.Expand(Child);
        }
        return Counts;
    }

private:
    // Owners are views of the element header's cross-reference in the list's bytes,
    // or of a chart node's fixed text: nothing is copied per line or per node.
    struct TElement {
        TTreeNode Node = NoNode;
        std::string_view Owner;
        bool IsRecord = false;
        TTreeNode Pictures = NoNode;
    };

    struct TRecord {
        TTreeNode Node;
        int Header;
        std::string_view Owner;
    };

    // The cross-reference is found only where it names something: most headers of
    // a big file are reports and tables.
    void StartElement(int Index, const TGedLine& Header) {
        Element = TElement();
        const std::string_view Tag = Header.Tag();
        if (Tag == Tags::Group) {
            const std::string_view Name = Header.XRef();
            Element.Owner = Name;
            Element.Node = Tree.AddChild(Category(GroupsNode, NodeTexts::Groups), Name, Index);
            Register(Name);
        } else if (Tag == Tags::Record) {
            const std::string_view Name = Header.XRef();
            Element.Owner = Name;
            Element.IsRecord = true;
            Element.Node = Tree.AddChild(Category(RecordsNode, NodeTexts::Records), Name, Index);
            Records.push_back({Element.Node, Index, Name});
            Register(Name);
        } else if (const std::string_view ChartText = ChartNodeText(Tag); !ChartText.empty()) {
            Element.Owner = ChartText;
            Element.Node = Tree.AddChild(Category(ChartsNode, NodeTexts::Charts), ChartText, Index);
        } else if (Tag == Tags::Choice) {
            Register(Header.XRef());
        } else if (Tag == Tags::Report || Tag == Tags::Table) {
            if (Index + 1 < Lines.Count()) {
                Headers.Add(Tag == Tags::Report ? ReportHeader : TableHeader,
                            Lines[Index + 1].Value(), Index);
            }
        }
    }

    void AddItem(int Index, TGedLine& Line) {
        const std::string_view Tag = Line.Tag();
        if (Tag == Tags::Picture || IsChartScriptTag(Tag)) {
            Line.SetOwner(Element.Owner);
            Tree.AddChild(ItemCategory(Element.Pictures, NodeTexts::Pictures),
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
            Tree.AddChild(ItemCategory(PlanPicturesNode, NodeTexts::PlanPictures), Line.XRef(),
                          Index);
        }
        PlanPictures.clear();
        Element.Node = NoNode;
    }

    TTreeNode Category(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = Tree.AddChild(Root, Text, 0);
        }
        return Node;
    }

    TTreeNode ItemCategory(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = Tree.AddChild(Element.Node, Text, 0);
        }
        return Node;
    }

    // Listed as they come, registered in that order after the walk.
    void Register(std::string_view Name) {
        if (DestTypes != nullptr) {
            Registered.push_back(Name);
        }
    }

    void RegisterAll() {
        if (DestTypes == nullptr) {
            return;
        }
        // Room for the names listed on top of those there already, unless they
        // are there already: a rebuild registers the same names again.
        const auto Present = static_cast<std::size_t>(DestTypes->EntryCount());
        DestTypes->Reserve(Present >= Registered.size() ? Present : Present + Registered.size());
        for (const std::string_view Name : Registered) {
            DestTypes->SetState(Name, ftPresent);
        }
    }

    void AddAllReportsAndTables() {
        for (const TRecord& Record : Records) {
            if (const int Number = Headers.NameNumber(Record.Owner); Number >= 0) {
                AddReportsOrTables(Record, Number, ReportHeader, NodeTexts::Reports,
                                   Counts.ReportCount);
                AddReportsOrTables(Record, Number, TableHeader, NodeTexts::Tables,
                                   Counts.TableCount);
            }
        }
    }

    enum THeaderKind { ReportHeader, TableHeader };

    // REPORT and TABLE headers by the record name they name, each name's headers of
    // each kind in list order. A name is a view of the value of the line after its
    // first header; the names are kept densely, found through a small table of
    // open addressing: one allocation per growth, not one per name.
    class THeaderIndex {
    public:
        void Add(THeaderKind Kind, std::string_view RecordName, int Header) {
            const int Position = static_cast<int>(Headers.size());
            Headers.push_back(Header);
            Next.push_back(-1);
            if (2 * (Names.size() + 1) > Slots.size()) {
                Grow();
            }
            const std::uint32_t Hash = static_cast<std::uint32_t>(NameHash(RecordName));
            TSlot& Slot = Find(RecordName, Hash);
            if (Slot.Number < 0) {
                Slot = {static_cast<std::int32_t>(Names.size()), Hash};
                Names.push_back({RecordName, Hash, {}});
            }
            TChain& Chain = Names[static_cast<std::size_t>(Slot.Number)].Chains[Kind];
            if (Chain.Last < 0) {
                Chain = {Position, Position};
            } else {
                Next[static_cast<std::size_t>(Chain.Last)] = Position;
                Chain.Last = Position;
            }
        }

        // Room for this many headers and names.
        void Reserve(std::size_t Count) {
            Headers.reserve(Count);
            Next.reserve(Count);
            Names.reserve(Count);
        }

        // The number of the name, for ForEachAfter; -1 when no header names it.
        int NameNumber(std::string_view RecordName) {
            if (Names.empty()) {
                return -1;
            }
            return Find(RecordName, static_cast<std::uint32_t>(NameHash(RecordName))).Number;
        }

        // Calls Action for each header of that kind and name after the line After.
        // Calls must come with ascending After: each chain's cursor only moves
        // forward, so the headers before a record are passed over once in the build.
        template <typename TAction>
        void ForEachAfter(int Number, THeaderKind Kind, int After, TAction Action) {
            int& Cursor = Names[static_cast<std::size_t>(Number)].Chains[Kind].Cursor;
            while (Cursor >= 0 && Headers[static_cast<std::size_t>(Cursor)] <= After) {
                Cursor = Next[static_cast<std::size_t>(Cursor)];
            }
            for (int Position = Cursor; Position >= 0;
                 Position = Next[static_cast<std::size_t>(Position)]) {
                Action(Headers[static_cast<std::size_t>(Position)]);
            }
        }

    private:
        // A name's headers of one kind: the last one, and where the walk is.
        struct TChain {
            int Last = -1;
            int Cursor = -1;
        };
        struct TName {
            std::string_view Name;
            std::uint32_t Hash;
            TChain Chains[2];
        };

        // A name's number, with its hash beside it, so that a probe of another name
        // rarely needs to look at the name itself.
        struct TSlot {
            std::int32_t Number = -1;
            std::uint32_t Hash = 0;
        };

        // The slot that holds the name's number, or the free slot where it belongs.
        TSlot& Find(std::string_view Name, std::uint32_t Hash) {
            const std::size_t Mask = Slots.size() - 1;
            for (std::size_t Place = Hash & Mask;; Place = (Place + 1) & Mask) {
                TSlot& Slot = Slots[Place];
                if (Slot.Number < 0 ||
                    (Slot.Hash == Hash &&
                     SameName(Names[static_cast<std::size_t>(Slot.Number)].Name, Name))) {
                    return Slot;
                }
            }
        }

        void Grow() {
            Slots.assign(std::max<std::size_t>(64, 2 * Slots.size()), TSlot());
            for (std::size_t Number = 0; Number < Names.size(); ++Number) {
                Find(Names[Number].Name, Names[Number].Hash) = {static_cast<std::int32_t>(Number),
                                                                Names[Number].Hash};
            }
        }

        std::vector<TName> Names;
        std::vector<TSlot> Slots;
        std::vector<int> Headers;
        std::vector<int> Next;
    };

    // Lists every report or table after the record that names it.
    void AddReportsOrTables(const TRecord& Record, int Number, THeaderKind Kind,
                            std::string_view CategoryName, int& Count) {
        TTreeNode CategoryNode = NoNode;
        Headers.ForEachAfter(Number, Kind, Record.Header, [&](int Header) {
            TGedLine& Line = Lines[Header];
            Line.SetOwner(Record.Owner);
            if (CategoryNode == NoNode) {
                CategoryNode = Tree.AddChild(Record.Node, CategoryName, 0);
            }
            Tree.AddChild(CategoryNode, Line.XRef(), Header);
            if (DestTypes != nullptr) {
                ++Count;
            }
        });
    }

    TTree& Tree;
    TObjectList& Lines;
    TFieldType* DestTypes;
    TDestinationCounts Counts;
    THeaderIndex Headers;
    std::vector<TRecord> Records;
    // The names of the destination's groups, records and choices, in list order.
    std::vector<std::string_view> Registered;
    // The plan pictures of the element being walked, listed when it ends.
    std::vector<int> PlanPictures;
    TTreeNode Root = NoNode;
    TTreeNode GroupsNode = NoNode;
    TTreeNode RecordsNode = NoNode;
    TTreeNode ChartsNode = NoNode;
    TElement Element;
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
