// Building definition trees, the destination counts, the lookups and the root text.
#include "definitions/Elements.h"
#include "paths/PathRules.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "support/TreeText.h"
#include "trees/DestLookup.h"
#include "trees/TreeBuilder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

using Testing::Lines;
using Testing::NodeAt;
using Testing::TreeLines;
using Strings = std::vector<std::string>;

using Testing::HostPath;

TEST(BuildTree, ListsElementsAndItemsInListOrder) {
    TObjectList List = Lines({
        "0 HEAD",              // 0
        "0 @ADDRESS@ GROUP",   // 1
        "1 FIELD text",        // 2
        "1 @Label@ PICTURE x", // 3
        "2 CONT more",         // 4
        "1 @Plan@ PLANPIC",    // 5: not listed in a group
        "0 @SEX@ CHOICE",      // 6
        "0 @PERSON@ RECORD",   // 7
        "1 @Photo@ PICTURE",   // 8
        "2 @Deep@ PICTURE",    // 9: level 2, no item
        "1 @Plan1@ PLANPIC",   // 10
        "1 picture lower",     // 11
        "1 EDITPANEL",         // 12
        "0 @EMPTY@ GROUP",     // 13
        "0 @Tbl@ TABLE",       // 14
        "1 OF person",         // 15
        "0 @Rep@ REPORT",      // 16
        "1 OF PERSON",         // 17
        "0 @g@ group",         // 18: not a group
        "0 ACHART",            // 19
        "1 BRIEF",             // 20
        "1 @Anc@ PICTURE",     // 21
        "0 TREE",              // 22
        "1 DETAILED",          // 23
        "0 TREE",              // 24
    });
    TTree Tree;
    BuildTree(Tree, HostPath("/data/Family/control.ged"), List);
    EXPECT_EQ(TreeLines(Tree),
              (Strings{
                  "Family [0]+",        "  Groups [0]+",           "    ADDRESS [1]",
                  "      Pictures [0]", "        Label [3]",       "    EMPTY [13]",
                  "  Records [0]+",     "    PERSON [7]",          "      Pictures [0]",
                  "        Photo [8]",  "      Plan Pictures [0]", "        Plan1 [10]",
                  "      Reports [0]",  "        Rep [16]",        "      Tables [0]",
                  "        Tbl [14]",   "  Charts [0]+",           "    Ancestor Chart [19]",
                  "      Pictures [0]", "        BRIEF [20]",      "        Anc [21]",
                  "    Trees [22]",     "      Pictures [0]",      "        DETAILED [23]",
                  "    Trees [24]",
              }));
    Strings Owners;
    for (const int Index : {3, 5, 8, 10, 14, 16, 20, 23}) {
        Owners.emplace_back(List[Index].Owner());
    }
    EXPECT_EQ(Owners, (Strings{"ADDRESS", "", "PERSON", "PERSON", "PERSON", "PERSON",
                               "Ancestor Chart", "Trees"}));
}

TEST(BuildTree, SourceBuildTouchesNoRegistryAndDestinationBuildCounts) {
    TObjectList List = Lines({"0 HEAD", "0 @P@ RECORD", "0 @C@ CHOICE", "0 @R1@ REPORT", "1 X p",
                              "0 @T1@ TABLE", "1 X P"});
    TTree Tree;
    TFieldType Types;
    const TDestinationCounts Counts = BuildTree(Tree, HostPath("/x/control.ged"), List, Types);
    EXPECT_EQ(Counts.ReportCount, 1);
    EXPECT_EQ(Counts.TableCount, 1);
    EXPECT_EQ(Types.GetState("p"), ftPresent);
    EXPECT_EQ(Types.GetState("c"), ftPresent);
    EXPECT_EQ(Types.GetState("R1"), ftUnknown) << "reports are no field types";
    EXPECT_EQ(Types.EntryCount(), 5);
}

