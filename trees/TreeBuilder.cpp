// The tree builder.
#include "TreeBuilder.h"

#include "definitions/Elements.h"
#include "paths/PathRules.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Orvinder {

namespace {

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
        for (int Index = 0; Index < Count; ++Index) {
            TGedLine& Line = Lines[Index];
            if (Line.Level() == 0) {
                EndElement();
                StartElement(Index, Line);
            } else if (Element.Node != NoNode && Line.Level() == 1) {
                AddItem(Index, Line);
            }
        }
        EndElement();
        for (const TRecord& Record : Records) {
            AddReportsOrTables(Record, NodeTexts::Reports, Reports, Counts.ReportCount);
            AddReportsOrTables(Record, NodeTexts::Tables, Tables, Counts.TableCount);
        }
        Tree.Expand(Root);
        for (TTreeNode Child = Tree.FirstChild(Root); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Tree.Expand(Child);
        }
        return Counts;
    }

private:
    struct TElement {
        TTreeNode Node = NoNode;
        std::string Owner;
        bool IsRecord = false;
        TTreeNode Pictures = NoNode;
        std::vector<int> PlanPictures;
    };

    struct TRecord {
        TTreeNode Node;
        int Header;
        std::string Owner;
    };

    void StartElement(int Index, const TGedLine& Line) {
        Element = TElement();
        if (Line.Tag() == Tags::Group) {
            Element.Owner = Line.XRef();
            Element.Node =
                Tree.AddChild(Category(GroupsNode, NodeTexts::Groups), Line.XRef(), Index);
            Register(Line.XRef());
        } else if (Line.Tag() == Tags::Record) {
            Element.Owner = Line.XRef();
            Element.IsRecord = true;
            Element.Node =
                Tree.AddChild(Category(RecordsNode, NodeTexts::Records), Line.XRef(), Index);
            Records.push_back({Element.Node, Index, std::string(Line.XRef())});
            Register(Line.XRef());
        } else if (const std::string_view ChartText = ChartNodeText(Line.Tag());
                   !ChartText.empty()) {
            Element.Owner = ChartText;
            Element.Node = Tree.AddChild(Category(ChartsNode, NodeTexts::Charts), ChartText, Index);
        } else if (Line.Tag() == Tags::Choice) {
            Register(Line.XRef());
        } else if (Line.Tag() == Tags::Report || Line.Tag() == Tags::Table) {
            if (Index + 1 < Lines.Count()) {
                (Line.Tag() == Tags::Report ? Reports : Tables)
                    .Add(Lines[Index + 1].Value(), Index);
            }
        }
    }

    void AddItem(int Index, TGedLine& Line) {
        if (Line.Tag() == Tags::Picture || IsChartScriptTag(Line.Tag())) {
            Line.SetOwner(Element.Owner);
            Tree.AddChild(ItemCategory(Element.Pictures, NodeTexts::Pictures),
                          IsChartScriptTag(Line.Tag()) ? Line.Tag() : Line.XRef(), Index);
        } else if (Element.IsRecord && Line.Tag() == Tags::PlanPicture) {
            Element.PlanPictures.push_back(Index);
        }
    }

    void EndElement() {
        TTreeNode PlanPicturesNode = NoNode;
        for (const int Index : Element.PlanPictures) {
            TGedLine& Line = Lines[Index];
            Line.SetOwner(Element.Owner);
            Tree.AddChild(ItemCategory(PlanPicturesNode, NodeTexts::PlanPictures), Line.XRef(),
                          Index);
        }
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

    void Register(std::string_view Name) {
        if (DestTypes != nullptr) {
            DestTypes->SetState(Name, ftPresent);
        }
    }

    // REPORT or TABLE headers by the record name they name, each name's headers in
    // list order.
    class THeaderIndex {
    public:
        void Add(std::string_view RecordName, int Header) {
            const std::size_t Position = Headers.size();
            Headers.push_back(Header);
            Next.push_back(-1);
            auto [Found, Added] = Chains.try_emplace(NameKey(RecordName),
                                                     TChain{static_cast<int>(Position), Position});
            if (!Added) {
                Next[Found->second.Last] = static_cast<int>(Position);
                Found->second.Last = Position;
            }
        }

        // Calls Action for each header of that name after the line After. Calls
        // must come with ascending After: each name's cursor only moves forward, so
        // the headers before a record are passed over once in the whole build.
        template <typename TAction>
        void ForEachAfter(std::string_view RecordName, int After, TAction Action) {
            const auto Found = Chains.find(NameKey(RecordName));
            if (Found == Chains.end()) {
                return;
            }
            int& Cursor = Found->second.Cursor;
            while (Cursor >= 0 && Headers[static_cast<std::size_t>(Cursor)] <= After) {
                Cursor = Next[static_cast<std::size_t>(Cursor)];
            }
            for (int Position = Cursor; Position >= 0;
                 Position = Next[static_cast<std::size_t>(Position)]) {
                Action(Headers[static_cast<std::size_t>(Position)]);
            }
        }

    private:
        struct TChain {
            int Cursor;
            std::size_t Last;
        };
        std::unordered_map<std::string, TChain> Chains;
        std::vector<int> Headers;
        std::vector<int> Next;
    };

    // Lists every report or table after the record that names it.
    void AddReportsOrTables(const TRecord& Record, std::string_view CategoryName,
                            THeaderIndex& Headers, int& Count) {
        TTreeNode CategoryNode = NoNode;
        Headers.ForEachAfter(Record.Owner, Record.Header, [&](int Header) {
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
    THeaderIndex Reports;
    THeaderIndex Tables;
    std::vector<TRecord> Records;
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
