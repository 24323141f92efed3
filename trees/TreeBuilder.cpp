// The tree builder and the lookups of destination nodes by name.
#include "TreeBuilder.h"

#include "Messages.h"
#include "definitions/Elements.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Orvinder {

namespace {

bool IsPictureTag(std::string_view Tag) {
    return Tag == Tags::Picture || IsChartScriptTag(Tag);
}

// One build. Reports and tables are found through an index of their headers by
// the record name they name, so a build costs a walk of the list rather than a
// walk per record; the nodes, their order and the owners are those of a walk from
// every record to the end of the list.
class TTreeBuild {
public:
    TTreeBuild(TTree& Tree, TObjectList& Lines, TFieldType* DestTypes)
        : Tree(Tree), Lines(Lines), DestTypes(DestTypes) {}

    TDestinationCounts Run(std::string_view FilePath) {
        IndexReportsAndTables();
        Tree.Clear();
        Root = Tree.AddRoot(RootText(FilePath), 0);
        for (int Index = 0; Index < Lines.Count(); ++Index) {
            const TGedLine& Line = Lines[Index];
            if (Line.Level == 0) {
                AddElement(Index, Line);
            }
        }
        Tree.Expand(Root);
        for (TTreeNode Child = Tree.FirstChild(Root); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Tree.Expand(Child);
        }
        return Counts;
    }

private:
    void AddElement(int Index, const TGedLine& Line) {
        if (Line.Tag == Tags::Group) {
            ElementNode = Tree.AddChild(Category(GroupsNode, NodeTexts::Groups), Line.XRef, Index);
            AddPictures(Index, NodeTexts::Pictures, Line.XRef);
            Register(Line.XRef);
        } else if (Line.Tag == Tags::Record) {
            ElementNode =
                Tree.AddChild(Category(RecordsNode, NodeTexts::Records), Line.XRef, Index);
            AddPictures(Index, NodeTexts::Pictures, Line.XRef);
            AddPictures(Index, NodeTexts::PlanPictures, Line.XRef);
            AddReportsOrTables(Index, NodeTexts::Reports, Line.XRef, Reports, Counts.ReportCount);
            AddReportsOrTables(Index, NodeTexts::Tables, Line.XRef, Tables, Counts.TableCount);
            Register(Line.XRef);
        } else if (const std::string_view ChartText = ChartNodeText(Line.Tag); !ChartText.empty()) {
            const std::string Owner(ChartText);
            ElementNode = Tree.AddChild(Category(ChartsNode, NodeTexts::Charts), Owner, Index);
            AddPictures(Index, NodeTexts::Pictures, Owner);
        } else if (Line.Tag == Tags::Choice) {
            Register(Line.XRef);
        }
    }

    TTreeNode Category(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = Tree.AddChild(Root, std::string(Text), 0);
        }
        return Node;
    }

    TTreeNode ItemCategory(TTreeNode& Node, std::string_view Text) {
        if (Node == NoNode) {
            Node = Tree.AddChild(ElementNode, std::string(Text), 0);
        }
        return Node;
    }

    void Register(const std::string& Name) {
        if (DestTypes != nullptr) {
            DestTypes->SetState(Name, ftPresent);
        }
    }

    // Lists the pictures or plan pictures of the element whose header is at Header.
    void AddPictures(int Header, std::string_view CategoryName, const std::string& Owner) {
        const bool PlanPictures = CategoryName == NodeTexts::PlanPictures;
        TTreeNode CategoryNode = NoNode;
        for (int Index = Header + 1; Index < Lines.Count(); ++Index) {
            TGedLine& Line = Lines[Index];
            if (Line.Level == 0) {
                break;
            }
            const bool Listed = Line.Level == 1 && (PlanPictures ? Line.Tag == Tags::PlanPicture
                                                                 : IsPictureTag(Line.Tag));
            if (Listed) {
                Line.Owner = Owner;
                const TTreeNode Parent = ItemCategory(CategoryNode, CategoryName);
                Tree.AddChild(Parent, IsChartScriptTag(Line.Tag) ? Line.Tag : Line.XRef, Index);
            }
        }
    }