// More names than the registry's table first holds, met again in other spellings: the
// registry holds them in list order, each in its first spelling, and the reports and
// tables are where a source build puts them.
TEST(BuildTree, ABigDestinationRegistersEveryNameInListOrder) {
    Strings Text = {"0 HEAD"};
    std::vector<std::string> Expected = {"date", "text", "longtext"};
    for (int Number = 0; Number < 18000; ++Number) {
        const std::string Name = "N" + std::to_string(Number);
        const char* const Tags[] = {"GROUP", "RECORD", "CHOICE"};
        Text.push_back("0 @" + Name + "@ " + Tags[Number % 3]);
        Expected.push_back(Name);
        if (Number % 10 == 0) {
            // Another spelling of a name already there: no entry of its own.
            Text.push_back("0 @n" + std::to_string(Number / 2) + "@ RECORD");
        }
    }
    for (int Number = 1; Number < 18000; Number += 3) {
        Text.push_back("0 @Rep" + std::to_string(Number) + "@ REPORT");
        Text.push_back("1 OF N" + std::to_string(Number));
    }
    TObjectList List = Lines(Text);
    TTree Tree;
    TFieldType Types;
    const TDestinationCounts Counts = BuildTree(Tree, HostPath("/x/control.ged"), List, Types);
    std::vector<std::string> Names;
    for (int Index = 0; Index < Types.EntryCount(); ++Index) {
        EXPECT_EQ(Types.Entry(Index).State, ftPresent) << Types.Entry(Index).Name;
        Names.push_back(Types.Entry(Index).Name);
    }
    EXPECT_EQ(Names, Expected);
    // The tree a source build makes, which registers nothing.
    TTree SourceTree;
    BuildTree(SourceTree, HostPath("/x/control.ged"), List);
    EXPECT_EQ(TreeLines(Tree), TreeLines(SourceTree));
    int Reports = 0;
    for (const TTreeNode Node : NodesInOrder(Tree)) {
        Reports += Tree.Kind(Node) == TNodeKind::Item && Tree.Text(Node).starts_with("Rep") ? 1 : 0;
    }
    EXPECT_EQ(Counts.ReportCount, Reports);
    EXPECT_GT(Reports, 6000) << "some are listed under two records of one name";
    EXPECT_EQ(Tree.Text(NodeAt(Tree, "Records/N1/Reports/Rep1")), "Rep1");
}

TEST(BuildTree, EmptyListGivesTheRootAlone) {
    TObjectList List;
    TTree Tree;
    TFieldType Types;
    const TDestinationCounts Counts =
        BuildTree(Tree, HostPath("/db/Empty/control.ged"), List, Types);
    EXPECT_EQ(TreeLines(Tree), (Strings{"Empty [0]+"}));
    EXPECT_EQ(CountLabel(Counts.ReportCount), "0/20");
    EXPECT_EQ(CountLabel(Counts.TableCount), "0/20");
}

TEST(BuildTree, OnlyChoicesGiveTheRootAloneAndRegisterTheChoices) {
    TObjectList List = Lines({"0 @SEX@ CHOICE", "1 VALUE m", "0 @Rank@ CHOICE"});
    TTree Tree;
    TFieldType Types;
    BuildTree(Tree, HostPath("/db/C/control.ged"), List, Types);
    EXPECT_EQ(TreeLines(Tree), (Strings{"C [0]+"}));
    ASSERT_EQ(Types.EntryCount(), 5);
    EXPECT_EQ(Types.Entry(3).Name, "SEX");
    EXPECT_EQ(Types.GetState("RANK"), ftPresent);
}

TEST(BuildTree, CategoriesAppearInTheOrderOfTheirFirstElement) {
    TObjectList List = Lines({"0 TREE", "0 @P@ RECORD", "0 @G@ GROUP"});
    TTree Tree;
    BuildTree(Tree, HostPath("/d/control.ged"), List);
    EXPECT_EQ(TreeLines(Tree),
              (Strings{"d [0]+", "  Charts [0]+", "    Trees [0]", "  Records [0]+", "    P [1]",
                       "  Groups [0]+", "    G [2]"}));
}

