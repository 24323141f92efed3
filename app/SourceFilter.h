// TSourceFilter: the source tree as the find field and the legend's toggles leave it.
#pragma once

#include "comparing/Comparison.h"
#include "trees/Tree.h"

#include <QSortFilterProxyModel>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace Orvinder {

// A proxy over the source tree's TTreeModel that hides the nodes the user asked not
// to see, with Qt's recursive filtering: a node is shown when it passes itself or
// when a node below it is shown. A node passes when its text contains the find text
// (ignoring case; any text when there is none) and, while statuses filter, when it
// has a status whose toggle is on. While every toggle is on, statuses filter
// nothing, and nodes without a status pass as they do without a comparison. It
// reads the texts from the core tree that the model shows, and knows nothing of the
// marks or of the session: the window hands it a function that tells a node's
// status. It never sorts.
class TSourceFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using TStatusOf = std::function<std::optional<TCompareStatus>(TTreeNode Node)>;

    explicit TSourceFilter(const TTree& Tree, QObject* Parent = nullptr);

    void SetStatusOf(TStatusOf Function) { StatusOf = std::move(Function); }

    // The text that every shown node (but an ancestor) contains; empty for all.
    const QString& FindText() const { return Find; }
    void SetFindText(const QString& Text);

    // Whether the nodes of Status are shown; all are until one is turned off.
    bool Shows(TCompareStatus Status) const { return Shown[static_cast<std::size_t>(Status)]; }
    void SetShown(TCompareStatus Status, bool Show);
    // Every toggle on, as at first.
    void ShowEveryStatus();
    // Whether any node is hidden now, by the text or by a toggle.
    bool Filters() const { return !Find.isEmpty() || StatusesFilter(); }
    bool StatusesFilter() const;

    // The statuses may have changed (another destination, a copy): filters anew.
    void StatusesChanged();

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override;

private:
    const TTree& Tree;
    QString Find;
    std::array<bool, AllStatuses.size()> Shown = {true, true, true, true, true};
    TStatusOf StatusOf;
};

} // namespace Orvinder
