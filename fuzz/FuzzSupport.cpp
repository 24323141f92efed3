// Checks and scripted answers shared by the fuzz targets.
#include "FuzzSupport.h"

#include "definitions/Elements.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Orvinder::Fuzzing {

// Gives fuzz targets ways to judge a result and to drive dialogs from raw input. ReadsBackAs
// compares two line lists and leaves the failing to its caller, while CheckTree walks a built tree
// against the list its nodes index into and ends the process through Fail at the first broken
// rule. Describe words a line for these reports. SplitCopyInput cuts one input into two files and
// answer bits, and TAnswerScript turns such bits into dialog answers, keeping its place between
// questions.
void Fail(std::string_view What, std::string_view Detail) {
    // A string_view need not end in a null character, so the length goes along as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "\n*** Fuzz check failed: %.*s\n", static_cast<int>(What.size()),
                 What.data());
    if (!Detail.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(Detail.size()), Detail.data());
    }
    std::abort();
}

// A level 1 line with tag T, value V and no cross-reference gives {1, '', 'T', 'V'}. The owner is
// left out, which is why Snapshot adds it.
std::string Describe(const TGedLine& Line) {
    std::string Text = "{" + std::to_string(Line.Level()) + ", '";
    Text.append(Line.XRef()).append("', '").append(Line.Tag()).append("', '");
    return Text.append(Line.Value()).append("'}");
}

namespace {

// Whether Read is what reading the written form of Kept gives.
bool ReadsBackAs(const TGedLine& Kept, const TGedLine& Read) {
    const std::string_view KeptValue = Kept.Value() == " " ? std::string_view() : Kept.Value();
    return Read.Level() == Kept.Level() && Read.XRef() == Kept.XRef() &&
           Read.Tag() == Kept.Tag() && Read.Value() == KeptValue;
}

} // namespace

bool ReadsBackAs(const TObjectList& InMemory, const TObjectList& ReadBack,
                 std::string& Difference) {
    for (int Index = 0; Index < InMemory.Count(); ++Index) {
        if (Index >= ReadBack.Count()) {
            Difference = "line " + std::to_string(Index) + " " + Describe(InMemory[Index]) +
                         " is not read back";
            return false;
        }
        const TGedLine& Kept = InMemory[Index];
        const TGedLine& Read = ReadBack[Index];
        if (!ReadsBackAs(Kept, Read)) {
            Difference = "line " + std::to_string(Index) + " " + Describe(Kept) +
                         " is read back as " + Describe(Read);
            return false;
        }
    }
    if (ReadBack.Count() != InMemory.Count()) {
        Difference = std::to_string(ReadBack.Count() - InMemory.Count()) + " more lines read back";
        return false;
    }
    return true;
}

bool KeepsLinesInOrder(const TObjectList& Before, const std::vector<bool>& Removed,
                       const TObjectList& After, std::string& Difference) {
    int Next = 0;
    for (int Index = 0; Index < Before.Count(); ++Index) {
        if (Removed[static_cast<std::size_t>(Index)]) {
            continue;
        }
        while (Next < After.Count() && !ReadsBackAs(Before[Index], After[Next])) {
            ++Next;
        }
        if (Next == After.Count()) {
            Difference = "line " + std::to_string(Index) + " " + Describe(Before[Index]) +
                         " is not kept in its order";
            return false;
        }
        ++Next;
    }
    return true;
}

std::string Snapshot(const TObjectList& Lines) {
    std::string Result;
    for (int Index = 0; Index < Lines.Count(); ++Index) {
        Result += Describe(Lines[Index]);
        Result.append(" owner '").append(Lines[Index].Owner()).append("'\n");
    }
    return Result;
}

namespace {

// Groups and records have one tag each, while a chart header is a line whose tag ChartNodeText
// gives a text for. An unknown category yields false, so an element under it fails the check.
bool IsElementHeader(const TGedLine& Line, std::string_view Category) {
    if (Line.Level() != 0) {
        return false;
    }
    if (Category == NodeTexts::Groups) {
        return Line.Tag() == Tags::Group;
    }
    if (Category == NodeTexts::Records) {
        return Line.Tag() == Tags::Record;
    }
    return Category == NodeTexts::Charts && !ChartNodeText(Line.Tag()).empty();
}

// Both kinds of pictures are level 1 lines, inside an element; reports and tables are level 0
// lines of their own.
bool IsItemOf(const TGedLine& Line, std::string_view Category) {
    if (Category == NodeTexts::Pictures) {
        return Line.Level() == 1 && (Line.Tag() == Tags::Picture || IsChartScriptTag(Line.Tag()));
    }
    if (Category == NodeTexts::PlanPictures) {
        return Line.Level() == 1 && Line.Tag() == Tags::PlanPicture;
    }
    if (Category == NodeTexts::Reports) {
        return Line.Level() == 0 && Line.Tag() == Tags::Report;
    }
    return Category == NodeTexts::Tables && Line.Level() == 0 && Line.Tag() == Tags::Table;
}

// Needs a node at depth 4 whose index CheckTree has already found to be inside Lines: the parent
// is then the category and the grandparent the element.
void CheckItem(const TTree& Tree, TTreeNode Item, const TObjectList& Lines, TListedCounts& Counts) {
    const TTreeNode CategoryNode = Tree.Parent(Item);
    const std::string_view Category = Tree.Text(CategoryNode);
    const TGedLine& Line = Lines[Tree.Data(Item)];
    if (!IsItemOf(Line, Category)) {
        Fail("an item node does not stand for an item of its category", Describe(Line));
    }
    // Reports and tables listed under two records keep the last as owner.
    const bool OwnerIsUnique =
        Category == NodeTexts::Pictures || Category == NodeTexts::PlanPictures;
    if (OwnerIsUnique && Line.Owner() != Tree.Text(Tree.Parent(CategoryNode))) {
        Fail("an item's owner is not the element it is listed under", Describe(Line));
    }
    // Nodes are counted, not lines, so one report listed under two records adds two.
    Counts.Reports += Category == NodeTexts::Reports ? 1 : 0;
    Counts.Tables += Category == NodeTexts::Tables ? 1 : 0;
}

} // namespace