TEST(BuildTree, ReportAfterTwoRecordsOfOneNameIsListedAndCountedTwice) {
    TObjectList List = Lines({"0 @R0@ REPORT", "1 X person", "0 @Person@ RECORD",
                              "0 @PERSON@ RECORD", "0 @R1@ REPORT", "1 X person", "0 @R2@ REPORT"});
    TTree Tree;
    TFieldType Types;
    const TDestinationCounts Counts = BuildTree(Tree, HostPath("/d/control.ged"), List, Types);
    EXPECT_EQ(TreeLines(Tree),
              (Strings{"d [0]+", "  Records [0]+", "    Person [2]", "      Reports [0]",
                       "        R1 [4]", "    PERSON [3]", "      Reports [0]", "        R1 [4]"}))
        << "R0 stands before its record, R2 is the last line";
    EXPECT_EQ(Counts.ReportCount, 2);
    EXPECT_EQ(List[4].Owner(), "PERSON") << "the last record that lists it";
    EXPECT_EQ(List[0].Owner(), "");
}

TEST(BuildTree, CountsAboveTheLimitAreShownUnchanged) {
    Strings Text = {"0 @P@ RECORD"};
    for (int Index = 0; Index < 23; ++Index) {
        Text.push_back("0 @R" + std::to_string(Index) + "@ REPORT");
        Text.push_back("1 X P");
    }
    TObjectList List = Lines(Text);
    TTree Tree;
    TFieldType Types;
    EXPECT_EQ(CountLabel(BuildTree(Tree, HostPath("/d/control.ged"), List, Types).ReportCount),
              "23/20");
}

TEST(BuildTree, ElementWithoutItemsShowsAPage) {
    TObjectList List = Lines({"0 @G@ GROUP", "1 FIELD text"});
    TTree Tree;
    BuildTree(Tree, HostPath("/d/control.ged"), List);
    const TTreeNode Group = NodeAt(Tree, "Groups/G");
    ASSERT_NE(Group, NoNode);
    EXPECT_EQ(TreeImageIndex(Tree.HasChildren(Group), Tree.IsExpanded(Group)), 2);
    const TTreeNode Groups = NodeAt(Tree, "Groups");
    EXPECT_EQ(TreeImageIndex(Tree.HasChildren(Groups), Tree.IsExpanded(Groups)), 1);
}

TEST(TreeImageIndex, FollowsChildrenAndExpansion) {
    EXPECT_EQ(TreeImageIndex(true, true), 1);
    EXPECT_EQ(TreeImageIndex(true, false), 0);
    EXPECT_EQ(TreeImageIndex(false, false), 2);
    // Without children the expanded flag makes no difference, so a node that lost its children
    // does not keep an open folder.
    EXPECT_EQ(TreeImageIndex(false, true), 2);
}

TEST(BuildTree, RebuildReplacesTheWholeTree) {
    TObjectList List = Lines({"0 @G@ GROUP", "1 @P@ PICTURE"});
    TTree Tree;
    BuildTree(Tree, HostPath("/d/control.ged"), List);
    Tree.Expand(NodeAt(Tree, "Groups/G"));
    Tree.Select(NodeAt(Tree, "Groups/G/Pictures/P"));
    const unsigned Before = Tree.Generation();
    BuildTree(Tree, HostPath("/d/control.ged"), List);
    EXPECT_NE(Tree.Generation(), Before);
    EXPECT_EQ(Tree.Selected(), NoNode);
    EXPECT_FALSE(Tree.IsExpanded(NodeAt(Tree, "Groups/G")));
    EXPECT_EQ(Tree.NodeCount(), 5);
}

class Lookups : public testing::Test {
protected:
    // Runs before each test on members made afresh, so no test sees the dialogs or the tree of
    // another.
    void SetUp() override { BuildTree(Tree, HostPath("/d/control.ged"), List, Types); }

    TObjectList List =
        Lines({"0 @Shared@ GROUP", "1 @Pic@ PICTURE", "0 @OnlyGroup@ GROUP", "0 @Person@ RECORD",
               "1 @Ph@ PICTURE", "0 @SHARED@ RECORD", "0 DCHART"});
    TTree Tree;
    TFieldType Types;
};

