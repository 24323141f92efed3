// Splitting and joining node paths, and finding the node a path names.
#include "NodePath.h"

#include "TreeBuilder.h"

#include <span>

namespace Orvinder {

namespace {

// The first node under Parent, in tree order, whose texts from Parent's child down
// are Texts: only the children of the next text are looked into, so that a path is
// found without a visit of every node, and the first of several alike is still the
// first in tree order.
TTreeNode FindUnder(const TTree& Tree, TTreeNode Parent, std::span<const std::string> Texts) {
    for (TTreeNode Child = Tree.FirstChild(Parent); Child != NoNode;
         Child = Tree.NextSibling(Child)) {
        if (Tree.Text(Child) != Texts.front()) {
            continue;
        }
        if (Texts.size() == 1) {
            return Child;
        }
        if (const TTreeNode Found = FindUnder(Tree, Child, Texts.subspan(1)); Found != NoNode) {
            return Found;
        }
    }
    return NoNode;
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

void AppendNodePath(std::string& Path, const TTree& Tree, TTreeNode Node) {
    if (Node == NoNode || Tree.Parent(Node) == NoNode) {
        return;
    }
    // The texts from the top down, without a list of them: a tree is a few levels deep.
    if (const TTreeNode Parent = Tree.Parent(Node); Tree.Parent(Parent) != NoNode) {
        AppendNodePath(Path, Tree, Parent);
        Path += '/';
    }
    AppendNodeText(Path, Tree.Text(Node));
}

std::string NodePath(const TTree& Tree, TTreeNode Node) {
    std::string Path;
    AppendNodePath(Path, Tree, Node);
    return Path;
}

TTreeNode FindNodeByPath(const TTree& Tree, const std::vector<std::string>& Texts) {
    for (TTreeNode Root = Tree.Root(); Root != NoNode; Root = Tree.NextSibling(Root)) {
        if (Texts.empty()) {
            return Root;
        }
        if (const TTreeNode Found = FindUnder(Tree, Root, Texts); Found != NoNode) {
            return Found;
        }
    }
    return NoNode;
}

} // namespace Orvinder
