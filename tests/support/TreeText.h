// Trees written out as text, for comparing whole trees in tests.
#pragma once

#include "trees/Tree.h"

#include <string>
#include <vector>

namespace Orvinder::Testing {

// One line per node in tree order: two spaces per level, the text, the data value
// in brackets, and "+" for an expanded node: "  Records [0]+".
std::vector<std::string> TreeLines(const TTree& Tree);

// The node reached from the root by texts joined with "/", or NoNode.
TTreeNode NodeAt(const TTree& Tree, const std::string& Path);

} // namespace Orvinder::Testing