TEST_F(Lookups, FindDestElementByNameAcrossCategories) {
    // One lookup for all, so that a name asked again, with groups and without, is
    // answered from what it found last.
    struct TCase {
        const char* Name;
        bool IncludeGroups;
        const char* Found; // a path, or "" for no node
        const char* Why;
    };
    const TCase Cases[] = {
        {"person", true, "Records/Person", ""},
        {"onlygroup", true, "Groups/OnlyGroup", ""},
        {"OnlyGroup", false, "", "a group, and groups left out"},
        {"shared", true, "Groups/Shared", "the category that comes first"},
        {"shared", false, "Records/SHARED", "the first outside the groups"},
        {"descendant chart", false, "Charts/Descendant Chart", ""},
        {"Ph", true, "", "items are never searched"},
    };
    const TDestLookup Lookup(Tree);
    for (const TCase& Case : Cases) {
        const TTreeNode Expected = *Case.Found == '\0' ? NoNode : NodeAt(Tree, Case.Found);
        EXPECT_EQ(Lookup.FindElement(Case.Name, Case.IncludeGroups), Expected)
            << Case.Name << (Case.IncludeGroups ? " with groups: " : " without groups: ")
            << Case.Why;
    }
    EXPECT_EQ(TDestLookup(TTree()).FindElement("Person", true), NoNode);
}

TEST(RootText, FollowsTheHostsPathRules) {
    struct TCase {
        TPathStyle Style;
        const char* Path;
        const char* Text;
    };
    using enum TPathStyle;
    // The text is the name of the folder right above the file. It is empty when there is no such
    // folder, when the file is at a root or directly after a drive, and when two separators leave
    // an empty name between them. Each style splits only at its own separator, so C:\odd is one
    // name under Posix and a/b one name under Windows.
    const TCase Cases[] = {
        {Posix, "/data/Family/control.ged", "Family"},
        {Posix, "/control.ged", ""},
        {Posix, "control.ged", ""},
        {Posix, "Family/control.ged", "Family"},
        {Posix, "/a b/Fa mily/control.ged", "Fa mily"},
        {Posix, "/data//control.ged", ""},
        {Posix, "/home/me/C:\\odd/control.ged", "C:\\odd"},
        {Windows, "D:\\Data\\Family\\control.ged", "Family"},
        {Windows, "D:\\control.ged", ""},
        {Windows, "D:control.ged", ""},
        {Windows, "\\\\server\\share\\Db\\control.ged", "Db"},
        {Windows, "Db\\control.ged", "Db"},
        {Windows, "D:\\Data\\\\control.ged", ""},
        {Windows, "D:\\a/b\\control.ged", "a/b"},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(RootText(Case.Path, Case.Style), Case.Text) << Case.Path;
    }
    // Without a style the host's rules apply. Under Windows rules this path has no separator at
    // all, so it has no folder to name.
    EXPECT_EQ(RootText("/data/Family/control.ged"), HostPathStyle == Posix ? "Family" : "");
}

TEST(DistinctFolderNames, TakeAsMuchOfThePathAsTellsTheFoldersApart) {
    struct TCase {
        TPathStyle Style;
        std::vector<std::string> Paths;
        std::vector<std::string> Names;
    };
    using enum TPathStyle;
    const TCase Cases[] = {
        {Posix, {}, {}},
        {Posix, {"/a/Parish/control.ged", "/b/Chapel/control.ged"}, {"Parish", "Chapel"}},
        {Posix,
         {"/a/Parish/control.ged", "/b/Parish/control.ged", "/b/Chapel/control.ged"},
         {"a/Parish", "b/Parish", "Chapel"}},
        // Up to the first folder that differs, however far up that is.
        {Posix,
         {"/x/one/Parish/control.ged", "/y/one/Parish/control.ged"},
         {"x/one/Parish", "y/one/Parish"}},
        // A path that has no more to give stays as it is; the other goes on.
        {Posix, {"/Parish/control.ged", "/a/Parish/control.ged"}, {"Parish", "a/Parish"}},
        {Posix,
         {"/a/Parish/control.ged", "/b/Parish/control.ged", "/c/a/Parish/control.ged"},
         {"a/Parish", "b/Parish", "c/a/Parish"}},
        // One folder named twice: nothing tells the two apart.
        {Posix, {"/a/Parish/control.ged", "/a/Parish/control.ged"}, {"Parish", "Parish"}},
        // Names are told apart by their bytes, case and all, and doubled separators
        // make no empty folder.
        {Posix, {"/a//Parish/control.ged", "/A/Parish/control.ged"}, {"a//Parish", "A/Parish"}},
        {Windows,
         {"C:\\Data\\Parish\\control.ged", "D:\\Data\\Parish\\control.ged",
          "\\\\server\\share\\Parish\\control.ged"},
         {"C:\\Data\\Parish", "D:\\Data\\Parish", "share\\Parish"}},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(DistinctFolderNames(Case.Paths, Case.Style), Case.Names)
            << (Case.Paths.empty() ? "none" : Case.Paths.front());
    }
}

