// The diff of one entry: its lines and its counterpart's read as the comparison reads them,
// the edit script from dtl, grouped into hunks as GNU diff -u groups them.
#include "EntryDiff.h"

#include "comparing/EntryLines.h"

#include <algorithm>
#include <cstddef>
#include <dtl/dtl.hpp>

namespace Orvinder {

namespace {

// Lines of context around each change, as diff -u shows them.
constexpr std::size_t ContextLines = 3;

using TLines = std::vector<const TGedLine*>;

// The comparison's own equality of lines, so that a diff has a change exactly when
// the comparison finds the entry differing.
class TSameParts : public dtl::Compare<const TGedLine*> {
public:
    bool impl(const TGedLine* const& Left, const TGedLine* const& Right) const override {
        return Left->SameParts(*Right);
    }
};

template <TEntrySide Side>
TLines EntryLines(const TObjectList& Lines, int Head, TCopyKind Kind) {
    TEntryWalk<Side> Walk(Lines, Head, Kind);
    TLines Entry = {&Walk.Head()};
    while (const TGedLine* const Line = Walk.Next()) {
        Entry.push_back(Line);
    }
    return Entry;
}

std::string TextOf(const TGedLine& Line) {
    std::string Text;
    Line.WriteLine(Text);
    Text.resize(Text.size() - 2); // the CR LF the save ends it with
    return Text;
}

// The edit script of Old into New: removed lines before added ones where they meet,
// as diff -u shows a change.
std::vector<TLineEdit> EditsOf(const TLines& Old, const TLines& New) {
    std::vector<TLineEdit> Edits;
    dtl::Diff<const TGedLine*, TLines, TSameParts> Diff(Old, New, true, TSameParts());
    Diff.compose();
    for (const auto& [Line, Info] : Diff.getSes().getSequence()) {
        Edits.push_back({Info.type == dtl::SES_ADD      ? '+'
                         : Info.type == dtl::SES_DELETE ? '-'
                                                        : ' ',
                         Line});
    }
    return Edits;
}

// The place diff -u gives a run of Count lines whose first is line First: that line,
// or for no lines the line before.
int StartOf(int First, int Count) {
    return Count > 0 ? First : First - 1;
}

// The edits grouped into hunks: each change with up to three lines of context on
// either side, and two changes with at most twice that many lines between them in
// one hunk. DestFirst and SourceFirst are the file line numbers of each side's first
// line.
std::vector<TDiffHunk> HunksOf(const std::vector<TLineEdit>& Edits, int DestFirst,
                               int SourceFirst) {
    std::vector<TDiffHunk> Hunks;
    const auto IsChange = [&](std::size_t At) { return Edits[At].Mark != ' '; };
    std::size_t Next = 0;
    int DestBefore = 0;   // dest lines among the edits before Next
    int SourceBefore = 0; // source lines likewise
    const auto Pass = [&](std::size_t At) {
        DestBefore += Edits[At].Mark != '+' ? 1 : 0;
        SourceBefore += Edits[At].Mark != '-' ? 1 : 0;
    };
    for (;;) {
        std::size_t Change = Next;
        while (Change < Edits.size() && !IsChange(Change)) {
            ++Change;
        }
        if (Change == Edits.size()) {
            return Hunks;
        }
        const std::size_t Start =
            std::max(Next, Change >= ContextLines ? Change - ContextLines : 0);
        for (; Next < Start; ++Next) {
            Pass(Next);
        }
        std::size_t LastChange = Change;
        for (std::size_t At = Change + 1;
             At < Edits.size() && At - LastChange <= 2 * ContextLines + 1; ++At) {
            if (IsChange(At)) {
                LastChange = At;
            }
        }
        const std::size_t End = std::min(Edits.size(), LastChange + ContextLines + 1);
        TDiffHunk Hunk;
        const int DestAt = DestFirst + DestBefore;
        const int SourceAt = SourceFirst + SourceBefore;
        for (; Next < End; ++Next) {
            Hunk.DestCount += Edits[Next].Mark != '+' ? 1 : 0;
            Hunk.SourceCount += Edits[Next].Mark != '-' ? 1 : 0;
            Hunk.Lines.push_back({Edits[Next].Mark, TextOf(*Edits[Next].Line)});
            Pass(Next);
        }
        Hunk.DestStart = StartOf(DestAt, Hunk.DestCount);
        Hunk.SourceStart = StartOf(SourceAt, Hunk.SourceCount);
        Hunks.push_back(std::move(Hunk));
    }
}

} // namespace

std::optional<TEntryDiff> DiffEntry(const TTree& SourceTree, const TObjectList& SourceLines,
                                    TDestLookup& Dest, const TObjectList& DestLines,
                                    TTreeNode SourceNode) {
    std::optional<TNodeStatus> Status =
        NodeStatusOf(SourceTree, SourceLines, Dest, DestLines, SourceNode);
    if (!Status) {
        return std::nullopt;
    }
    TEntryDiff Diff{std::move(*Status), {}};
    const TCompareStatus Compared = Diff.Status.Status;
    if (Compared != TCompareStatus::New && Compared != TCompareStatus::Differs) {
        return Diff;
    }
    const TCopyKind Kind = Diff.Status.Kind;
    const int Head = SourceTree.Data(SourceNode);
    const TLines Source = EntryLines<TEntrySide::Copied>(SourceLines, Head, Kind);
    TLines Counterpart;
    // A new entry has no lines on the destination's side, which diff -u numbers as
    // starting at line 0.
    int DestFirst = 1;
    if (Compared == TCompareStatus::Differs) {
        const TTreeNode Found = FindCounterpart(Dest, SourceLines[Head], Kind).Node;
        const int DestHead = Dest.Tree().Data(Found);
        Counterpart = EntryLines<TEntrySide::Replaced>(DestLines, DestHead, Kind);
        DestFirst = DestHead + 1;
    }
    Diff.Hunks = HunksOf(EditsOf(Counterpart, Source), DestFirst, Head + 1);
    return Diff;
}

namespace {

TLines AllLines(const TObjectList& List) {
    TLines Lines;
    Lines.reserve(static_cast<std::size_t>(List.Count()));
    for (int Index = 0; Index < List.Count(); ++Index) {
        Lines.push_back(&List[Index]);
    }
    return Lines;
}

} // namespace

std::vector<TLineEdit> EditScriptOf(const TObjectList& Old, const TObjectList& New) {
    return EditsOf(AllLines(Old), AllLines(New));
}

std::vector<TDiffHunk> DiffLists(const TObjectList& Old, const TObjectList& New) {
    return HunksOf(EditScriptOf(Old, New), 1, 1);
}

std::string HunksText(const std::vector<TDiffHunk>& Hunks) {
    std::string Text;
    for (const TDiffHunk& Hunk : Hunks) {
        Text += "@@ -" + std::to_string(Hunk.DestStart) + ',' + std::to_string(Hunk.DestCount) +
                " +" + std::to_string(Hunk.SourceStart) + ',' + std::to_string(Hunk.SourceCount) +
                " @@\n";
        for (const TDiffLine& Line : Hunk.Lines) {
            Text += Line.Mark;
            Text += Line.Text;
            Text += '\n';
        }
    }
    return Text;
}

std::string DiffHeader(std::string_view Destination, std::string_view Source,
                       std::string_view Path) {
    std::string Header = "--- ";
    Header.append(Destination).append("/").append(Path).append("\n+++ ");
    Header.append(Source).append("/").append(Path).append("\n");
    return Header;
}

} // namespace Orvinder
