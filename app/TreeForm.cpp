// The main window: layout, the handlers of its buttons and trees, placement and closing.
#include "TreeForm.h"

#include "CompareLegend.h"
#include "RestoreDialog.h"
#include "ReviewDialog.h"
#include "Text.h"
#include "WindowFont.h"
#include "copying/DatabaseArgument.h"
#include "differences/EntryDiff.h"
#include "saving/Review.h"
#include "saving/Save.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <unordered_set>

namespace Orvinder {

namespace {

// The layout was made for a narrow 8-point face. Where the system's sans-serif is
// wider, a caption that would not fit its fixed button is set a little narrower
// rather than cut off.
void FitCaption(QPushButton& Button) {
    const int Room =
        Button.width() - Button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &Button);
    QFont Font = Button.font();
    for (const int Stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (QFontMetrics(Font).horizontalAdvance(Button.text()) <= Room) {
            break;
        }
        Font.setStretch(Stretch);
    }
    Button.setFont(Font);
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const char* Caption, QRect Geometry) {
    auto* Button = new QPushButton(QString::fromLatin1(Caption), Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setGeometry(Geometry);
    Button->setFixedSize(Geometry.size());
    Button->setAutoDefault(false);
    Button->setFont(WindowFont());
    FitCaption(*Button);
    return Button;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption, QPoint Position,
                  int PointSize = 8) {
    auto* Label = new QLabel(QString::fromLatin1(Caption), Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setFont(WindowFont(PointSize));
    Label->move(Position);
    Label->adjustSize();
    return Label;
}

QTreeView* MakeTree(QWidget* Parent, const char* Name, QRect Geometry) {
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

QLineEdit* MakeFindField(QWidget* Parent) {
    auto* Field = new QLineEdit(Parent);
    Field->setObjectName(QStringLiteral("FindField"));
    Field->setFont(WindowFont());
    Field->setPlaceholderText(QStringLiteral("Find in source"));
    Field->setAccessibleName(QStringLiteral("Find in source"));
    Field->setClearButtonEnabled(true);
    Field->setGeometry(24, 418, 209, 23);
    Field->setFixedSize(209, 23);
    return Field;
}

// A grid of columns and rows of the given least widths and heights, then one that
// takes the rest: the controls put in its cells keep their places from its top
// left corner, as long as each fits its cell or the cells it spans.
QGridLayout* MakeGrid(std::initializer_list<int> Widths, std::initializer_list<int> Heights) {
    auto* Grid = new QGridLayout;
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    int Column = 0;
    for (const int Width : Widths) {
        Grid->setColumnMinimumWidth(Column++, Width);
    }
    Grid->setColumnStretch(Column, 1);
    int Row = 0;
    for (const int Height : Heights) {
        Grid->setRowMinimumHeight(Row++, Height);
    }
    Grid->setRowStretch(Row, 1);
    return Grid;
}

void Place(QGridLayout& Grid, QWidget* Widget, int Row, int Column, int Columns = 1, int Rows = 1) {
    Grid.addWidget(Widget, Row, Column, Rows, Columns, Qt::AlignLeft | Qt::AlignTop);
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

// The node's texts from a category under the root down, joined by "/", as the
// press's progress names it.
std::string PathOf(const TTree& Tree, TTreeNode Node) {
    std::string Path;
    for (; Node != NoNode && Tree.Parent(Node) != NoNode; Node = Tree.Parent(Node)) {
        Path = std::string(Tree.Text(Node)) + (Path.empty() ? "" : "/") + Path;
    }
    return Path;
}

} // namespace

TTreeForm::TTreeForm(const std::string& SettingsPath, const TTreeFormServices& Services)
    : Services(Services), PressDialogs(Services.Dialogs),
      CopySession(std::make_unique<TCopySession>(PressDialogs)),
      IniFile(std::make_unique<TSettings>(SettingsPath, Services.Errors)),
      SourceTree(MakeTree(this, "SourceTree", {24, 40, 209, 305})),
      DestTree(MakeTree(this, "DestTree", {304, 40, 201, 305})),
      CopyButton(MakeButton(this, "CopyButton", "Copy >>", {240, 168, 57, 25})),
      GetSrcBut(MakeButton(this, "GetSrcBut", "Choose", {104, 8, 57, 25})),
      GetDestBut(MakeButton(this, "GetDestBut", "Choose", {416, 8, 57, 25})),
      SaveBut(MakeButton(this, "SaveBut", "Save Changes", {424, 360, 81, 25})),
      Source(MakeLabel(this, "Source", "Source", {24, 8}, 12)),
      Destination(MakeLabel(this, "Destination", "Destination", {304, 8}, 12)),
      HelpBut(MakeButton(this, "HelpBut", "Help", {320, 416, 81, 25})),
      QuitBut(MakeButton(this, "QuitBut", "Exit", {424, 416, 75, 25})),
      Reports(MakeLabel(this, "Reports", "Reports", {320, 360})),
      Tables(MakeLabel(this, "Tables", "Tables", {320, 384})),
      RepStats(MakeLabel(this, "RepStats", "", {368, 360})),
      TblStats(MakeLabel(this, "TblStats", "", {368, 384})),
      UndoBut(MakeButton(this, "UndoBut", "Undo", {24, 360, 57, 25})),
      RedoBut(MakeButton(this, "RedoBut", "Redo", {88, 360, 57, 25})),
      ReviewBut(MakeButton(this, "ReviewBut", "Review...", {152, 360, 81, 25})),
      UndoKey(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this)),
      RedoKey(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this)),
      RedoKeyY(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this)),
      CompareLegend(MakeLegend(this)), FindField(MakeFindField(this)),
      FindKey(new QShortcut(QKeySequence::Find, this)),
      NextKey(new QShortcut(QKeySequence(Qt::Key_F8), this)),
      PreviousKey(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), this)),
      DifferencesKey(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this)),
      SourceMenu(new QMenu(this)),
      DifferencesAction(SourceMenu->addAction(QStringLiteral("Differences..."))),
      CopyAction(SourceMenu->addAction(QStringLiteral("Copy >>"))),
      SelectNewAction(SourceMenu->addAction(QStringLiteral("Select All New"))),
      SelectDifferingAction(SourceMenu->addAction(QStringLiteral("Select All Differing"))),
      DestMenu(new QMenu(this)),
      RestoreAction(DestMenu->addAction(QStringLiteral("Restore Previous Version..."))),
      SourceModel(std::make_unique<TTreeModel>(CopySession->SourceTree(), TreeImages)),
      DestModel(std::make_unique<TTreeModel>(CopySession->DestTree(), TreeImages)),
      SourceFilter(std::make_unique<TSourceFilter>(CopySession->SourceTree())) {
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(QStringLiteral("Orvinder - Copy Definitions between Databases"));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::MainWindow);
    SourceFilter->setSourceModel(SourceModel.get());
    SourceFilter->SetStatusOf([this](TTreeNode Node) { return FilterStatus(Node); });
    BuildLayout();
    setMinimumSize(OuterWidth, OuterHeight);
    resize(OuterWidth, OuterHeight);
    CopyButton->setToolTip(CopyTip(0, 0));
    SourceTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SourceTree->setContextMenuPolicy(Qt::CustomContextMenu);
    SourceMenu->setObjectName(QStringLiteral("SourceMenu"));
    DifferencesAction->setObjectName(QStringLiteral("DifferencesAction"));
    // Shown beside it; the form's own shortcut is the one that acts.
    DifferencesAction->setShortcut(DifferencesKey->key());
    DifferencesAction->setShortcutVisibleInContextMenu(true);
    CopyAction->setObjectName(QStringLiteral("CopyAction"));
    SelectNewAction->setObjectName(QStringLiteral("SelectNewAction"));
    SelectDifferingAction->setObjectName(QStringLiteral("SelectDifferingAction"));

    setTabOrder(SourceTree, DestTree);
    setTabOrder(DestTree, CopyButton);
    setTabOrder(CopyButton, GetSrcBut);
    setTabOrder(GetSrcBut, GetDestBut);
    setTabOrder(GetDestBut, SaveBut);
    setTabOrder(SaveBut, HelpBut);
    setTabOrder(HelpBut, QuitBut);
    setTabOrder(QuitBut, UndoBut);
    setTabOrder(UndoBut, RedoBut);
    setTabOrder(RedoBut, ReviewBut);
    setTabOrder(ReviewBut, FindField);
    QWidget* Previous = FindField;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        setTabOrder(Previous, &CompareLegend->Toggle(Status));
        Previous = &CompareLegend->Toggle(Status);
    }

    // The source keeps its selection in view when another control has the focus,
    // also while the window is inactive.
    QPalette SourcePalette = SourceTree->palette();
    for (const QPalette::ColorRole Role : {QPalette::Highlight, QPalette::HighlightedText}) {
        SourcePalette.setColor(QPalette::Inactive, Role,
                               SourcePalette.color(QPalette::Active, Role));
    }
    SourceTree->setPalette(SourcePalette);
    // The marks' colours follow the source tree's palette, light or dark.
    ColourMarks();
    SourceTree->installEventFilter(this);
    // A database dropped on either tree; the views' own dragging stays off.
    for (QTreeView* Tree : {SourceTree, DestTree}) {
        Tree->viewport()->setAcceptDrops(true);
        Tree->viewport()->installEventFilter(this);
    }
    FindField->installEventFilter(this);
    SourceTree->setItemDelegate(new TMarkDelegate(Marks, SourceTree));
    SourceModel->SetRoleProvider([this](TTreeNode Node, int Role, const QVariant& Standard) {
        return MarkData(Node, Role, Standard);
    });
    // The destination shows its selection only while it has the focus.
    DestTree->installEventFilter(this);
    ShowDestinationSelection(false);

    connect(GetSrcBut, &QPushButton::clicked, this, [this] { Handle([&] { GetSrcButClick(); }); });
    connect(GetDestBut, &QPushButton::clicked, this,
            [this] { Handle([&] { GetDestButClick(); }); });
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { Handle([&] { CopyButtonClick(); }); });
    connect(SaveBut, &QPushButton::clicked, this, [this] { Handle([&] { SaveButClick(); }); });
    connect(HelpBut, &QPushButton::clicked, this, [this] { Handle([&] { HelpButClick(); }); });
    connect(QuitBut, &QPushButton::clicked, this, [this] { QuitButClick(); });
    connect(UndoBut, &QPushButton::clicked, this, [this] { Handle([&] { UndoButClick(); }); });
    connect(RedoBut, &QPushButton::clicked, this, [this] { Handle([&] { RedoButClick(); }); });
    connect(ReviewBut, &QPushButton::clicked, this, [this] { Handle([&] { ReviewButClick(); }); });
    // The keys do what the buttons do, and only while the buttons are enabled.
    connect(UndoKey, &QShortcut::activated, UndoBut, &QPushButton::click);
    connect(RedoKey, &QShortcut::activated, RedoBut, &QPushButton::click);
    connect(RedoKeyY, &QShortcut::activated, RedoBut, &QPushButton::click);
    ConnectTree(*SourceTree, *SourceFilter, *SourceModel, CopySession->SourceTree());
    ConnectTree(*DestTree, *DestModel, *DestModel, CopySession->DestTree());
    // Rows the filter shows again come closed; they open as the core has them.
    connect(SourceFilter.get(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!Filtering) {
            RunHandler(this->Services.Errors, [&] { FollowExpanded(); });
        }
    });
    connect(FindField, &QLineEdit::textChanged, this,
            [this](const QString& Text) { Handle([&] { FindChanged(Text); }); });
    connect(FindKey, &QShortcut::activated, this, [this] {
        FindField->setFocus(Qt::ShortcutFocusReason);
        FindField->selectAll();
    });
    connect(NextKey, &QShortcut::activated, this,
            [this] { Handle([&] { StepToDifference(true); }); });
    connect(PreviousKey, &QShortcut::activated, this,
            [this] { Handle([&] { StepToDifference(false); }); });
    connect(CompareLegend, &TCompareLegend::Toggled, this,
            [this](TCompareStatus Status, bool On) { Handle([&] { ToggleChanged(Status, On); }); });
    // The current node and the selection change apart (a click changes the current
    // node first, the keys the selection first): each change hands over both.
    connect(SourceTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Handle([&] { SourceSelectionChanged(); }); });
    connect(SourceTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Handle([&] { SourceSelectionChanged(); }); });
    // A click on the node already selected judges it again, as after a copy.
    connect(SourceTree, &QTreeView::clicked, this,
            [this] { Handle([&] { SourceSelectionChanged(); }); });
    connect(SourceTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Position) { Handle([&] { ShowSourceMenu(Position); }); });
    DestTree->setContextMenuPolicy(Qt::CustomContextMenu);
    DestMenu->setObjectName(QStringLiteral("DestMenu"));
    RestoreAction->setObjectName(QStringLiteral("RestoreAction"));
    connect(DestTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& Position) {
        RestoreAction->setEnabled(!CopySession->DestFile().empty() &&
                                  HistoryFolder.has_value());
        DestMenu->popup(DestTree->viewport()->mapToGlobal(Position));
    });
    connect(RestoreAction, &QAction::triggered, this,
            [this] { Handle([&] { RestorePreviousVersion(); }); });
    connect(DifferencesAction, &QAction::triggered, this,
            [this] { Handle([&] { OpenDifferences(); }); });
    connect(DifferencesKey, &QShortcut::activated, this,
            [this] { Handle([&] { OpenDifferences(); }); });
    connect(CopyAction, &QAction::triggered, this, [this] { Handle([&] { CopyButtonClick(); }); });
    connect(SelectNewAction, &QAction::triggered, this,
            [this] { Handle([&] { SelectAllOf(TCompareStatus::New); }); });
    connect(SelectDifferingAction, &QAction::triggered, this,
            [this] { Handle([&] { SelectAllOf(TCompareStatus::Differs); }); });
    connect(DestTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                RunHandler(this->Services.Errors,
                           [&] { CopySession->DestTree().Select(TTreeModel::NodeOf(Current)); });
            });

    Handle([&] { FormCreate(); });
}