TListedCounts CheckTree(const TTree& Tree, const TObjectList& Lines) {
    TListedCounts Counts;
    // Depth first with each node's depth: 0 the root, 1 categories, 2 elements, 3
    // item categories, 4 items, each node of the kind of its depth.
    std::vector<std::pair<TTreeNode, int>> Pending;
    for (TTreeNode Root = Tree.Root(); Root != NoNode; Root = Tree.NextSibling(Root)) {
        Pending.emplace_back(Root, 0);
    }
    while (!Pending.empty()) {
        const auto [Node, Depth] = Pending.back();
        Pending.pop_back();
        Check(Depth <= 4, "a node deeper than an item");
        const TNodeKind Kind = Tree.Kind(Node);
        Check(static_cast<int>(Kind) == Depth, "a node's kind is not that of its depth");
        const int Index = Tree.Data(Node);
        if (Kind == TNodeKind::Element || Kind == TNodeKind::Item) {
            Check(Index >= 0 && Index < Lines.Count(), "a node's line index is outside the list");
        } else {
            Check(Index == 0, "a root or category node carries a line index other than 0");
        }
        if (Kind == TNodeKind::Element &&
            !IsElementHeader(Lines[Index], Tree.Text(Tree.Parent(Node)))) {
            Fail("an element node does not stand for an element header", Describe(Lines[Index]));
        }
        if (Kind == TNodeKind::Item) {
            CheckItem(Tree, Node, Lines, Counts);
        }
        for (TTreeNode Child = Tree.FirstChild(Node); Child != NoNode;
             Child = Tree.NextSibling(Child)) {
            Pending.emplace_back(Child, Depth + 1);
        }
    }
    return Counts;
}

TAnswer TAnswerScript::ShowMessage(const std::string&, TMessageType, TButtons Buttons, int) {
    if (Buttons == TButtons::Ok) {
        return TAnswer::Ok;
    }
    // One bit is taken per question with a choice, whichever buttons it has, so the answers stay
    // in step with the questions.
    const bool Agrees = NextBit();
    if (Buttons == TButtons::YesNo) {
        return Agrees ? TAnswer::Yes : TAnswer::No;
    }
    return Agrees ? TAnswer::Ok : TAnswer::Cancel;
}

bool TAnswerScript::NextBit() {
    if (Bits.empty()) {
        return true;
    }
    // Bits run from the lowest of each byte: 0x05 gives 1, 0, 1 and then five zeros. With one
    // byte, position 9 wraps to bit 1.
    const std::size_t Bit = Position++ % (Bits.size() * 8);
    return (static_cast<unsigned char>(Bits[Bit / 8]) >> (Bit % 8) & 1) != 0;
}

namespace {

constexpr std::string_view Separator = "====";

// The start of the next line from From on that reads "====" (ended by a line feed,
// a carriage return and a line feed, or the end of the input), and the start of
// the line after it; npos for both when there is none.
std::pair<std::size_t, std::size_t> FindSeparator(std::string_view Input, std::size_t From) {
    for (std::size_t At = Input.find(Separator, From); At != std::string_view::npos;
         At = Input.find(Separator, At + 1)) {
        // A match at From counts as a line start without a look at the character before it, so
        // From must itself start a line. Past that test At is at least 1, and At - 1 stays in
        // range.
        if (At != From && Input[At - 1] != '\n') {
            continue;
        }
        std::size_t After = At + Separator.size();
        if (After < Input.size() && Input[After] == '\r') {
            ++After;
        }
        // Tested before Input[After] is read, which would otherwise lie past the end. The returned
        // After equals the size, from which substr gives an empty view.
        if (After == Input.size()) {
            return {At, After};
        }
        if (Input[After] == '\n') {
            return {At, After + 1};
        }
    }
    return {std::string_view::npos, std::string_view::npos};
}

} // namespace

// "A\n====\nB\n====\nC" gives the source "A\n", the destination "B\n" and the answers "C". The
// results are views into Input, whose bytes must outlive them.
TCopyInput SplitCopyInput(std::string_view Input) {
    const auto [FirstAt, FirstAfter] = FindSeparator(Input, 0);
    if (FirstAt == std::string_view::npos) {
        return {Input, Input, {}};
    }
    // The destination runs to the end of the input for now and is cut short below if a second
    // separator follows.
    TCopyInput Result{Input.substr(0, FirstAt), Input.substr(FirstAfter), {}};
    const auto [SecondAt, SecondAfter] = FindSeparator(Input, FirstAfter);
    if (SecondAt != std::string_view::npos) {
        Result.Destination = Input.substr(FirstAfter, SecondAt - FirstAfter);
        Result.Answers = Input.substr(SecondAfter);
    }
    return Result;
}

} // namespace Orvinder::Fuzzing