// A tree built straight from the walks the builder must reproduce: for every record
// a walk of its reports and tables from the record to the end of the list.
class TReferenceBuild {
public:
    // A null Types makes this a source build: no names are registered and nothing is counted. The
    // tree, the lines and the registry belong to the caller and must outlive this object.
    TReferenceBuild(TTree& Tree, TObjectList& Lines, TFieldType* Types)
        : Tree(Tree), Lines(Lines), Types(Types) {}

    TDestinationCounts Run(const std::string& Path) {
        Tree.Clear();
        const TTreeNode Root = Tree.AddRoot(RootText(Path), 0);
        TTreeNode Groups = NoNode, Records = NoNode, Charts = NoNode;
        auto Category = [&](TTreeNode& Node, const char* Text) {
            if (Node == NoNode) {
                Node = Tree.AddChild(Root, TNodeKind::Category, Text, 0);
            }
            return Node;
        };
        for (int Index = 0; Index < Lines.Count(); ++Index) {
            const TGedLine& Line = Lines[Index];
            if (Line.Level() != 0) {
                continue;
            }
            if (Line.Tag() == "GROUP") {
                Element = Tree.AddChild(Category(Groups, "Groups"), TNodeKind::Element, Line.XRef(),
                                        Index);
                AddItems(Index + 1, "Pictures", Line.XRef());
                Register(Line.XRef());
            } else if (Line.Tag() == "RECORD") {
                Element = Tree.AddChild(Category(Records, "Records"), TNodeKind::Element,
                                        Line.XRef(), Index);
                for (const char* Name : {"Pictures", "Plan Pictures", "Reports", "Tables"}) {
                    AddItems(Index + 1, Name, Line.XRef());
                }
                Register(Line.XRef());
            } else if (Line.Tag() == "ACHART" || Line.Tag() == "DCHART" || Line.Tag() == "TREE") {
                // Static texts: a tree node keeps a view of its text, and a line of its owner.
                const std::string_view Text = Line.Tag() == "ACHART"   ? "Ancestor Chart"
                                              : Line.Tag() == "DCHART" ? "Descendant Chart"
                                                                       : "Trees";
                Element =
                    Tree.AddChild(Category(Charts, "Charts"), TNodeKind::Element, Text, Index);
                AddItems(Index + 1, "Pictures", Text);
            } else if (Line.Tag() == "CHOICE") {
                Register(Line.XRef());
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
    void Register(std::string_view Name) {
        if (Types) {
            Types->SetState(Name, ftPresent);
        }
    }

    void AddItems(int Start, std::string_view Category, std::string_view Owner) {
        TTreeNode CategoryNode = NoNode;
        for (int Index = Start; Index < Lines.Count(); ++Index) {
            TGedLine& Line = Lines[Index];
            if (Line.Level() == 0 && (Category == "Pictures" || Category == "Plan Pictures")) {
                break;
            }
            const bool Next = Index + 1 < Lines.Count();
            const bool Listed =
                (Category == "Pictures" && Line.Level() == 1 &&
                 (Line.Tag() == "PICTURE" || Line.Tag() == "BRIEF" || Line.Tag() == "NORMAL" ||
                  Line.Tag() == "DETAILED")) ||
                (Category == "Plan Pictures" && Line.Level() == 1 && Line.Tag() == "PLANPIC") ||
                (Category == "Reports" && Line.Level() == 0 && Line.Tag() == "REPORT" && Next &&
                 SameName(Lines[Index + 1].Value(), Owner)) ||
                (Category == "Tables" && Line.Level() == 0 && Line.Tag() == "TABLE" && Next &&
                 SameName(Lines[Index + 1].Value(), Owner));
            if (!Listed) {
                continue;
            }
            Line.SetOwner(Owner);
            if (CategoryNode == NoNode) {
                CategoryNode = Tree.AddChild(Element, TNodeKind::ItemCategory, Category, 0);
            }
            const bool Script =
                Line.Tag() == "BRIEF" || Line.Tag() == "NORMAL" || Line.Tag() == "DETAILED";
            Tree.AddChild(CategoryNode, TNodeKind::Item, Script ? Line.Tag() : Line.XRef(), Index);
            if (Types && Category == "Reports") {
                ++Counts.ReportCount;
            }
            if (Types && Category == "Tables") {
                ++Counts.TableCount;
            }
        }
    }

    TTree& Tree;
    TObjectList& Lines;
    TFieldType* Types;
    // The element node that Run added last. AddItems reads it, so the node has to be added before
    // its items are looked for.
    TTreeNode Element = NoNode;
    TDestinationCounts Counts;
};

Strings RandomFile(std::mt19937& Random) {
    // Few names, so that they clash often: A with a and Person with PERSON differ only in case.
    // The empty one gives a line without a name or a value.
    const Strings Names = {"A", "a", "B", "Person", "PERSON", "x y", ""};
    const Strings LevelZero = {"GROUP",  "RECORD", "CHOICE", "REPORT", "TABLE",
                               "ACHART", "DCHART", "TREE",   "group",  "OTHER"};
    // REPORT and TABLE are here as well, at levels where they must not be listed, and so is a
    // lower-case picture, which is no item.
    const Strings Inner = {"PICTURE", "PLANPIC",   "BRIEF",   "NORMAL", "DETAILED", "CONT",
                           "FIELD",   "EDITPANEL", "picture", "REPORT", "TABLE"};
    auto Pick = [&](const Strings& From) {
        // Both bounds are inclusive, hence the size less one. From must not be empty, or the upper
        // bound would wrap around to a huge number.
        return From[std::uniform_int_distribution<std::size_t>(0, From.size() - 1)(Random)];
    };
    Strings Text;
    const int Count = std::uniform_int_distribution<int>(0, 60)(Random);
    for (int Index = 0; Index < Count; ++Index) {
        // About one line in four is of level 0, so an element has some three lines below it on
        // average. Reports and tables are often followed by another level 0 line or by the end of
        // the list.
        const bool Header = std::uniform_int_distribution<int>(0, 3)(Random) == 0;
        const std::string Name = Pick(Names);
        const std::string XRef = Name.empty() ? "" : "@" + Name + "@ ";
        if (Header) {
            Text.push_back("0 " + XRef + Pick(LevelZero) + " " + Pick(Names));
        } else {
            const int Level = std::uniform_int_distribution<int>(1, 3)(Random);
            Text.push_back(std::to_string(Level) + " " + XRef + Pick(Inner) + " " + Pick(Names));
        }
    }
    return Text;
}

// The kind of every node, in tree order.
std::vector<int> KindsInOrder(const TTree& Tree) {
    std::vector<int> Kinds;
    for (const TTreeNode Node : NodesInOrder(Tree)) {
        Kinds.push_back(static_cast<int>(Tree.Kind(Node)));
    }
    return Kinds;
}

// Builds Text with the builder and with the reference walk, and expects the same
// tree, kinds, owners, counts and registered names.
void ExpectTheReferenceBuild(const Strings& Text, const std::string& Case) {
    TObjectList Fast = Lines(Text);
    TObjectList Slow = Lines(Text);
    TTree FastTree, SlowTree;
    TFieldType FastTypes, SlowTypes;
    const TDestinationCounts FastCounts = BuildTree(FastTree, "/r/D/control.ged", Fast, FastTypes);
    const TDestinationCounts SlowCounts =
        TReferenceBuild(SlowTree, Slow, &SlowTypes).Run("/r/D/control.ged");
    ASSERT_EQ(TreeLines(FastTree), TreeLines(SlowTree)) << Case;
    ASSERT_EQ(KindsInOrder(FastTree), KindsInOrder(SlowTree)) << Case;
    // The kinds, from the root down, are those of the depths.
    for (const TTreeNode Node : NodesInOrder(FastTree)) {
        ASSERT_EQ(static_cast<int>(FastTree.Kind(Node)), NodeDepth(FastTree, Node)) << Case;
    }
    ASSERT_EQ(FastCounts.ReportCount, SlowCounts.ReportCount) << Case;
    ASSERT_EQ(FastCounts.TableCount, SlowCounts.TableCount) << Case;
    ASSERT_EQ(FastTypes.EntryCount(), SlowTypes.EntryCount()) << Case;
    for (int Index = 0; Index < FastTypes.EntryCount(); ++Index) {
        ASSERT_EQ(FastTypes.Entry(Index).Name, SlowTypes.Entry(Index).Name) << Case;
    }
    for (int Index = 0; Index < Fast.Count(); ++Index) {
        ASSERT_EQ(Fast[Index].Owner(), Slow[Index].Owner()) << Case << " line " << Index;
    }
}

TEST(BuildTree, MatchesTheReferenceWalkOnRandomFiles) {
    std::mt19937 Random(20261218);
    for (int Round = 0; Round < 400; ++Round) {
        ExpectTheReferenceBuild(RandomFile(Random), "round " + std::to_string(Round));
    }
}

// A file of some thousand elements as databases have them, each kind of element
// many times over: records of one name in several spellings, each listing the
// reports and tables that follow it, which name records before and after them or
// none; charts with scripts; items at other levels; a header as the last line.
TEST(BuildTree, MatchesTheReferenceWalkOnALongFile) {
    std::mt19937 Random(4242);
    const auto Below = [&](int Limit) {
        return std::uniform_int_distribution<int>(0, Limit - 1)(Random);
    };
    constexpr int Elements = 3000;
    const char* const Spellings[] = {"Rec", "REC", "rec"};
    const char* const Charts[] = {"ACHART", "DCHART", "TREE"};
    const char* const Scripts[] = {"BRIEF", "NORMAL", "DETAILED"};
    Strings Text = {"0 HEAD"};
    for (int Element = 0; Element < Elements; ++Element) {
        const std::string Name = Spellings[Below(3)] + std::to_string(Below(Elements / 3));
        const std::string Number = std::to_string(Element);
        switch (Below(10)) {
        case 0:
            Text.insert(Text.end(),
                        {"0 @G" + Name + "@ GROUP", "1 FIELD text", "1 @Gp" + Number + "@ PICTURE",
                         "2 CONT x", "1 @GPlan@ PLANPIC"});
            break;
        case 1:
        case 2:
        case 3:
            Text.insert(Text.end(), {"0 @" + Name + "@ RECORD", "1 FIELD date"});
            for (int Item = Below(4); Item > 0; --Item) {
                Text.push_back(Below(2) == 0 ? "1 @Plan" + std::to_string(Item) + "@ PLANPIC"
                                             : "1 @Card" + std::to_string(Item) + "@ PICTURE 1");
            }
            if (Below(4) == 0) {
                Text.insert(Text.end(), {"2 @Deep@ PICTURE", "1 BRIEF"});
            }
            break;
        case 4:
            Text.insert(Text.end(), {"0 @C" + Name + "@ CHOICE", "1 VALUE a"});
            break;
        case 5:
            Text.push_back(std::string("0 ") + Charts[Below(3)]);
            for (int Item = Below(4); Item > 0; --Item) {
                Text.push_back(Below(2) == 0 ? std::string("1 ") + Scripts[Below(3)]
                                             : "1 @Cp" + std::to_string(Item) + "@ PICTURE");
            }
            break;
        case 6:
        case 7:
            Text.insert(Text.end(), {"0 @Rep" + Number + "@ REPORT", "1 OF " + Name, "1 TITLE t"});
            break;
        case 8:
            Text.insert(Text.end(), {"0 @Tbl" + Number + "@ TABLE", "1 OF " + Name});
            break;
        default:
            Text.insert(Text.end(), {"0 @X" + Name + "@ OTHER", "1 @Pic@ PICTURE"});
            break;
        }
    }
    Text.push_back("0 @Last@ REPORT");
    ExpectTheReferenceBuild(Text, "a long file");
}

} // namespace
} // namespace Orvinder
