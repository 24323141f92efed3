// Building a definition tree from a line list; the destination lookups come with it.
#pragma once

#include "FieldType.h"
#include "Tree.h"
#include "definitions/ObjectList.h"

#include <string>
#include <string_view>

namespace Orvinder {

// The most reports, and the most tables, a destination takes new.
inline constexpr int ItemLimit = 20;

struct TDestinationCounts {
    int ReportCount = 0;
    int TableCount = 0;
};

// A count against the limit, as the count labels show it: "3/20".
std::string CountLabel(int Count);

// Clears Tree and builds it anew from Lines: groups, records and charts with their
// pictures, plan pictures, reports and tables. Sets the Owner of every line listed
// as an item, report or table. Each node is of the kind of what it stands for
// (TNodeKind). Expands the root and the top categories only. A build that throws
// (out of memory, say) leaves the tree empty.
void BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines);

// The same for the destination tree, which also registers every group, record and
// choice name in DestTypes as ftPresent and counts the reports and tables listed.
TDestinationCounts BuildTree(TTree& Tree, std::string_view FilePath, TObjectList& Lines,
                             TFieldType& DestTypes);

} // namespace Orvinder
