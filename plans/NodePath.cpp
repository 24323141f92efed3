// Splitting and joining node paths, and finding the node a path names.
#include "NodePath.h"

#include "trees/TreeBuilder.h"

namespace Orvinder {

namespace {

bool HasPath(const TTree& Tree, TTreeNode Node, const std::vector<std::string>& Texts) {
    for (auto Text = Texts.rbegin(); Text != Texts.rend(); ++Text) {
        if (Tree.Parent(Node) == NoNode || Tree.Text(Node) != *Text) {
            return false;
        }
        Node = Tree.Parent(Node);
    }
    return Tree.Parent(Node) == NoNode;
}

} // namespace

std::vector<std::string> SplitNodePath(std::string_view Path) {
    std::vector<std::string> Texts(1);
    for (std::size_t Index = 0; Index < Path.size(); ++Index) {
        const char Character = Path[Index];
        if (Character == '/') {
            Texts.emplace_back();
        } else if (Character != '\\') {
            Texts.back() += Character;
        } else if (Index + 1 < Path.size() && (Path[Index + 1] == '/' || Path[Index + 1] == '\\')) {
            Texts.back() += Path[++Index];
        } else {
            throw TNodePathError("NODE " + std::string(Path) +
                                 ": a \"\\\" must be followed by \"/\" or \"\\\"");
        }
    }
    return Texts;
}

void AppendNodeText(std::string& Path, std::string_view Text) {
    for (const char Character : Text) {
        if (Character == '/' || Character == '\\') {
            Path += '\\';
        }
        Path += Character;
    }
}

std::string JoinNodePath(const std::vector<std::string>& Texts) {
    std::string Path;
    for (std::size_t Index = 0; Index < Texts.size(); ++Index) {
        if (Index > 0) {
            Path += '/';
        }
        AppendNodeText(Path, Texts[Index]);
    }
    return Path;
}

TTreeNode FindNodeByPath(const TTree& Tree, const std::vector<std::string>& Texts) {
    for (const TTreeNode Node : NodesInOrder(Tree)) {
        if (HasPath(Tree, Node, Texts)) {
            return Node;
        }
    }
    return NoNode;
}

} // namespace Orvinder
