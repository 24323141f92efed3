// The source pane: the source view's selection, find field, toggles, steps and menu.
#include "SourcePane.h"

#include "TreeViews.h"
#include "WindowFont.h"
#include "copying/CopySession.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <unordered_set>

namespace Orvinder {

namespace {

// The legend of the source tree's marks, in the free room under the source tree
// and below the row of buttons there.
TCompareLegend* MakeLegend(QWidget* Parent) {
    auto* Legend = new TCompareLegend(Parent);
    Legend->setObjectName(QStringLiteral("CompareLegend"));
    Legend->setFont(WindowFont());
    Legend->setGeometry(24, 396, 209, 17);
    Legend->setFixedSize(209, 17);
    Legend->hide();
    return Legend;
}

QLineEdit* MakeFindField(QWidget* Parent, const QString& Caption) {
    auto* Field = new QLineEdit(Parent);
    Field->setObjectName(QStringLiteral("FindField"));
    Field->setFont(WindowFont());
    Field->setPlaceholderText(Caption);
    Field->setAccessibleName(Caption);
    Field->setClearButtonEnabled(true);
    Field->setGeometry(24, 418, 209, 23);
    Field->setFixedSize(209, 23);
    return Field;
}

// The source node after (or before) Index in tree order, through collapsed nodes,
// of the rows that Model shows; an invalid index past the end.
QModelIndex NextInTreeOrder(const QAbstractItemModel& Model, QModelIndex Index, bool Forward) {
    if (Forward) {
        if (!Index.isValid() || Model.rowCount(Index) > 0) {
            return Model.index(0, 0, Index);
        }
        for (; Index.isValid(); Index = Index.parent()) {
            if (Index.row() + 1 < Model.rowCount(Index.parent())) {
                return Model.index(Index.row() + 1, 0, Index.parent());
            }
        }
        return {};
    }
    QModelIndex Last;
    if (!Index.isValid()) {
        Last = Model.index(Model.rowCount() - 1, 0);
    } else if (Index.row() > 0) {
        Last = Model.index(Index.row() - 1, 0, Index.parent());
    } else {
        return Index.parent();
    }
    // The last node of the subtree before it.
    while (Last.isValid() && Model.rowCount(Last) > 0) {
        Last = Model.index(Model.rowCount(Last) - 1, 0, Last);
    }
    return Last;
}

} // namespace

TSourcePane::TSourcePane(QWidget& Window, TCopySession& Session, const TTreeImages& Images,
                         TSessionHandlers& Handlers)
    : Session(Session), Handlers(Handlers),
      SourceView(MakeTreeView(&Window, "SourceTree", {24, 40, 209, 305})),
      Find(MakeFindField(&Window, tr("Find in source"))), CompareLegend(MakeLegend(&Window)),
      Menu(new QMenu(&Window)), Model(std::make_unique<TTreeModel>(Session.SourceTree(), Images)),
      Filter(std::make_unique<TSourceFilter>(Session.SourceTree())),
      Marks(Session, *SourceView, *Model, Handlers.Report()) {
    Filter->setSourceModel(Model.get());
    Filter->SetStatusOf([this](TTreeNode Node) { return Marks.FilterStatus(Node); });
    SourceView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SourceView->setContextMenuPolicy(Qt::CustomContextMenu);
    Menu->setObjectName(QStringLiteral("SourceMenu"));
    // The source keeps its selection in view when another control has the focus,
    // also while the window is inactive.
    QPalette Palette = SourceView->palette();
    for (const QPalette::ColorRole Role : {QPalette::Highlight, QPalette::HighlightedText}) {
        Palette.setColor(QPalette::Inactive, Role, Palette.color(QPalette::Active, Role));
    }
    SourceView->setPalette(Palette);
    Find->installEventFilter(this);

    FollowCoreTree(*SourceView, *Filter, *Model, Session.SourceTree(), Handlers.Report());
    // Rows the filter shows again come closed; they open as the core has them.
    connect(Filter.get(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!Filtering) {
            RunHandler(this->Handlers.Report(), [&] { FollowExpanded(); });
        }
    });
    Handlers.Connect(Find, &QLineEdit::textChanged, this, &TSourcePane::FindChanged);
    Handlers.Connect(CompareLegend, &TCompareLegend::Toggled, this, &TSourcePane::ToggleChanged);
    // The current node and the selection change apart (a click changes the current
    // node first, the keys the selection first): each change hands over both. A click
    // on the node already selected judges it again, as after a copy.
    Handlers.Connect(SourceView->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     &TSourcePane::SelectionChanged);
    Handlers.Connect(SourceView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &TSourcePane::SelectionChanged);
    Handlers.Connect(SourceView, &QTreeView::clicked, this, &TSourcePane::SelectionChanged);
    Handlers.Connect(SourceView, &QWidget::customContextMenuRequested, this,
                     &TSourcePane::ShowMenu);
}

TSourcePane::~TSourcePane() = default;

void TSourcePane::SetMenu(const QList<QAction*>& Actions) {
    Menu->clear();
    Menu->addActions(Actions);
}

