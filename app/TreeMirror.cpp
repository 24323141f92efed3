// Mirroring the core's trees into the tree widgets.
#include "TreeMirror.h"

#include "Text.h"

#include <QSignalBlocker>

namespace Orvinder {

namespace {
// Keeps a QTreeWidget showing what a core tree holds. Mirror calls Rebuild when the tree's
// generation has changed, then sets expansion, image and selection on the existing items. The link
// runs both ways: Items maps a node handle to its item, and this data role on the item holds the
// handle.
constexpr int NodeRole = Qt::UserRole;
} // namespace

TTreeMirror::TTreeMirror(QTreeWidget& View, const TTreeImages& Images)
    : View(View), Images(Images) {}

QTreeWidgetItem* TTreeMirror::ItemOf(TTreeNode Node) const {
    if (Node < 0 || static_cast<std::size_t>(Node) >= Items.size()) {
        return nullptr;
    }
    return Items[static_cast<std::size_t>(Node)];
}

TTreeNode TTreeMirror::NodeOf(const QTreeWidgetItem* Item) {
    if (Item == nullptr) {
        return NoNode;
    }
    bool Valid = false;
    const int Node = Item->data(0, NodeRole).toInt(&Valid);
    return Valid ? Node : NoNode;
}

void TTreeMirror::UpdateImage(QTreeWidgetItem& Item) const {
    Item.setIcon(0, Images.Image(TreeImageIndex(Item.childCount() > 0, Item.isExpanded())));
}

void TTreeMirror::AddChildren(const TMemoryTree& Tree, TTreeNode Parent,
                              QTreeWidgetItem* ParentItem) {
    for (TTreeNode Node = Tree.FirstChild(Parent); Node != NoNode; Node = Tree.NextSibling(Node)) {
        auto* Item = new QTreeWidgetItem(ParentItem, QStringList{ToQString(Tree.Text(Node))});
        Item->setData(0, NodeRole, Node);
        Items[static_cast<std::size_t>(Node)] = Item;
        AddChildren(Tree, Node, Item);
    }
}

void TTreeMirror::Rebuild(const TMemoryTree& Tree) {
    View.clear();
    // Clearing the view deleted the old items, so every stored pointer is replaced here. Handles
    // serve as positions, and the walk below must reach each one, because Mirror uses every slot.
    Items.assign(static_cast<std::size_t>(Tree.NodeCount()), nullptr);
    for (TTreeNode Root = Tree.Root(); Root != NoNode; Root = Tree.NextSibling(Root)) {
        auto* Item = new QTreeWidgetItem(&View, QStringList{ToQString(Tree.Text(Root))});
        Item->setData(0, NodeRole, Root);
        Items[static_cast<std::size_t>(Root)] = Item;
        AddChildren(Tree, Root, Item);
    }
    Generation = Tree.Generation();
    Mirrored = true;
}

void TTreeMirror::Mirror(const TMemoryTree& Tree) {
    // The destructor resets the flag even when an exception leaves Mirror.
    struct TMirrorScope {
        bool& Flag;
        explicit TMirrorScope(bool& Flag) : Flag(Flag) { Flag = true; }
        ~TMirrorScope() { Flag = false; }
    } Scope(InMirror);
    // Declared after the scope and so destroyed first: signals are unblocked while the flag is
    // still true.
    const QSignalBlocker Blocker(View);
    if (!Mirrored || Generation != Tree.Generation()) {
        Rebuild(Tree);
    }
    for (std::size_t Node = 0; Node < Items.size(); ++Node) {
        QTreeWidgetItem* Item = Items[Node];
        Item->setExpanded(Tree.IsExpanded(static_cast<TTreeNode>(Node)));
        // With the view's signals blocked, no handler can react to setExpanded, so the image is
        // updated here.
        UpdateImage(*Item);
    }
    if (QTreeWidgetItem* Selected = ItemOf(Tree.Selected())) {
        View.setCurrentItem(Selected);
    } else {
        View.setCurrentItem(nullptr);
        View.clearSelection();
    }
}

} // namespace Orvinder
