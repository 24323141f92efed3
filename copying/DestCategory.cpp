// The destination category the copy reveals, and its message when the element is missing.
#include "DestCategory.h"

#include "dialogs/Messages.h"

namespace Orvinder {

TTreeNode FindDestCategory(const TDestLookup& Lookup, std::string_view ElementName,
                           std::string_view CategoryName, bool IncludeGroups, TDialogs& Dialogs) {
    const TTreeNode Element = Lookup.FindElement(ElementName, IncludeGroups);
    if (Element == NoNode) {
        Dialogs.Show(Messages::NoSuchRecordType);
        return NoNode;
    }
    return Lookup.FindCategory(Element, CategoryName);
}

} // namespace Orvinder
