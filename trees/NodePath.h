// Node paths: a source node named by its texts from a category under the root down.
#pragma once

#include "Tree.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// A node path with a "\" that is followed by neither "/" nor "\".
class TNodePathError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The node texts of a path written with "/" between texts, "\/" for a "/" and
// "\\" for a "\" inside a text. Throws TNodePathError for any other "\".
std::vector<std::string> SplitNodePath(std::string_view Path);

// The path of those node texts as SplitNodePath reads it: "/" between texts, "\/"
// for a "/" and "\\" for a "\" inside a text.
std::string JoinNodePath(const std::vector<std::string>& Texts);
// Appends one node text to Path as JoinNodePath writes it.
void AppendNodeText(std::string& Path, std::string_view Text);

// The path of Node, written as JoinNodePath writes its texts from a category under
// the root down: the one way the window, the press's progress and the command line
// name a node. Empty for the root and for NoNode.
std::string NodePath(const TTree& Tree, TTreeNode Node);
// Appends that path to Path, for a caller that writes many of them into one buffer.
void AppendNodePath(std::string& Path, const TTree& Tree, TTreeNode Node);

// The first node in tree order that Texts reach from a category under the root
// (texts compared exactly), or NoNode.
TTreeNode FindNodeByPath(const TTree& Tree, const std::vector<std::string>& Texts);

} // namespace Orvinder
