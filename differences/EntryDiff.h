// DiffEntry: the unified diff of one source entry against its counterpart in the destination.
#pragma once

#include "comparing/Comparison.h"
#include "definitions/ObjectList.h"
#include "trees/DestLookup.h"
#include "trees/Tree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// One line of a hunk: ' ' in both, '-' only in the destination, '+' only in the
// source; Text is the line's written form without its line end.
struct TDiffLine {
    char Mark;
    std::string Text;
    bool operator==(const TDiffLine&) const = default;
};

// "@@ -DestStart,DestCount +SourceStart,SourceCount @@": 1-based places of the lines
// in their own files (a list's line at index I is line I + 1 of its file as the save
// writes it); a count of 0 has the start of the line before, as GNU diff -u numbers
// it (so a new entry is "-0,0").
struct TDiffHunk {
    int DestStart = 0, DestCount = 0, SourceStart = 0, SourceCount = 0;
    std::vector<TDiffLine> Lines;
    bool operator==(const TDiffHunk&) const = default;
};

// The differences of one source node that "Copy >>" can copy (one with a status).
struct TEntryDiff {
    TNodeStatus Status;
    // Empty for Same and NoOwner; for New every source line added.
    std::vector<TDiffHunk> Hunks;
};

// The node's status as the comparison gives it (TNodeComparer's rules, the
// counterpart found as the copy and the marks find it), and the unified diff, with
// three lines of context, of the counterpart's lines against the source's lines of
// the entry: the element or item with every line under it, as the comparison reads
// them (TEntryWalk). Lines are equal when the comparison finds them equal, so a
// differing entry always has a hunk, even where two lines differ in no more than
// how a value of one space is written. nullopt for a node without a status. It
// costs what the entry's lines cost, not what the files' lines cost; it shows no
// message and changes nothing.
std::optional<TEntryDiff> DiffEntry(const TTree& SourceTree, const TObjectList& SourceLines,
                                    TDestLookup& Dest, const TObjectList& DestLines,
                                    TTreeNode SourceNode);

// One step of the edit script that turns one list of lines into another: ' ' keeps
// the old line, '-' removes it and '+' adds Line, of the new list. Line is the old
// list's for ' ' and '-'.
struct TLineEdit {
    char Mark;
    const TGedLine* Line;
};

// The shortest edit script (from dtl) of Old into New, lines being equal as the
// comparison finds them; removed lines come before added ones where they meet.
std::vector<TLineEdit> EditScriptOf(const TObjectList& Old, const TObjectList& New);

// The unified diff of the whole list Old against New, with three lines of context
// and each side's lines numbered by their places in their own list (index I is
// line I + 1), as a save writes them; "-" lines are Old's, "+" lines New's.
std::vector<TDiffHunk> DiffLists(const TObjectList& Old, const TObjectList& New);

// The hunks as text: each "@@ ... @@" header and its lines, every line ended by
// "\n"; empty for no hunks.
std::string HunksText(const std::vector<TDiffHunk>& Hunks);

// The two lines that open the diff of the entry at Path: "--- DEST/NODE" and
// "+++ SOURCE/NODE", each ended by "\n", with the databases named as the caller
// names them and Path as NodePath writes it.
std::string DiffHeader(std::string_view Destination, std::string_view Source,
                       std::string_view Path);

} // namespace Orvinder
