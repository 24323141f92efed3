// FindDestCategory: the category of an element in the destination tree, as the copy reveals it.
#pragma once

#include "dialogs/Dialogs.h"
#include "trees/DestLookup.h"

#include <string_view>

namespace Orvinder {

// The category node of that exact text under the element of that name, or NoNode.
// The lookup itself never speaks to the user; the copy does, so a missing element
// is reported here, as "Internal Error - no such record-type". A missing category
// under an element that exists is no error: there is simply nothing to reveal.
TTreeNode FindDestCategory(const TDestLookup& Lookup, std::string_view ElementName,
                           std::string_view CategoryName, bool IncludeGroups, TDialogs& Dialogs);

} // namespace Orvinder
