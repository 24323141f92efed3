// The tree views: their make, how each follows its core tree, and a selection shown with the focus.
#include "TreeViews.h"

#include "TreeImages.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QEvent>
#include <QTreeView>

namespace Orvinder {

namespace {

// Draws the selection of the view it watches only while that view has the focus.
class TSelectionWithFocus final : public QObject {
public:
    explicit TSelectionWithFocus(QTreeView& View) : QObject(&View), View(View) {
        View.installEventFilter(this);
        Show(false);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == &View &&
            (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
            Show(Event->type() == QEvent::FocusIn);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void Show(bool Visible) {
        QPalette Palette = View.palette();
        const QPalette Standard = QApplication::palette(&View);
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            Palette.setColor(Group, QPalette::Highlight,
                             Visible ? Standard.color(Group, QPalette::Highlight)
                                     : Standard.color(Group, QPalette::Base));
            Palette.setColor(Group, QPalette::HighlightedText,
                             Visible ? Standard.color(Group, QPalette::HighlightedText)
                                     : Standard.color(Group, QPalette::Text));
        }
        View.setPalette(Palette);
    }

    QTreeView& View;
};

} // namespace

QTreeView* MakeTreeView(QWidget* Parent, const char* Name, QRect Geometry) {
    auto* Tree = new QTreeView(Parent);
    Tree->setObjectName(QString::fromLatin1(Name));
    Tree->setGeometry(Geometry);
    // The size it has in a window of the smallest size, and all the room beyond.
    Tree->setMinimumSize(Geometry.size());
    Tree->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Tree->setHeaderHidden(true);
    // Every row is one line of the same font beside a 16-pixel image; the view
    // need not measure each of a big tree's rows.
    Tree->setUniformRowHeights(true);
    Tree->setIndentation(19);
    Tree->setIconSize(QSize(TTreeImages::Size, TTreeImages::Size));
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return Tree;
}

void FollowCoreTree(QTreeView& View, QAbstractItemModel& Shown, TTreeModel& Model, TTree& Tree,
                    TErrorReport& Errors) {
    View.setModel(&Shown);
    // The view opens and closes nodes as the core tree has them, those it shows.
    QObject::connect(&Model, &TTreeModel::ExpandedChanged, &View,
                     [&View, &Shown](const QModelIndex& Index, bool Expanded) {
                         QModelIndex Row = Index;
                         if (auto* Proxy = qobject_cast<QAbstractProxyModel*>(&Shown)) {
                             Row = Proxy->mapFromSource(Index);
                         }
                         if (Row.isValid() && View.isExpanded(Row) != Expanded) {
                             View.setExpanded(Row, Expanded);
                         }
                     });
    // A rebuilt tree has no current node, and taking the focus gives it none.
    QObject::connect(&Shown, &QAbstractItemModel::modelReset, &View,
                     [&View] { View.setCurrentIndex(QModelIndex()); });
    // The model draws the node's new image when the core tells it of the change.
    const auto Change = [&Tree, &Errors](const QModelIndex& Index, bool Expanded) {
        RunHandler(Errors, [&] {
            if (const TTreeNode Node = TTreeModel::NodeOf(Index); Node != NoNode) {
                Tree.SetExpanded(Node, Expanded);
            }
        });
    };
    QObject::connect(&View, &QTreeView::expanded, &View,
                     [Change](const QModelIndex& Index) { Change(Index, true); });
    QObject::connect(&View, &QTreeView::collapsed, &View,
                     [Change](const QModelIndex& Index) { Change(Index, false); });
}

void ShowSelectionOnlyWithFocus(QTreeView& View) {
    new TSelectionWithFocus(View);
}

} // namespace Orvinder