TTreeForm::~TTreeForm() = default;

void TTreeForm::ConnectTree(QTreeView& View, QAbstractItemModel& Shown, TTreeModel& Model,
                            TTree& Tree) {
    View.setModel(&Shown);
    // The view opens and closes nodes as the core tree has them, those it shows.
    connect(&Model, &TTreeModel::ExpandedChanged, &View,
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
    connect(&Shown, &QAbstractItemModel::modelReset, &View,
            [&View] { View.setCurrentIndex(QModelIndex()); });
    connect(&View, &QTreeView::expanded, this,
            [this, &Tree](const QModelIndex& Index) { TreeChange(Tree, Index, true); });
    connect(&View, &QTreeView::collapsed, this,
            [this, &Tree](const QModelIndex& Index) { TreeChange(Tree, Index, false); });
}

void TTreeForm::FormCreate() {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QSize Display = Screen != nullptr ? Screen->geometry().size() : QSize();
    const int Left = IniFile->ReadInteger(SettingsKeys::Form, SettingsKeys::Left,
                                          (Display.width() - OuterWidth) / 2);
    const int Top = IniFile->ReadInteger(SettingsKeys::Form, SettingsKeys::Top,
                                         (Display.height() - OuterHeight) / 2);
    move(Left, Top);
    // The size as read, never below the smallest; the frame is taken off once known.
    const int Width = IniFile->ReadInteger(SettingsKeys::Form, SettingsKeys::Width, OuterWidth);
    const int Height = IniFile->ReadInteger(SettingsKeys::Form, SettingsKeys::Height, OuterHeight);
    WantedOuterSize = QSize(std::max(Width, OuterWidth), std::max(Height, OuterHeight));
    resize(WantedOuterSize);
    NormalOuterSize = WantedOuterSize;
    if (IniFile->ReadInteger(SettingsKeys::Form, SettingsKeys::Maximised, 0) != 0) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TTreeForm::BuildLayout() {
    // The columns of the window: a margin, the source tree (its last 8 pixels apart,
    // so that both trees share the extra width equally from their own widths), the
    // gap that holds "Copy >>", the destination tree and a margin. The rows: the
    // labels and Choose buttons, the trees, the controls under them and a margin.
    auto* Window = new QGridLayout(this);
    Window->setContentsMargins(0, 0, 0, 0);
    Window->setSpacing(0);
    Window->setSizeConstraint(QLayout::SetNoConstraint);
    for (const auto& [Column, Width] : {std::pair{0, 24}, {2, 8}, {3, 71}}) {
        Window->setColumnMinimumWidth(Column, Width);
    }
    Window->setColumnStretch(1, 1);
    Window->setColumnStretch(4, 1);
    Window->setRowMinimumHeight(0, 40);
    Window->setRowStretch(1, 1);
    Window->setRowMinimumHeight(2, 96);
    // The margins on the right and at the bottom give way first in a window framed
    // smaller than its outer size, as they did before the window could grow.
    Margins = new QSpacerItem(35, 39, QSizePolicy::Maximum, QSizePolicy::Maximum);
    Window->addItem(Margins, 3, 5);

    QGridLayout* SourceTop = MakeGrid({80, 57}, {8, 32});
    Place(*SourceTop, Source, 1, 0);
    Place(*SourceTop, GetSrcBut, 1, 1);
    Window->addLayout(SourceTop, 0, 1, 1, 2);
    QGridLayout* DestTop = MakeGrid({112, 57}, {8, 32});
    Place(*DestTop, Destination, 1, 0);
    Place(*DestTop, GetDestBut, 1, 1);
    Window->addLayout(DestTop, 0, 4);

    Window->addWidget(SourceTree, 1, 1, 1, 2);
    Window->addWidget(DestTree, 1, 4);
    // "Copy >>" centred in the gap, at the same share of the trees' height.
    auto* Middle = new QVBoxLayout;
    Middle->setContentsMargins(7, 0, 0, 0);
    Middle->setSpacing(0);
    Middle->addStretch(16);
    Middle->addWidget(CopyButton, 0, Qt::AlignLeft);
    Middle->addStretch(19);
    Window->addLayout(Middle, 1, 3);

    QGridLayout* SourceBottom = MakeGrid({64, 64, 81}, {15, 36, 22, 23});
    Place(*SourceBottom, UndoBut, 1, 0);
    Place(*SourceBottom, RedoBut, 1, 1);
    Place(*SourceBottom, ReviewBut, 1, 2);
    Place(*SourceBottom, CompareLegend, 2, 0, 3);
    Place(*SourceBottom, FindField, 3, 0, 3);
    Window->addLayout(SourceBottom, 2, 1, 1, 2);
    QGridLayout* DestBottom = MakeGrid({16, 48, 56, 81}, {15, 24, 32, 25});
    Place(*DestBottom, Reports, 1, 1);
    Place(*DestBottom, RepStats, 1, 2);
    Place(*DestBottom, SaveBut, 1, 3, 1, 2);
    Place(*DestBottom, Tables, 2, 1);
    Place(*DestBottom, TblStats, 2, 2);
    Place(*DestBottom, HelpBut, 3, 1, 2);
    Place(*DestBottom, QuitBut, 3, 3);
    Window->addLayout(DestBottom, 2, 4);
}

template <typename THandler>
void TTreeForm::Handle(THandler&& Handler) {
    RunHandler(Services.Errors, Handler);
    RunHandler(Services.Errors, [&] { ShowSession(); });
}

template <typename TChange>
void TTreeForm::ChangeFilter(TChange&& Change) {
    Filtering = true;
    Change();
    Filtering = false;
    FollowExpanded();
}

template <typename TOpen>
void TTreeForm::OpenQuietly(TOpen&& Open) {
    // The view opens or closes the nodes itself, and their images are drawn once at
    // the end: a view told of each node would lay out all its rows again for every one.
    SourceModel->SetQuiet(true);
    const auto Loud = qScopeGuard([this] {
        SourceModel->SetQuiet(false);
        SourceTree->viewport()->update();
    });
    Open();
}

QModelIndex TTreeForm::SourceRow(TTreeNode Node) const {
    return SourceFilter->mapFromSource(SourceModel->IndexOf(Node));
}

void TTreeForm::ShowSession() {
    if (CopySession->ComparisonGeneration() != ShownComparison) {
        ShowComparison();
    }
    CopyButton->setEnabled(CopySession->CanCopy());
    CopyButton->setToolTip(CopyTip(CopySession->CopyableCount(), SelectedCount));
    SaveBut->setEnabled(CopySession->CanSave());
    UndoBut->setEnabled(CopySession->CanUndo());
    RedoBut->setEnabled(CopySession->CanRedo());
    ReviewBut->setEnabled(CopySession->Modified());
    UndoKey->setEnabled(UndoBut->isEnabled());
    RedoKey->setEnabled(RedoBut->isEnabled());
    RedoKeyY->setEnabled(RedoBut->isEnabled());
    RepStats->setText(ToQString(CopySession->ReportCountText()));
    RepStats->adjustSize();
    TblStats->setText(ToQString(CopySession->TableCountText()));
    TblStats->adjustSize();
    if (!FindField->text().isEmpty() && FoundGeneration != CopySession->SourceTree().Generation()) {
        // A new source tree shows what contains the text, opened.
        ExpandShown();
    }
    if (RevealPending) {
        RevealPending = false;
        if (const QModelIndex Revealed = DestModel->IndexOf(CopySession->RevealedNode());
            Revealed.isValid()) {
            DestTree->scrollTo(Revealed);
        }
    }
}

void TTreeForm::ShowComparison() {
    // The statuses that the toggles filter by are known anew after the marks below.
    const auto Refilter =
        qScopeGuard([this] { ChangeFilter([&] { SourceFilter->StatusesChanged(); }); });
    // Taken first, so that marks that fail to show are reported once, not after
    // every later handler.
    ShownComparison = CopySession->ComparisonGeneration();
    // The rows in sight are drawn again only where their marks change: after most
    // copies the marks in sight stay as they were, and drawing a tree costs as much
    // as a good part of the copy.
    const std::vector<TTreeNode> InSight = NodesInSight();
    const auto MarksOf = [this](TTreeNode Node) {
        std::vector<QVariant> Values;
        for (const int Role : TCompareMarks::Roles) {
            Values.push_back(Marks.Data(CopySession->SourceTree(), Node, Role, QVariant()));
        }
        return Values;
    };
    std::vector<std::vector<QVariant>> Before;
    for (const TTreeNode Node : InSight) {
        Before.push_back(MarksOf(Node));
    }
    Marks.Clear();
    if (CopySession->Compares()) {
        const TTree& Dest = CopySession->DestTree();
        Marks.Show(CopySession->SourceTree(),
                   Dest.Root() != NoNode ? std::string(Dest.Text(Dest.Root())) : std::string());
    }
    CompareLegend->setVisible(Marks.Showing());
    for (std::size_t Index = 0; Index < InSight.size(); ++Index) {
        // Worked out now, as the view would when it draws the row.
        LearnStatus(InSight[Index]);
        if (MarksOf(InSight[Index]) != Before[Index]) {
            SourceModel->NodeChanged(InSight[Index], TCompareMarks::Roles);
        }
    }
}

std::vector<TTreeNode> TTreeForm::NodesInSight() const {
    // Only the rows in sight: the view asks for the others when it shows them. A
    // change over every open row would cost the view a walk of all of them, and
    // an open category of a big tree holds far more rows than a screen.
    std::vector<TTreeNode> Nodes;
    const QRect Sight = SourceTree->viewport()->rect();
    for (QModelIndex Row = SourceTree->indexAt(Sight.topLeft());
         Row.isValid() && SourceTree->visualRect(Row).top() <= Sight.bottom();
         Row = SourceTree->indexBelow(Row)) {
        Nodes.push_back(TTreeModel::NodeOf(Row));
    }
    return Nodes;
}

void TTreeForm::MarksChanged() {
    for (const TTreeNode Node : NodesInSight()) {
        SourceModel->NodeChanged(Node, TCompareMarks::Roles);
    }
}

void TTreeForm::LearnStatus(TTreeNode Node) {
    // A status is worked out when a view first asks for it, and only for the
    // destination the marks show: not once it changed and before they are shown
    // anew, nor in the middle of a press.
    if (Marks.Showing() && !Marks.Knows(Node) &&
        ShownComparison == CopySession->ComparisonGeneration() && CopySession->ComparesNow()) {
        Marks.Remember(Node, CopySession->StatusOf(Node));
    }
}

QVariant TTreeForm::MarkData(TTreeNode Node, int Role, const QVariant& Standard) {
    if (TCompareMarks::Roles.contains(Role)) {
        LearnStatus(Node);
    }
    return Marks.Data(CopySession->SourceTree(), Node, Role, Standard);
}

void TTreeForm::ColourMarks() {
    const QPalette& Palette = SourceTree->palette();
    Marks.SetColours(Palette.color(QPalette::Active, QPalette::Base),
                     Palette.color(QPalette::Active, QPalette::Text));
    MarksChanged();
}

std::optional<TCompareStatus> TTreeForm::MarkedStatus(TTreeNode Node) {
    LearnStatus(Node);
    const QVariant Status =
        Marks.Data(CopySession->SourceTree(), Node, TCompareMarks::StatusRole, QVariant());
    if (!Status.isValid()) {
        return std::nullopt;
    }
    return static_cast<TCompareStatus>(Status.toInt());
}

std::optional<TCompareStatus> TTreeForm::FilterStatus(TTreeNode Node) {
    // A node the marks show keeps the status shown; for the others the filter takes
    // the session's whole comparison, worked out once, rather than one node at a
    // time: turning a toggle off asks for the status of every node.
    if (!Marks.Showing() || Marks.Knows(Node)) {
        return MarkedStatus(Node);
    }
    if (ShownComparison != CopySession->ComparisonGeneration() || !CopySession->ComparesNow()) {
        return std::nullopt;
    }
    const TNodeStatus* Status = CopySession->Comparison().StatusOf(Node);
    return Status != nullptr ? std::optional(Status->Status) : std::nullopt;
}

void TTreeForm::ResetToggles() {
    CompareLegend->TurnAllOn();
    ChangeFilter([&] { SourceFilter->ShowEveryStatus(); });
}

void TTreeForm::ToggleChanged(TCompareStatus Status, bool On) {
    // The toggles act only while there is something to compare.
    if (!Marks.Showing()) {
        CompareLegend->TurnAllOn();
        return;
    }
    ChangeFilter([&] { SourceFilter->SetShown(Status, On); });
}

void TTreeForm::FindChanged(const QString& Text) {
    TTree& Tree = CopySession->SourceTree();
    if (SourceFilter->FindText().isEmpty() && !Text.isEmpty()) {
        ExpandedBeforeFind = Tree.ExpandedNodes();
        ExpandedBeforeFindGeneration = Tree.Generation();
    }
    ChangeFilter([&] { SourceFilter->SetFindText(Text); });
    if (Text.isEmpty()) {
        RestoreExpanded();
    } else {
        ExpandShown();
    }
    if (SourceTree->currentIndex().isValid()) {
        SourceTree->scrollTo(SourceTree->currentIndex());
    }
}

void TTreeForm::FollowExpanded() {
    for (const TTreeNode Node : CopySession->SourceTree().ExpandedNodes()) {
        const QModelIndex Row = SourceRow(Node);
        if (Row.isValid() && !SourceTree->isExpanded(Row)) {
            SourceTree->setExpanded(Row, true);
        }
    }
}

void TTreeForm::ExpandShown() {
    FoundGeneration = CopySession->SourceTree().Generation();
    // Each open goes to the core as the user's would.
    const std::function<void(const QModelIndex&)> Open = [&](const QModelIndex& Parent) {
        for (int Row = 0; Row < SourceFilter->rowCount(Parent); ++Row) {
            const QModelIndex Index = SourceFilter->index(Row, 0, Parent);
            if (SourceFilter->rowCount(Index) > 0) {
                SourceTree->setExpanded(Index, true);
                Open(Index);
            }
        }
    };
    OpenQuietly([&] { Open(QModelIndex()); });
}

void TTreeForm::RestoreExpanded() {
    TTree& Tree = CopySession->SourceTree();
    if (ExpandedBeforeFindGeneration != Tree.Generation()) {
        return;
    }
    const std::unordered_set<TTreeNode> Before(ExpandedBeforeFind.begin(),
                                               ExpandedBeforeFind.end());
    OpenQuietly([&] {
        for (const TTreeNode Node : Tree.ExpandedNodes()) {
            if (!Before.contains(Node)) {
                Tree.SetExpanded(Node, false);
                SourceTree->collapse(SourceRow(Node));
            }
        }
    });
    ExpandedBeforeFind.clear();
}

void TTreeForm::StepToDifference(bool Forward) {
    if (!Marks.Showing()) {
        QApplication::beep();
        return;
    }
    // Through the filter while it hides anything; else through the model itself, so
    // that the filter need not map the closed nodes passed on the way.
    const bool Filtered = SourceFilter->Filters();
    const QAbstractItemModel& Walked =
        Filtered ? static_cast<const QAbstractItemModel&>(*SourceFilter) : *SourceModel;
    const QModelIndex Current = SourceTree->currentIndex();
    for (QModelIndex Index = NextInTreeOrder(
             Walked, Filtered ? Current : SourceFilter->mapToSource(Current), Forward);
         Index.isValid(); Index = NextInTreeOrder(Walked, Index, Forward)) {
        const std::optional<TCompareStatus> Status = MarkedStatus(TTreeModel::NodeOf(Index));
        if (Status == TCompareStatus::New || Status == TCompareStatus::Differs) {
            if (!Filtered) {
                Index = SourceFilter->mapFromSource(Index);
            }
            for (QModelIndex Parent = Index.parent(); Parent.isValid(); Parent = Parent.parent()) {
                SourceTree->setExpanded(Parent, true);
            }
            SourceTree->setCurrentIndex(Index);
            SourceTree->scrollTo(Index);
            return;
        }
    }
    QApplication::beep();
}

std::optional<std::string> TTreeForm::DroppedDatabase(const QMimeData* Data) {
    if (Data == nullptr || !Data->hasUrls() || Data->urls().size() != 1 ||
        !Data->urls().front().isLocalFile()) {
        return std::nullopt;
    }
    const QFileInfo Dropped(Data->urls().front().toLocalFile());
    if (!Dropped.isDir() &&
        Dropped.fileName().compare(QStringLiteral("control.ged"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return FindDefinitionFile(PathFromQString(Dropped.filePath()));
}

void TTreeForm::DatabaseDropped(bool OnSource, const std::string& FileName) {
    if (OnSource) {
        ChooseSource(FileName);
    } else if (CopySession->MayChooseDestination()) {
        ChooseDestination(FileName);
    }
}

void TTreeForm::ChooseSource(const std::string& FileName) {
    CopySession->SourceChosen(FileName);
    ResetToggles();
}

void TTreeForm::ChooseDestination(const std::string& FileName) {
    CopySession->DestinationChosen(FileName);
    ResetToggles();
}

void TTreeForm::GetSrcButClick() {
    const std::unique_ptr<TDatabaseChooser> Chooser =
        Services.Choosers.CreateChooser(this, SourceRole, *IniFile);
    if (Chooser->ShowModal()) {
        ChooseSource(Chooser->FileName());
    } else {
        CopySession->SourceChoiceCancelled();
    }
}

void TTreeForm::GetDestButClick() {
    if (!CopySession->MayChooseDestination()) {
        return;
    }
    const std::unique_ptr<TDatabaseChooser> Chooser =
        Services.Choosers.CreateChooser(this, DestinationRole, *IniFile);
    if (Chooser->ShowModal()) {
        ChooseDestination(Chooser->FileName());
    } else {
        CopySession->DestinationChoiceCancelled();
    }
}

void TTreeForm::OpenDatabases(const QStringList& Arguments) {
    if (!Arguments.isEmpty()) {
        Handle([&] { ChooseSource(LocateDefinitionFile(PathFromQString(Arguments[0]))); });
    }
    if (Arguments.size() > 1) {
        Handle([&] {
            if (CopySession->MayChooseDestination()) {
                CopySession->DestinationChosen(LocateDefinitionFile(PathFromQString(Arguments[1])));
            }
        });
    }
}

std::vector<TTreeNode> TTreeForm::SelectedSourceNodes() const {
    std::vector<TTreeNode> Nodes;
    for (const QModelIndex& Row : SourceTree->selectionModel()->selectedRows()) {
        Nodes.push_back(TTreeModel::NodeOf(Row));
    }
    return Nodes;
}

void TTreeForm::SourceSelectionChanged() {
    std::vector<TTreeNode> Nodes = SelectedSourceNodes();
    SelectedCount = static_cast<int>(Nodes.size());
    if (Nodes.size() == 1) {
        CopySession->SourcesSelected(std::move(Nodes));
        return;
    }
    // The current node, as with one node selected; with none selected (the only
    // one taken out with Ctrl+click) the press copies the current node, as it did
    // before the view took many.
    CopySession->SourceTree().Select(TTreeModel::NodeOf(SourceTree->currentIndex()));
    if (Nodes.empty()) {
        CopySession->SourceSelected();
        return;
    }
    // A root or a category selected with Ctrl+A cannot be copied, and so takes
    // none of the nodes under it along.
    CopySession->SourcesSelected(std::move(Nodes));
}

void TTreeForm::CopyButtonClick() {
    const unsigned Generation = CopySession->DestTree().Generation();
    TPressProgressDialog Progress(this);
    PressDialogs.SetProgress(&Progress);
    const auto Done = qScopeGuard([this] { PressDialogs.SetProgress(nullptr); });
    CopySession->Copy(&Progress);
    RevealPending = CopySession->DestTree().Generation() != Generation;
}

QString TTreeForm::CopyTip(int Copyable, int Selected) {
    const QString Keys = QStringLiteral(" (F8: next difference, Shift+F8: previous)");
    if (Selected <= 1) {
        return QStringLiteral("Copy the selected source entry into the destination") + Keys;
    }
    if (Copyable == 0) {
        return QStringLiteral("None of the %1 selected entries can be copied into the destination")
                   .arg(Selected) +
               Keys;
    }
    if (Copyable == Selected) {
        return QStringLiteral("Copy all %1 selected entries into the destination").arg(Selected) +
               Keys;
    }
    return QStringLiteral("Copy %1 of the %2 selected entries into the destination")
               .arg(Copyable)
               .arg(Selected) +
           Keys;
}

void TTreeForm::ShowSourceMenu(const QPoint& Position) {
    const TTreeNode Current = TTreeModel::NodeOf(SourceTree->currentIndex());
    DifferencesAction->setEnabled(Current != NoNode && MarkedStatus(Current).has_value());
    CopyAction->setEnabled(CopySession->CanCopy());
    SelectNewAction->setEnabled(Marks.Showing());
    SelectDifferingAction->setEnabled(Marks.Showing());
    SourceMenu->popup(SourceTree->viewport()->mapToGlobal(Position));
}

void TTreeForm::OpenDifferences() {
    const TTreeNode Node = TTreeModel::NodeOf(SourceTree->currentIndex());
    if (Node == NoNode || !MarkedStatus(Node)) {
        QApplication::beep();
        return;
    }
    const std::string Path = PathOf(CopySession->SourceTree(), Node);
    TDifferencesDialog Dialog(
        this, ToQString(Path),
        [this, Node, &Path] {
            // Asked again after the dialog's copy too, inside the error report.
            TDifferencesShown Shown;
            RunHandler(Services.Errors, [&] { Shown = DescribeDifferences(Node, Path); });
            return Shown;
        },
        [this, Node] { Handle([&] { CopyAlone(Node); }); });
    Dialog.exec();
}

TDifferencesShown TTreeForm::DescribeDifferences(TTreeNode Node, const std::string& Path) {
    TDifferencesShown Shown;
    const std::optional<TEntryDiff> Diff = CopySession->DifferencesOf(Node);
    if (!Diff) {
        return Shown;
    }
    const TTree& Source = CopySession->SourceTree();
    const TTree& Dest = CopySession->DestTree();
    const std::string DestName(Dest.Text(Dest.Root()));
    Shown.Status = ToQString(StatusTip(Diff->Status, DestName));
    switch (Diff->Status.Status) {
    case TCompareStatus::Same:
        Shown.Text = QStringLiteral("The entry has the same lines in both databases.");
        break;
    case TCompareStatus::NoOwner:
    case TCompareStatus::NoScript:
        Shown.Text = QStringLiteral("The destination has no counterpart to compare it with.");
        break;
    case TCompareStatus::New:
    case TCompareStatus::Differs: {
        std::string Text = "--- " + DestName + "/" + Path + "\n+++ " +
                           std::string(Source.Text(Source.Root())) + "/" + Path + "\n" +
                           HunksText(Diff->Hunks);
        if (Text.back() == '\n') {
            Text.pop_back();
        }
        Shown.Text = ToQString(Text);
        Shown.IsDiff = true;
        break;
    }
    }
    Shown.Copyable = CopyableAlone(Node);
    return Shown;
}

bool TTreeForm::CopyableAlone(TTreeNode Node) {
    // Selected alone, it is as "Copy >>" stands, which a press that made its copy
    // leaves disabled until the node is selected anew.
    if (SelectedSourceNodes() == std::vector{Node}) {
        return CopySession->CanCopy();
    }
    return CopySession->CanCopyAlone(Node);
}

void TTreeForm::CopyAlone(TTreeNode Node) {
    if (SelectedSourceNodes() != std::vector{Node}) {
        SourceTree->selectionModel()->setCurrentIndex(
            SourceRow(Node), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (CopySession->CanCopy()) {
        CopyButtonClick();
    }
}

void TTreeForm::SelectAllOf(TCompareStatus Status) {
    if (!Marks.Showing() || ShownComparison != CopySession->ComparisonGeneration() ||
        !CopySession->ComparesNow()) {
        return;
    }
    // The candidates from the session's whole comparison, worked out once, as the
    // filter takes them; each as the filter tells its status and whether it shows it.
    QItemSelection Selection;
    QModelIndex First;
    std::vector<TTreeNode> Parents;
    for (const TNodeStatus& Entry : CopySession->Comparison().Statuses()) {
        if (Entry.Status != Status || FilterStatus(Entry.Node) != Status) {
            continue;
        }
        const QModelIndex Row = SourceRow(Entry.Node);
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
        Parents.push_back(CopySession->SourceTree().Parent(Entry.Node));
    }
    OpenQuietly([&] {
        const TTree& Tree = CopySession->SourceTree();
        for (const TTreeNode Parent : Parents) {
            for (TTreeNode Up = Parent; Up != NoNode; Up = Tree.Parent(Up)) {
                const QModelIndex Row = SourceRow(Up);
                if (!SourceTree->isExpanded(Row)) {
                    SourceTree->setExpanded(Row, true);
                }
            }
        }
    });
    SourceTree->selectionModel()->select(Selection, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    if (First.isValid()) {
        SourceTree->selectionModel()->setCurrentIndex(First, QItemSelectionModel::NoUpdate);
        SourceTree->scrollTo(First);
    } else {
        QApplication::beep();
    }
}

void TTreeForm::SaveButClick() {
    const std::optional<TVersionStore> Versions = History();
    SaveChanges(*CopySession, Services.Files, TOutsideChange::Ask,
                Versions ? &*Versions : nullptr);
}

std::optional<TVersionStore> TTreeForm::History() const {
    if (!HistoryFolder) {
        return std::nullopt;
    }
    // A number below 0 is no number of versions: the history keeps as many as by default.
    const int Count = IniFile->ReadInteger(SettingsKeys::History, SettingsKeys::Versions,
                                           TVersionStore::DefaultCount);
    return TVersionStore(*HistoryFolder, Count < 0 ? TVersionStore::DefaultCount : Count);
}

void TTreeForm::RestorePreviousVersion() {
    const std::optional<TVersionStore> Versions = History();
    if (!Versions || CopySession->DestFile().empty()) {
        QApplication::beep();
        return;
    }
    TRestoreDialog Dialog(this, *CopySession, *Versions, Services.Files);
    Dialog.exec();
}

void TTreeForm::UndoButClick() {
    CopySession->Undo();
}

void TTreeForm::RedoButClick() {
    const unsigned Generation = CopySession->DestTree().Generation();
    CopySession->Redo();
    RevealPending = CopySession->DestTree().Generation() != Generation;
}

void TTreeForm::ReviewButClick() {
    if (!CopySession->Modified()) {
        return;
    }
    TReviewDialog Dialog(this, ReviewChanges(*CopySession, Services.Files),
                         PlanOfSession(*CopySession), *IniFile, Services.Errors, [this] {
                             // The main window's own button, with its error report and its update.
                             Handle([&] { SaveButClick(); });
                             return CopySession->Modified();
                         });
    Dialog.exec();
}

void TTreeForm::HelpButClick() {
    if (Services.Help != nullptr) {
        Services.Help->ShowDefaultTopic();
    }
}

void TTreeForm::QuitButClick() {
    close();
}

void TTreeForm::TreeChange(TTree& Tree, const QModelIndex& Index, bool Expanded) {
    // The model draws the node's new image when the core tells it of the change.
    RunHandler(Services.Errors, [&] {
        if (const TTreeNode Node = TTreeModel::NodeOf(Index); Node != NoNode) {
            Tree.SetExpanded(Node, Expanded);
        }
    });
}

bool TTreeForm::FormClose() {
    // The position and size are kept even when the close is refused below; of a
    // maximised window, the size it goes back to.
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Left, pos().x());
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Top, pos().y());
    const bool Maximised = isMaximized();
    const QSize Outer = Maximised ? NormalOuterSize : size() + Frame;
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Width, Outer.width());
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Height, Outer.height());
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Maximised, Maximised ? 1 : 0);
    if (!CopySession->MayClose()) {
        return false;
    }
    if (Services.Help != nullptr) {
        Services.Help->CloseAll();
    }
    return true;
}

void TTreeForm::closeEvent(QCloseEvent* Event) {
    bool Close = false;
    RunHandler(Services.Errors, [&] { Close = FormClose(); });
    if (Close) {
        Event->accept();
    } else {
        Event->ignore();
    }
}

void TTreeForm::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    if (!OuterSizeFitted) {
        OuterSizeFitted = true;
        // The frame's size is known only once the window system has framed the window.
        QTimer::singleShot(0, this, [this] { FitOuterSize(); });
    }
}

void TTreeForm::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        NormalOuterSize = size() + Frame;
    }
}

