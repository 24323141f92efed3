// TTreeModel: a Qt item model over one core tree, for the window's tree views.
#pragma once

#include "TreeImages.h"
#include "trees/Tree.h"

#include <QAbstractItemModel>
#include <functional>

namespace Orvinder {

// Shows a TTree as it stands, with one column and no item object per node:
// an index carries its node's handle, and every answer is read from the tree when
// asked. It follows the tree through the tree's observer: a rebuild is a model
// reset, begun while the old tree is still whole and ended when the new one is
// complete; after it, and whenever the core expands or collapses a node, it tells
// the view which nodes are expanded (ExpandedChanged) and redraws the node's image.
// The text is the node's text, the image comes from TreeImageIndex over the core's
// expanded flag. It never changes the tree: the window sends the user's expand,
// collapse and selection to the core itself.
class TTreeModel final : public QAbstractItemModel, private TTreeObserver {
    Q_OBJECT
public:
    // What a later layer shows beside the standard text and image, node by node (a
    // colour, a tooltip, another image): asked for every role the view wants, with
    // the model's own value for it (an invalid QVariant where it has none); what it
    // returns is shown.
    using TRoleProvider =
        std::function<QVariant(TTreeNode Node, int Role, const QVariant& Standard)>;

    TTreeModel(TTree& Tree, const TTreeImages& Images);
    ~TTreeModel() override;
    TTreeModel(const TTreeModel&) = delete;
    TTreeModel& operator=(const TTreeModel&) = delete;

    // The index that shows Node (an invalid one for NoNode), and the node an index
    // of this model, or of a proxy over it, shows (NoNode for an invalid index).
    QModelIndex IndexOf(TTreeNode Node) const;
    static TTreeNode NodeOf(const QModelIndex& Index);

    void SetRoleProvider(TRoleProvider Provider);
    // While quiet, a change of the core's expanded flags is not told to the views:
    // for a caller that opens or closes many nodes at once, has the view follow
    // itself and then draws it anew, rather than a view asked to follow each node.
    void SetQuiet(bool Quiet) { IsQuiet = Quiet; }
    // The provider's values for Node have changed (those of Roles; all of them for
    // none): the views draw it again.
    void NodeChanged(TTreeNode Node, const QList<int>& Roles = {});

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Index) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    // Asked of every row a view lays out: answered from the node, not its count.
    bool hasChildren(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

signals:
    // The core's expanded flag of the node at Index, for the view to follow: after
    // every rebuild for each expanded node, and for each later change.
    void ExpandedChanged(const QModelIndex& Index, bool Expanded);

private:
    void TreeAboutToBeRebuilt() override;
    void TreeRebuilt() override;
    void NodeExpandedChanged(TTreeNode Node) override;

    TTree& Tree;
    const TTreeImages& Images;
    TRoleProvider RoleProvider;
    bool IsQuiet = false;
};

} // namespace Orvinder