void TSourcePane::ShowSession() {
    if (Marks.Stale()) {
        // The statuses that the toggles filter by are known anew after the marks.
        const auto Refilter = qScopeGuard([this] {
            CompareLegend->setVisible(Marks.Showing());
            ChangeFilter([&] { Filter->StatusesChanged(); });
        });
        Marks.Follow();
    }
    if (!Find->text().isEmpty() && FoundGeneration != Session.SourceTree().Generation()) {
        // A new source tree shows what contains the text, opened.
        ExpandShown();
    }
}

TWindowFacts TSourcePane::Facts() {
    const TTreeNode Current = CurrentNode();
    TWindowFacts Facts;
    Facts.Selected = SelectedCount;
    Facts.CurrentMarked = Current != NoNode && Marks.MarkedStatus(Current).has_value();
    Facts.MarksShowing = Marks.Showing();
    return Facts;
}

TTreeNode TSourcePane::CurrentNode() const {
    return TTreeModel::NodeOf(SourceView->currentIndex());
}

std::vector<TTreeNode> TSourcePane::SelectedNodes() const {
    std::vector<TTreeNode> Nodes;
    for (const QModelIndex& Row : SourceView->selectionModel()->selectedRows()) {
        Nodes.push_back(TTreeModel::NodeOf(Row));
    }
    return Nodes;
}

