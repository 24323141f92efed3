// The source tree's filter: the find text and the status toggles, through one proxy.
#include "SourceFilter.h"

#include <algorithm>

namespace Orvinder {

TSourceFilter::TSourceFilter(const TTree& Tree, QObject* Parent)
    : QSortFilterProxyModel(Parent), Tree(Tree) {
    setRecursiveFilteringEnabled(true);
    // The children of a node that passes are not shown for that alone: a record
    // that contains the text does not bring all its pictures along.
    setAutoAcceptChildRows(false);
}

void TSourceFilter::SetFindText(const QString& Text) {
    if (Text == Find) {
        return;
    }
    Find = Text;
    invalidateRowsFilter();
}

void TSourceFilter::SetShown(TCompareStatus Status, bool Show) {
    bool& Flag = Shown[static_cast<std::size_t>(Status)];
    if (Flag == Show) {
        return;
    }
    Flag = Show;
    invalidateRowsFilter();
}

void TSourceFilter::ShowEveryStatus() {
    if (!StatusesFilter()) {
        return;
    }
    Shown.fill(true);
    invalidateRowsFilter();
}

bool TSourceFilter::StatusesFilter() const {
    return std::find(Shown.begin(), Shown.end(), false) != Shown.end();
}

void TSourceFilter::StatusesChanged() {
    if (StatusesFilter()) {
        invalidateRowsFilter();
    }
}

bool TSourceFilter::filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const {
    // The source model is the tree's own model, whose indexes hold their nodes: the
    // row's node straight from the tree, without an index made for it.
    const TTreeNode Parent =
        SourceParent.isValid() ? static_cast<TTreeNode>(SourceParent.internalId()) : NoNode;
    if (SourceRow < 0 || SourceRow >= Tree.ChildCount(Parent)) {
        return false;
    }
    const TTreeNode Node = Tree.ChildAt(Parent, SourceRow);
    if (!Find.isEmpty()) {
        const std::string_view Text = Tree.Text(Node);
        if (!QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()))
                 .contains(Find, Qt::CaseInsensitive)) {
            return false;
        }
    }
    if (!StatusesFilter()) {
        return true;
    }
    const std::optional<TCompareStatus> Status = StatusOf ? StatusOf(Node) : std::nullopt;
    // No status: shown only for a node below it, which recursive filtering sees to.
    return Status && Shows(*Status);
}

} // namespace Orvinder