    using THeaderIndex = std::unordered_map<std::string, std::vector<int>>;

    void IndexReportsAndTables() {
        for (int Index = 0; Index + 1 < Lines.Count(); ++Index) {
            const TGedLine& Line = Lines[Index];
            if (Line.Level != 0) {
                continue;
            }
            if (Line.Tag == Tags::Report) {
                Reports[NameKey(Lines[Index + 1].Value)].push_back(Index);
            } else if (Line.Tag == Tags::Table) {
                Tables[NameKey(Lines[Index + 1].Value)].push_back(Index);
            }
        }
    }

    // Lists every report or table after the record at Header that names it.
    void AddReportsOrTables(int Header, std::string_view CategoryName, const std::string& Owner,
                            const THeaderIndex& Headers, int& Count) {
        const auto Found = Headers.find(NameKey(Owner));
        if (Found == Headers.end()) {
            return;
        }
        const std::vector<int>& Indexes = Found->second;
        TTreeNode CategoryNode = NoNode;
        for (auto At = std::upper_bound(Indexes.begin(), Indexes.end(), Header);
             At != Indexes.end(); ++At) {
            TGedLine& Line = Lines[*At];
            Line.Owner = Owner;
            Tree.AddChild(ItemCategory(CategoryNode, CategoryName), Line.XRef, *At);
            if (DestTypes != nullptr) {
                ++Count;
            }
        }
    }

    TTree& Tree;
    TObjectList& Lines;
    TFieldType* DestTypes;
    TDestinationCounts Counts;
    THeaderIndex Reports;
    THeaderIndex Tables;
    TTreeNode Root = NoNode;
    TTreeNode GroupsNode = NoNode;
    TTreeNode RecordsNode = NoNode;
    TTreeNode ChartsNode = NoNode;
    TTreeNode ElementNode = NoNode;
};

} // namespace

std::string RootText(std::string_view FilePath, TPathStyle Style) {
    const std::string_view Separators = Style == TPathStyle::Windows ? "\\:" : "/";
    const char Slash = Style == TPathStyle::Windows ? '\\' : '/';
    std::string_view Directory;
    const std::size_t Last = FilePath.find_last_of(Separators);
    if (Last != std::string_view::npos) {
        Directory = FilePath.substr(0, Last + 1);
        const bool DropSlash = FilePath[Last] == Slash && Last > 0 &&
                               Separators.find(FilePath[Last - 1]) == std::string_view::npos;
        if (DropSlash) {
            Directory.remove_suffix(1);
        }
    }
    const std::size_t NameStart = Directory.find_last_of(Separators);
    return std::string(NameStart == std::string_view::npos ? Directory
                                                           : Directory.substr(NameStart + 1));
}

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

TTreeNode FindDestElement(const TTree& DestTree, std::string_view Name, bool IncludeGroups) {
    const TTreeNode Root = DestTree.Root();
    if (Root == NoNode) {
        return NoNode;
    }
    for (TTreeNode Category = DestTree.FirstChild(Root); Category != NoNode;
         Category = DestTree.NextSibling(Category)) {
        const std::string& Text = DestTree.Text(Category);
        const bool Searched = Text == NodeTexts::Records || Text == NodeTexts::Charts ||
                              (IncludeGroups && Text == NodeTexts::Groups);
        if (!Searched) {
            continue;
        }
        for (TTreeNode Element = DestTree.FirstChild(Category); Element != NoNode;
             Element = DestTree.NextSibling(Element)) {
            if (SameName(DestTree.Text(Element), Name)) {
                return Element;
            }
        }
    }
    return NoNode;
}

TTreeNode FindDestCategory(const TTree& DestTree, std::string_view ElementName,
                           std::string_view CategoryName, bool IncludeGroups, TDialogs& Dialogs) {
    const TTreeNode Element = FindDestElement(DestTree, ElementName, IncludeGroups);
    if (Element == NoNode) {
        Dialogs.Show(Messages::NoSuchRecordType);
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

} // namespace Orvinder
