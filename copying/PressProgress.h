// TPressProgress: what a press of many nodes tells of its progress, and how the user ends it early.
#pragma once

#include <string>

namespace Orvinder {

// Told by a press of "Copy >>" before each node it copies. It shows what it is
// told (a progress dialog, a line on a console) and answers whether to go on; it
// never changes the session.
class TPressProgress {
public:
    virtual ~TPressProgress() = default;
    // Before the copy of each node the press copies: Index counts from 0 up to
    // Count - 1, Path is the node's texts from a category under the root down,
    // joined by "/". False ends the press here, after the nodes before (the user's
    // Cancel). Count is the number of selected nodes without a selected ancestor,
    // and Index the node's place among them in tree order: a node skipped because
    // it cannot be copied when its turn comes is not told of, and its Index is
    // passed over.
    virtual bool Next(int Index, int Count, const std::string& Path) = 0;
};

} // namespace Orvinder
