// The main window: layout, the handlers of its buttons and trees, placement and closing.
#include "TreeForm.h"

#include "CompareLegend.h"
#include "ReviewDialog.h"
#include "Text.h"
#include "WindowFont.h"
#include "copying/DatabaseArgument.h"
#include "saving/Review.h"
#include "saving/Save.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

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
    Legend->hide();
    return Legend;
}

} // namespace

TTreeForm::TTreeForm(const std::string& SettingsPath, const TTreeFormServices& Services)
    : Services(Services), CopySession(std::make_unique<TCopySession>(Services.Dialogs)),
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
      CompareLegend(MakeLegend(this)),
      SourceModel(std::make_unique<TTreeModel>(CopySession->SourceTree(), TreeImages)),
      DestModel(std::make_unique<TTreeModel>(CopySession->DestTree(), TreeImages)) {
    setObjectName(QStringLiteral("TreeForm"));
    setWindowTitle(QStringLiteral("Orvinder - Copy Definitions between Databases"));
    setFont(WindowFont());
    setProperty(HelpContextProperty, HelpContexts::MainWindow);
    resize(OuterWidth, OuterHeight);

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
    ConnectTree(*SourceTree, *SourceModel, CopySession->SourceTree());
    ConnectTree(*DestTree, *DestModel, CopySession->DestTree());
    connect(SourceTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                Handle([&] { SourceTreeSelect(TTreeModel::NodeOf(Current)); });
            });
    // A click on the node already selected judges it again, as after a copy.
    connect(SourceTree, &QTreeView::clicked, this, [this] { Handle([&] { SourceTreeClick(); }); });
    connect(DestTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) {
                RunHandler(this->Services.Errors,
                           [&] { CopySession->DestTree().Select(TTreeModel::NodeOf(Current)); });
            });

    Handle([&] { FormCreate(); });
}

TTreeForm::~TTreeForm() = default;

void TTreeForm::ConnectTree(QTreeView& View, TTreeModel& Model, TTree& Tree) {
    View.setModel(&Model);
    // The view opens and closes nodes as the core tree has them.
    connect(&Model, &TTreeModel::ExpandedChanged, &View,
            [&View](const QModelIndex& Index, bool Expanded) {
                if (View.isExpanded(Index) != Expanded) {
                    View.setExpanded(Index, Expanded);
                }
            });
    // A rebuilt tree has no current node, and taking the focus gives it none.
    connect(&Model, &QAbstractItemModel::modelReset, &View,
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
}

template <typename THandler>
void TTreeForm::Handle(THandler&& Handler) {
    RunHandler(Services.Errors, Handler);
    RunHandler(Services.Errors, [&] { ShowSession(); });
}

void TTreeForm::ShowSession() {
    if (CopySession->ComparisonGeneration() != ShownComparison) {
        ShowComparison();
    }
    CopyButton->setEnabled(CopySession->CanCopy());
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
    if (RevealPending) {
        RevealPending = false;
        if (const QModelIndex Revealed = DestModel->IndexOf(CopySession->RevealedNode());
            Revealed.isValid()) {
            DestTree->scrollTo(Revealed);
        }
    }
}

void TTreeForm::ShowComparison() {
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

void TTreeForm::GetSrcButClick() {
    const std::unique_ptr<TDatabaseChooser> Chooser =
        Services.Choosers.CreateChooser(this, SourceRole, *IniFile);
    if (Chooser->ShowModal()) {
        CopySession->SourceChosen(Chooser->FileName());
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
        CopySession->DestinationChosen(Chooser->FileName());
    } else {
        CopySession->DestinationChoiceCancelled();
    }
}

void TTreeForm::OpenDatabases(const QStringList& Arguments) {
    if (!Arguments.isEmpty()) {
        Handle([&] {
            CopySession->SourceChosen(LocateDefinitionFile(PathFromQString(Arguments[0])));
        });
    }
    if (Arguments.size() > 1) {
        Handle([&] {
            if (CopySession->MayChooseDestination()) {
                CopySession->DestinationChosen(LocateDefinitionFile(PathFromQString(Arguments[1])));
            }
        });
    }
}

void TTreeForm::SourceTreeSelect(TTreeNode Node) {
    CopySession->SourceTree().Select(Node);
    CopySession->SourceSelected();
}

void TTreeForm::SourceTreeClick() {
    CopySession->SourceSelected();
}

void TTreeForm::CopyButtonClick() {
    const unsigned Generation = CopySession->DestTree().Generation();
    CopySession->Copy();
    RevealPending = CopySession->DestTree().Generation() != Generation;
}

void TTreeForm::SaveButClick() {
    SaveChanges(*CopySession, Services.Files);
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
    // The position is kept even when the close is refused below.
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Left, pos().x());
    IniFile->WriteInteger(SettingsKeys::Form, SettingsKeys::Top, pos().y());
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

void TTreeForm::FitOuterSize() {
    // Never so small that a control would be cut off.
    constexpr int SmallestWidth = 513;
    constexpr int SmallestHeight = 449;
    const QSize Frame = frameGeometry().size() - size();
    if (Frame.width() > 0 || Frame.height() > 0) {
        resize(std::max(OuterWidth - Frame.width(), SmallestWidth),
               std::max(OuterHeight - Frame.height(), SmallestHeight));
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
