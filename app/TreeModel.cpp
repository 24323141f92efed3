// The item model over a core tree: indexes, texts, images and the core's rebuilds.
#include "TreeModel.h"

#include "Text.h"

#include <QAbstractProxyModel>
#include <vector>

namespace Orvinder {

namespace {

// The views ask about indexes they hold; none may make the core tree throw.
bool IsNodeOf(const TTree& Tree, TTreeNode Node) {
    return Node >= 0 && Node < Tree.NodeCount();
}

// The node of an index of this model itself, as the model's own functions are given:
// Qt asks them for every row it lays out or filters, so they skip NodeOf's look for
// a proxy.
TTreeNode OwnNode(const QModelIndex& Index) {
    return Index.isValid() ? static_cast<TTreeNode>(Index.internalId()) : NoNode;
}

} // namespace

TTreeModel::TTreeModel(TTree& Tree, const TTreeImages& Images) : Tree(Tree), Images(Images) {
    Tree.SetObserver(this);
}

TTreeModel::~TTreeModel() {
    Tree.SetObserver(nullptr);
}

QModelIndex TTreeModel::IndexOf(TTreeNode Node) const {
    if (!IsNodeOf(Tree, Node)) {
        return {};
    }
    // The handle travels in the index's internal id, so NodeOf needs no lookup. The row is read
    // from the tree now, and the index goes stale with the next rebuild.
    return createIndex(Tree.Row(Node), 0, static_cast<quintptr>(Node));
}

TTreeNode TTreeModel::NodeOf(const QModelIndex& Index) {
    // An index of a proxy over the model (the source tree's filter) stands for the
    // index it shows.
    QModelIndex Shown = Index;
    while (const auto* Proxy = qobject_cast<const QAbstractProxyModel*>(Shown.model())) {
        Shown = Proxy->mapToSource(Shown);
    }
    return Shown.isValid() ? static_cast<TTreeNode>(Shown.internalId()) : NoNode;
}

void TTreeModel::SetRoleProvider(TRoleProvider Provider) {
    RoleProvider = std::move(Provider);
}

void TTreeModel::NodeChanged(TTreeNode Node, const QList<int>& Roles) {
    // A handle outside the tree gives an invalid index, and no signal is sent.
    if (const QModelIndex Index = IndexOf(Node); Index.isValid()) {
        emit dataChanged(Index, Index, Roles);
    }
}

QModelIndex TTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
    const TTreeNode ParentNode = OwnNode(Parent);
    if (Row < 0 || Column != 0 || Parent.column() > 0 ||
        (ParentNode != NoNode && !IsNodeOf(Tree, ParentNode)) ||
        Row >= Tree.ChildCount(ParentNode)) {
        return {};
    }
    return createIndex(Row, 0, static_cast<quintptr>(Tree.ChildAt(ParentNode, Row)));
}

QModelIndex TTreeModel::parent(const QModelIndex& Index) const {
    const TTreeNode Node = OwnNode(Index);
    if (!IsNodeOf(Tree, Node)) {
        return {};
    }
    return IndexOf(Tree.Parent(Node));
}

int TTreeModel::rowCount(const QModelIndex& Parent) const {
    const TTreeNode ParentNode = OwnNode(Parent);
    if (Parent.column() > 0 || (ParentNode != NoNode && !IsNodeOf(Tree, ParentNode))) {
        return 0;
    }
    return Tree.ChildCount(ParentNode);
}

bool TTreeModel::hasChildren(const QModelIndex& Parent) const {
    const TTreeNode ParentNode = OwnNode(Parent);
    if (ParentNode == NoNode) {
        return Parent.column() <= 0 && Tree.Root() != NoNode;
    }
    return Parent.column() == 0 && IsNodeOf(Tree, ParentNode) && Tree.HasChildren(ParentNode);
}

int TTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TTreeModel::data(const QModelIndex& Index, int Role) const {
    const TTreeNode Node = OwnNode(Index);
    if (!IsNodeOf(Tree, Node)) {
        return {};
    }
    QVariant Standard;
    if (Role == Qt::DisplayRole) {
        Standard = ToQString(Tree.Text(Node));
    } else if (Role == Qt::DecorationRole) {
        Standard = Images.Image(TreeImageIndex(Tree.HasChildren(Node), Tree.IsExpanded(Node)));
    }
    return RoleProvider ? RoleProvider(Node, Role, Standard) : Standard;
}

Qt::ItemFlags TTreeModel::flags(const QModelIndex& Index) const {
    if (!IsNodeOf(Tree, OwnNode(Index))) {
        return Qt::NoItemFlags;
    }
    // A node with no children may still be expanded, as the core expands every
    // node a copy reveals.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TTreeModel::TreeAboutToBeRebuilt() {
    beginResetModel();
}

void TTreeModel::TreeRebuilt() {
    // A reset makes views drop their expanded state and their indexes, so the expanded nodes are
    // announced only after it has ended, with fresh indexes.
    endResetModel();
    // Parents come before their children in the tree's order of handles.
    for (const TTreeNode Node : Tree.ExpandedNodes()) {
        emit ExpandedChanged(IndexOf(Node), true);
    }
}

void TTreeModel::NodeExpandedChanged(TTreeNode Node) {
    if (IsQuiet) {
        return;
    }
    const QModelIndex Index = IndexOf(Node);
    emit dataChanged(Index, Index, {Qt::DecorationRole});
    emit ExpandedChanged(Index, Tree.IsExpanded(Node));
}

} // namespace Orvinder
