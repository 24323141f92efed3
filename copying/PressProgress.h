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
    // Before the copy of each node the press copies: Index counts those told so far
    // from 0, Count is how many the press was to copy as judged before it began
    // (CopyableCount), and never less than Index + 1, since a node can come to fit
    // on the way. Path is the node's texts from a category under the root down,
    // joined by "/". False ends the press here, after the nodes before (the user's
    // Cancel). A node the press passes over is not told of.
    virtual bool Next(int Index, int Count, const std::string& Path) = 0;
};

} // namespace Orvinder
