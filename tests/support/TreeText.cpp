// Trees written out as text, and nodes found by path, for tests.
#include "TreeText.h"

#include <sstream>

namespace Orvinder::Testing {

// Turns a tree into indented lines that tests can compare as a list, and finds single nodes by
// walking down from the root one text at a time.
std::vector<std::string> TreeLines(const TTree& Tree) {
    std::vector<std::string> Lines;
    for (TTreeNode Node : NodesInOrder(Tree)) {
        Lines.push_back(std::string(static_cast<std::size_t>(NodeDepth(Tree, Node)) * 2, ' ') +
                        std::string(Tree.Text(Node)) + " [" + std::to_string(Tree.Data(Node)) +
                        "]" + (Tree.IsExpanded(Node) ? "+" : ""));
    }
    return Lines;
}

TTreeNode NodeAt(const TTree& Tree, const std::string& Path) {
    TTreeNode Node = Tree.Root();
    std::istringstream Parts(Path);
    std::string Part;
    // "A/B" looks for A below the root, then B below A. The first sibling with the text wins, a
    // missing part ends the walk with NoNode, and an empty path gives the root.
    while (Node != NoNode && std::getline(Parts, Part, '/')) {
        TTreeNode Child = Tree.FirstChild(Node);
        while (Child != NoNode && Tree.Text(Child) != Part) {
            Child = Tree.NextSibling(Child);
        }
        Node = Child;
    }
    return Node;
}

} // namespace Orvinder::Testing
