// TComparison: the status of every source node that "Copy >>" can copy, against the destination.
#pragma once

#include "Counterparts.h"
#include "definitions/ObjectList.h"
#include "trees/Tree.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// New: the destination has no counterpart. Same or Differs: it has one, with the
// same or with other lines. NoOwner: an item, report or table whose owner is
// missing from the destination, so that it cannot go there. NoScript: a chart
// script whose chart in the destination has no script of its tag, which the copy
// would replace: a chart script is never added.
enum class TCompareStatus { New, Same, Differs, NoOwner, NoScript };

// Every status, in the order of the enumeration.
inline constexpr std::array<TCompareStatus, 5> AllStatuses = {
    TCompareStatus::New, TCompareStatus::Same, TCompareStatus::Differs, TCompareStatus::NoOwner,
    TCompareStatus::NoScript};

// "new", "same", "differs", "no-owner", "no-script".
std::string_view StatusWord(TCompareStatus Status);
std::optional<TCompareStatus> StatusOfWord(std::string_view Word);

// "group", "record", "picture", "plan-picture", "chart-script", "report", "table",
// "choice".
std::string_view KindWord(TCopyKind Kind);

struct TNodeStatus {
    TTreeNode Node; // in the source tree
    TCopyKind Kind;
    TCompareStatus Status;
    // The owner by which the copy finds the destination element of an item, report
    // or table; empty for a group or record.
    std::string Owner;
};

// What the status of a node means, in the words of the window's tooltip: "Not in
// DEST", "Differs from DEST", "Same as in DEST", "DEST has no OWNER" or "OWNER of
// DEST has no such script to replace", with DEST the destination's root text and
// OWNER the status's owner.
std::string StatusTip(const TNodeStatus& Status, std::string_view Destination);

// Why "Copy >>" cannot bring the node of Status, whose text is Name, into the
// destination: "DEST already has a group or record named NAME" for a group or
// record the destination has, and the status's own words for a missing owner or
// chart script. Empty for a node the copy takes (a new one, or an item it would
// replace). The window's tooltip and the command line's refusal both say it.
std::string CopyRefusal(const TNodeStatus& Status, std::string_view Name,
                        std::string_view Destination);

// The statuses of one source tree against one destination tree, in source tree
// order: one for every group and record node, and every picture, plan picture,
// chart script, report and table node. The counterpart is what the copy command
// finds (Counterparts.h), so a new group or record is one that "Copy >>" accepts,
// a same or differing one is one it refuses, and a differing item one it offers to
// replace. A chart script that its owner in the destination lacks is NoScript, as
// "Copy >>" only ever replaces a chart script. It holds no reference to the trees
// or lists; its node handles are valid until the source tree's next build.
class TComparison {
public:
    // No statuses: while a source or a destination is missing.
    TComparison() = default;

    const std::vector<TNodeStatus>& Statuses() const { return Entries; }
    // The status of a source node, or nullptr for a node without one.
    const TNodeStatus* StatusOf(TTreeNode SourceNode) const;
    // Whether some node is new or differs: one that a copy would change. A missing
    // owner or chart script is none, since no copy can bring it.
    bool HasDifferences() const;

private:
    friend TComparison Compare(const TTree&, const TObjectList&, const TTree&, const TObjectList&);

    std::vector<TNodeStatus> Entries;
    // For each source node handle, its entry's place in Entries or -1.
    std::vector<int> EntryOfNode;
};

// The status of single source nodes, each worked out when it is first asked for
// and then kept: the one rule of a status. What a view shows of a big tree costs
// what it shows, not the whole tree; Compare asks it for every node. It holds
// references to both trees, the lookup and both lists, and must not outlive the
// next change of any of them. Shows no message.
class TNodeComparer {
public:
    // Dest: a lookup over the destination tree built from DestLines.
    TNodeComparer(const TTree& SourceTree, const TObjectList& SourceLines, TDestLookup& Dest,
                  const TObjectList& DestLines);

    // The status of a node of the source tree, or nullopt for a node without one:
    // only elements and items are copies of their own.
    std::optional<TNodeStatus> StatusOf(TTreeNode SourceNode);

private:
    const TTree& SourceTree;
    const TObjectList& SourceLines;
    TDestLookup& Dest;
    const TObjectList& DestLines;
    static constexpr unsigned char NotJudged = 0;
    // The status of each source line judged so far, by line index, one more than
    // the status's number: a report or table is listed under every record of its
    // name, from one line, and is compared once.
    std::vector<unsigned char> Judged;
};

// The status of one source node as TNodeComparer gives it, for a node asked about
// once: nothing is kept, so it costs the node's entry alone. Shows no message.
std::optional<TNodeStatus> NodeStatusOf(const TTree& SourceTree, const TObjectList& SourceLines,
                                        TDestLookup& Dest, const TObjectList& DestLines,
                                        TTreeNode SourceNode);

// Compares the source tree built from SourceLines with the destination tree built
// from DestLines (both as the tree builder left them, owners set). Lines are equal
// when their level, cross-reference, tag and value are byte for byte equal. It is
// TNodeComparer asked for every node in source tree order. Each source element
// and item is read once, and each comparison stops at the first difference, so
// the cost is linear in the lines of both lists. Shows no message.
TComparison Compare(const TTree& SourceTree, const TObjectList& SourceLines, const TTree& DestTree,
                    const TObjectList& DestLines);

} // namespace Orvinder