void TTreeForm::FitOuterSize() {
    // Never so small that a control would be cut off.
    constexpr int SmallestWidth = 513;
    constexpr int SmallestHeight = 449;
    if (isMaximized()) {
        return;
    }
    Frame = frameGeometry().size() - size();
    if (Frame.width() > 0 || Frame.height() > 0) {
        // The margins take the frame, so that a window of the default outer size has
        // the controls where they always were and grows from there.
        Margins->changeSize(std::max(35 - Frame.width(), 8), std::max(39 - Frame.height(), 8),
                            QSizePolicy::Maximum, QSizePolicy::Maximum);
        layout()->invalidate();
        // The least outer size is that of the first release.
        setMinimumSize(std::max(OuterWidth - Frame.width(), SmallestWidth),
                       std::max(OuterHeight - Frame.height(), SmallestHeight));
        resize(std::max(WantedOuterSize.width() - Frame.width(), SmallestWidth),
               std::max(WantedOuterSize.height() - Frame.height(), SmallestHeight));
    }
}

void TTreeForm::ShowDestinationSelection(bool Visible) {
    QPalette Palette = DestTree->palette();
    const QPalette Standard = QApplication::palette(DestTree);
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
        Palette.setColor(Group, QPalette::Highlight,
                         Visible ? Standard.color(Group, QPalette::Highlight)
                                 : Standard.color(Group, QPalette::Base));
        Palette.setColor(Group, QPalette::HighlightedText,
                         Visible ? Standard.color(Group, QPalette::HighlightedText)
                                 : Standard.color(Group, QPalette::Text));
    }
    DestTree->setPalette(Palette);
}

bool TTreeForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FindField && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && !FindField->text().isEmpty()) {
        FindField->clear();
        return true;
    }
    const bool OnSource = Watched == SourceTree->viewport();
    if (OnSource || Watched == DestTree->viewport()) {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* Drag = static_cast<QDragMoveEvent*>(Event);
            if (DroppedDatabase(Drag->mimeData())) {
                Drag->acceptProposedAction();
            } else {
                Drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* Drop = static_cast<QDropEvent*>(Event);
            if (const std::optional<std::string> File = DroppedDatabase(Drop->mimeData())) {
                Drop->acceptProposedAction();
                Handle([&] { DatabaseDropped(OnSource, *File); });
            } else {
                Drop->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    if (Watched == SourceTree && Event->type() == QEvent::PaletteChange) {
        RunHandler(Services.Errors, [&] { ColourMarks(); });
    }
    if (Watched == DestTree &&
        (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
        ShowDestinationSelection(Event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(Watched, Event);
}

} // namespace Orvinder