void TSourcePane::SelectAlone(TTreeNode Node) {
    SourceView->selectionModel()->setCurrentIndex(
        RowOf(Node), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TSourcePane::SelectionChanged() {
    std::vector<TTreeNode> Nodes = SelectedNodes();
    SelectedCount = static_cast<int>(Nodes.size());
    if (Nodes.size() == 1) {
        Session.SourcesSelected(std::move(Nodes));
        return;
    }
    // The current node, as with one node selected; with none selected (the only one
    // taken out with Ctrl+click) the press copies the current node, and with no
    // current node either (the filter hid it) nothing.
    Session.SourceTree().Select(CurrentNode());
    if (Nodes.empty()) {
        if (CurrentNode() == NoNode) {
            Session.SourcesSelected({});
        } else {
            Session.SourceSelected();
        }
        return;
    }
    // A root or a category selected with Ctrl+A cannot be copied, and so takes none
    // of the nodes under it along.
    Session.SourcesSelected(std::move(Nodes));
}

void TSourcePane::ShowMenu(const QPoint& Position) {
    Menu->popup(SourceView->viewport()->mapToGlobal(Position));
}

void TSourcePane::ResetToggles() {
    CompareLegend->TurnAllOn();
    ChangeFilter([&] { Filter->ShowEveryStatus(); });
}

void TSourcePane::ToggleChanged(TCompareStatus Status, bool On) {
    // The toggles act only while there is something to compare.
    if (!Marks.Showing()) {
        CompareLegend->TurnAllOn();
        return;
    }
    ChangeFilter([&] { Filter->SetShown(Status, On); });
}

void TSourcePane::FocusFind() {
    Find->setFocus(Qt::ShortcutFocusReason);
    Find->selectAll();
}

void TSourcePane::FindChanged(const QString& Text) {
    TTree& Tree = Session.SourceTree();
    if (Filter->FindText().isEmpty() && !Text.isEmpty()) {
        ExpandedBeforeFind = Tree.ExpandedNodes();
        ExpandedBeforeFindGeneration = Tree.Generation();
    }
    ChangeFilter([&] { Filter->SetFindText(Text); });
    if (Text.isEmpty()) {
        RestoreExpanded();
    } else {
        ExpandShown();
    }
    if (SourceView->currentIndex().isValid()) {
        SourceView->scrollTo(SourceView->currentIndex());
    }
}

template <typename TChange>
void TSourcePane::ChangeFilter(TChange&& Change) {
    const TTreeNode CurrentBefore = CurrentNode();
    const std::vector<TTreeNode> SelectedBefore = SortedSelection();
    Filtering = true;
    Change();
    Filtering = false;
    FollowExpanded();
    // The rows the filter hides leave the view's selection, at times without a
    // signal, and the current row may move to a row the user never chose: the
    // session is told, so that a press copies only what the user chose and sees.
    const std::vector<TTreeNode> SelectedAfter = SortedSelection();
    if (!SelectedBefore.empty() && SelectedAfter.empty()) {
        SourceView->selectionModel()->clearCurrentIndex();
    }
    if (CurrentNode() != CurrentBefore || SelectedAfter != SelectedBefore) {
        SelectionChanged();
    }
}

std::vector<TTreeNode> TSourcePane::SortedSelection() const {
    std::vector<TTreeNode> Nodes = SelectedNodes();
    std::sort(Nodes.begin(), Nodes.end());
    return Nodes;
}

template <typename TOpen>
void TSourcePane::OpenQuietly(TOpen&& Open) {
    // The view opens or closes the nodes itself, and their images are drawn once at
    // the end: a view told of each node would lay out all its rows again for every one.
    Model->SetQuiet(true);
    const auto Loud = qScopeGuard([this] {
        Model->SetQuiet(false);
        SourceView->viewport()->update();
    });
    Open();
}

QModelIndex TSourcePane::RowOf(TTreeNode Node) const {
    return Filter->mapFromSource(Model->IndexOf(Node));
}

void TSourcePane::FollowExpanded() {
    for (const TTreeNode Node : Session.SourceTree().ExpandedNodes()) {
        const QModelIndex Row = RowOf(Node);
        if (Row.isValid() && !SourceView->isExpanded(Row)) {
            SourceView->setExpanded(Row, true);
        }
    }
}

void TSourcePane::ExpandShown() {
    FoundGeneration = Session.SourceTree().Generation();
    // Each open goes to the core as the user's would.
    const std::function<void(const QModelIndex&)> Open = [&](const QModelIndex& Parent) {
        for (int Row = 0; Row < Filter->rowCount(Parent); ++Row) {
            const QModelIndex Index = Filter->index(Row, 0, Parent);
            if (Filter->rowCount(Index) > 0) {
                SourceView->setExpanded(Index, true);
                Open(Index);
            }
        }
    };
    OpenQuietly([&] { Open(QModelIndex()); });
}

void TSourcePane::RestoreExpanded() {
    TTree& Tree = Session.SourceTree();
    if (ExpandedBeforeFindGeneration != Tree.Generation()) {
        return;
    }
    const std::unordered_set<TTreeNode> Before(ExpandedBeforeFind.begin(),
                                               ExpandedBeforeFind.end());
    OpenQuietly([&] {
        for (const TTreeNode Node : Tree.ExpandedNodes()) {
            if (!Before.contains(Node)) {
                Tree.SetExpanded(Node, false);
                SourceView->collapse(RowOf(Node));
            }
        }
    });
    ExpandedBeforeFind.clear();
}

void TSourcePane::StepToDifference(bool Forward) {
    if (!Marks.Showing()) {
        QApplication::beep();
        return;
    }
    // Through the filter while it hides anything; else through the model itself, so
    // that the filter need not map the closed nodes passed on the way.
    const bool Filtered = Filter->Filters();
    const QAbstractItemModel& Walked =
        Filtered ? static_cast<const QAbstractItemModel&>(*Filter) : *Model;
    const QModelIndex Current = SourceView->currentIndex();
    for (QModelIndex Index =
             NextInTreeOrder(Walked, Filtered ? Current : Filter->mapToSource(Current), Forward);
         Index.isValid(); Index = NextInTreeOrder(Walked, Index, Forward)) {
        const std::optional<TCompareStatus> Status = Marks.MarkedStatus(TTreeModel::NodeOf(Index));
        if (Status == TCompareStatus::New || Status == TCompareStatus::Differs) {
            if (!Filtered) {
                Index = Filter->mapFromSource(Index);
            }
            for (QModelIndex Parent = Index.parent(); Parent.isValid(); Parent = Parent.parent()) {
                SourceView->setExpanded(Parent, true);
            }
            SourceView->setCurrentIndex(Index);
            SourceView->scrollTo(Index);
            return;
        }
    }
    QApplication::beep();
}

void TSourcePane::SelectAllOf(TCompareStatus Status) {
    if (!Marks.Showing() || !Marks.Current()) {
        return;
    }
    // The candidates from the session's whole comparison, worked out once, as the
    // filter takes them; each as the filter tells its status and whether it shows it.
    QItemSelection Selection;
    QModelIndex First;
    std::vector<TTreeNode> Parents;
    for (const TNodeStatus& Entry : Session.Comparison().Statuses()) {
        if (Entry.Status != Status || Marks.FilterStatus(Entry.Node) != Status) {
            continue;
        }
        const QModelIndex Row = RowOf(Entry.Node);
        if (!Row.isValid()) {
            continue;
        }
        // Rows next to each other make one range: the view asks the selection of
        // every row it paints, at a cost that grows with its ranges.
        if (!Selection.isEmpty() && Selection.last().parent() == Row.parent() &&
            Selection.last().bottom() + 1 == Row.row()) {
            Selection.last() = QItemSelectionRange(Selection.last().topLeft(), Row);
        } else {
            Selection.select(Row, Row);
        }
        if (!First.isValid()) {
            First = Row;
        }
        Parents.push_back(Session.SourceTree().Parent(Entry.Node));
    }
    OpenQuietly([&] {
        const TTree& Tree = Session.SourceTree();
        for (const TTreeNode Parent : Parents) {
            for (TTreeNode Up = Parent; Up != NoNode; Up = Tree.Parent(Up)) {
                const QModelIndex Row = RowOf(Up);
                if (!SourceView->isExpanded(Row)) {
                    SourceView->setExpanded(Row, true);
                }
            }
        }
    });
    SourceView->selectionModel()->select(Selection, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    if (First.isValid()) {
        SourceView->selectionModel()->setCurrentIndex(First, QItemSelectionModel::NoUpdate);
        SourceView->scrollTo(First);
    } else {
        QApplication::beep();
    }
}

bool TSourcePane::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == Find && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && !Find->text().isEmpty()) {
        Find->clear();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

} // namespace Orvinder
