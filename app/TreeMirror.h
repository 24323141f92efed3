// TTreeMirror: shows a core tree in a QTreeWidget and keeps the two in step.
#pragma once

#include "TreeImages.h"
#include "trees/Tree.h"

#include <QTreeWidget>
#include <vector>

namespace Orvinder {

// Copies a TMemoryTree into a QTreeWidget: built anew when the core tree was
// rebuilt (its generation changed), else only the expanded flags, the images and
// the selection are brought in line. It never changes the core tree; the window
// sends the user's expand, collapse and selection back itself.
class TTreeMirror {
public:
    TTreeMirror(QTreeWidget& View, const TTreeImages& Images);

    void Mirror(const TMemoryTree& Tree);

    // The item that shows Node, or nullptr.
    QTreeWidgetItem* ItemOf(TTreeNode Node) const;
    // The core node an item of this view shows, or NoNode.
    static TTreeNode NodeOf(const QTreeWidgetItem* Item);

    // Sets the item's image by the image rule from its children and expanded state.
    void UpdateImage(QTreeWidgetItem& Item) const;

    // True while Mirror is changing the view, so the view's own signals can be
    // told apart from the user's actions.
    bool Mirroring() const { return InMirror; }

private:
    void Rebuild(const TMemoryTree& Tree);
    void AddChildren(const TMemoryTree& Tree, TTreeNode Parent, QTreeWidgetItem* ParentItem);

    QTreeWidget& View;
    const TTreeImages& Images;
    std::vector<QTreeWidgetItem*> Items;
    unsigned Generation = 0;
    bool Mirrored = false;
    bool InMirror = false;
};

} // namespace Orvinder
