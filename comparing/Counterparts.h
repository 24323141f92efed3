// What "Copy >>" copies, and where in the destination it finds what a copy would replace or refuse.
#pragma once

#include "definitions/Elements.h"
#include "definitions/GedLine.h"
#include "trees/DestLookup.h"

#include <string_view>

namespace Orvinder {

// The kinds of source line that "Copy >>" copies at all, told by the line's tag. A
// choice is never selected: it comes along with a field that uses it.
enum class TCopyKind {
    None,
    Group,
    Record,
    Picture,
    PlanPicture,
    ChartScript,
    Report,
    Table,
    Choice
};

TCopyKind CopyKindOf(std::string_view Tag);

// A group, record or choice: copied as a whole element, never into an existing one.
bool IsElementKind(TCopyKind Kind);
// A picture, plan picture or chart script: an item line with its continuation lines.
inline bool IsPictureKind(TCopyKind Kind) {
    return Kind == TCopyKind::Picture || Kind == TCopyKind::PlanPicture ||
           Kind == TCopyKind::ChartScript;
}

// The item category a copy of this kind looks in: "Pictures", "Plan Pictures",
// "Reports" or "Tables"; empty for the elements and None.
std::string_view CategoryOf(TCopyKind Kind);

// The eligibility rule: whether "Copy >>" may copy Line into the destination. A
// group or record only if no group, record or chart bears its name; a picture or
// plan picture if a group, record or chart bears its owner's name; a chart script,
// report or table if a record or chart does (groups not searched). Never for other
// lines, a choice among them.
bool FitsDestination(const TDestLookup& Dest, const TGedLine& Line);

// What a copy of an item finds in the destination when it checks for an existing
// item: the owner element (searched with groups exactly for "Pictures"), its
// category node, and the first item of the category whose text equals the copied
// line's name by name, or for a chart script its tag exactly.
struct TItemPlace {
    TTreeNode Owner = NoNode;
    TTreeNode Category = NoNode;
    TTreeNode Existing = NoNode;
};

// For a picture, plan picture, chart script, report or table line only.
TItemPlace FindDestItem(TDestLookup& Dest, const TGedLine& Head);

// The same for an item that FitsDestination accepts, and no owner (NoNode) for one
// that it refuses: the rule's owner and the search's are looked up once where they
// are the same (for a plan picture the search's owner implies the rule's).
TItemPlace FindFittingDestItem(TDestLookup& Dest, const TGedLine& Head);

// The group or record that makes a copy of Head refuse ("Cannot replace existing
// Group or Record"): a group, record or chart of its name, or NoNode.
TTreeNode FindDestElementOf(const TDestLookup& Dest, const TGedLine& Head);

// The counterpart in the destination of a source head line of the Kind, as the copy
// finds what it would refuse or replace: for a group or record FindDestElementOf,
// for the others FindFittingDestItem.
struct TCounterpart {
    // False for an item whose owner the destination lacks (or that the eligibility
    // rule refuses): it cannot go there at all.
    bool HasOwner = true;
    // The counterpart's node, or NoNode when the destination has none.
    TTreeNode Node = NoNode;
};

TCounterpart FindCounterpart(TDestLookup& Dest, const TGedLine& Head, TCopyKind Kind);

// Whether a copy of the Kind takes Line, which follows its head or a line it took:
// for groups, records, reports and tables every line up to the next level-0 line
// (the whole element); for pictures, plan pictures and chart scripts every line
// tagged "CONT", whatever its level.
inline bool CopyTakes(const TGedLine& Line, TCopyKind Kind) {
    return IsPictureKind(Kind) ? Line.Tag() == Tags::Continuation : Line.Level() != 0;
}

// Whether a replace of the Kind removes Line, which follows the replaced head or a
// line it removed: the whole element as above, or for the picture kinds the "CONT"
// lines whose level is not 0 (a level-0 line always ends the element).
inline bool ReplaceRemoves(const TGedLine& Line, TCopyKind Kind) {
    return Line.Level() != 0 && (!IsPictureKind(Kind) || Line.Tag() == Tags::Continuation);
}

} // namespace Orvinder
