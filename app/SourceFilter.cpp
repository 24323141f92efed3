// The source tree's filter: the find text and the status toggles, through one proxy.
#include "SourceFilter.h"

#include "TreeModel.h"

#include <algorithm>

namespace Orvinder {

TSourceFilter::TSourceFilter(QObject* Parent) : QSortFilterProxyModel(Parent) {
    setRecursiveFilteringEnabled(true);
    // The children of a node that passes are not shown for that alone: a record
    // that contains the text does not bring all its pictures along.
    setAutoAcceptChildRows(false);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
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
    const QModelIndex Index = sourceModel()->index(SourceRow, 0, SourceParent);
    if (!Find.isEmpty() &&
        !Index.data(Qt::DisplayRole).toString().contains(Find, Qt::CaseInsensitive)) {
        return false;
    }
    if (!StatusesFilter()) {
        return true;
    }
    const std::optional<TCompareStatus> Status =
        StatusOf ? StatusOf(TTreeModel::NodeOf(Index)) : std::nullopt;
    // No status: shown only for a node below it, which recursive filtering sees to.
    return Status && Shows(*Status);
}

} // namespace Orvinder
