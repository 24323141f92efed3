// The main window: layout, placement, the choose handlers, the trees, closing and one whole copy.
#include "AppTestSupport.h"
#include "DiffView.h"
#include "HelpSystem.h"
#include "MarkedDatabases.h"
#include "PressProgressDialog.h"
#include "TreeForm.h"
#include "TreeImages.h"
#include "TreeModel.h"
#include "copying/DatabaseArgument.h"
#include "dialogs/Messages.h"
#include "paths/PathRules.h"
#include "platform/Platform.h"
#include "saving/Review.h"
#include "support/GedBuilder.h"
#include "support/ScriptedDialogs.h"
#include "support/TreeText.h"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <optional>

namespace Orvinder {

using Testing::Expected;
using Testing::FileBytes;
using Testing::FromQ;
using Testing::IndexAt;
using Testing::ReadWholeFile;
using Testing::ToQ;
using Testing::TShownMessage;
using Strings = std::vector<std::string>;

namespace {

const Strings ElementSource = {
    "0 HEAD",           "0 @ADDRESS@ GROUP", "1 FIELD text",
    "1 FIELD longtext", "0 @FAMILY@ RECORD", "1 FIELD PERSON",
    "2 LABEL Husband",  "1 FIELD HOUSE",     "2 LABEL Home",
    "1 FIELD date",     "0 @HOUSE@ GROUP",   "1 FIELD text",
};
// Three new records, the second with a group that the destination lacks, and a
// group and a record the same in both.
const Strings ManySource = {
    "0 HEAD",           "0 @KEPT@ GROUP",  "1 FIELD text",    "0 @GRP@ GROUP", "1 FIELD text",
    "0 @ALPHA@ RECORD", "1 FIELD text",    "0 @BETA@ RECORD", "1 FIELD GRP",   "0 @GAMMA@ RECORD",
    "1 FIELD date",     "0 @SAME@ RECORD", "1 FIELD text",
};
const Strings ManyDestination = {"0 HEAD",          "0 @KEPT@ GROUP", "1 FIELD text",
                                 "0 @SAME@ RECORD", "1 FIELD text",   "0 @SEX@ CHOICE"};
const QString KeysTip = " (F8: next difference, Shift+F8: previous)";

// SEX stands between the records on purpose: a copied record or group has to land after PLACE and
// before SEX, although another record, EVENT, follows further down.
const Strings ElementDestination = {"0 HEAD",           "0 @PERSON@ RECORD", "1 FIELD text",
                                    "0 @PLACE@ RECORD", "1 FIELD text",      "0 @SEX@ CHOICE",
                                    "0 @EVENT@ RECORD"};

// The window with the recording help, both its models checked after every change.
struct TWindowRig : Testing::TFormRig {
    // Hides the base class's Open so that a test cannot forget the model testers. The base call
    // comes first, since Tree() finds the views in the window it opens.
    void Open(bool WithHelp = true) {
        TFormRig::Open(WithHelp);
        // Both models are checked after every change, in every test.
        for (const char* Name : {"SourceTree", "DestTree"}) {
            // In QtTest mode a broken model rule counts as a failure of the test that is running,
            // without a check in the test itself.
            Testers.push_back(std::make_unique<QAbstractItemModelTester>(
                Tree(Name).model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
    }
    // For tests that need a visible window, for focus, scrolling or closing. Placement calls Open
    // alone, because it reads nothing but the position.
    void OpenAndShow(bool WithHelp = true) {
        Open(WithHelp);
        Show();
    }

    // The source node reached from the root by texts joined with "/", made current.
    void SelectSource(const QString& Path) {
        const QModelIndex Index = IndexAt(*Tree("SourceTree").model(), Path);
        // A failed check leaves this helper and not the test, which goes on with the old current
        // node. Look at this message first when later checks fail too.
        QVERIFY2(Index.isValid(), qPrintable("no source node " + Path));
        Tree("SourceTree").setCurrentIndex(Index);
    }

    // Adds the source node at Path to the selection, or takes it out, as Ctrl+click
    // does, the nodes above it opened first.
    void CtrlClickSource(const QString& Path) {
        QTreeView& View = Tree("SourceTree");
        const QModelIndex Index = IndexAt(*View.model(), Path);
        QVERIFY2(Index.isValid(), qPrintable("no source node " + Path));
        for (QModelIndex Parent = Index.parent(); Parent.isValid(); Parent = Parent.parent()) {
            View.setExpanded(Parent, true);
        }
        View.scrollTo(Index);
        QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          View.visualRect(Index).center());
    }

    // The paths of the selected source nodes, in tree order, under the root.
    QStringList SelectedSources() {
        QTreeView& View = Tree("SourceTree");
        QStringList Paths;
        const std::function<void(const QModelIndex&, const QString&)> Walk =
            [&](const QModelIndex& Parent, const QString& Path) {
                for (int Row = 0; Row < View.model()->rowCount(Parent); ++Row) {
                    const QModelIndex Index = View.model()->index(Row, 0, Parent);
                    const QString Here = Parent.isValid() ? (Path.isEmpty() ? "" : Path + "/") +
                                                                Index.data().toString()
                                                          : QString();
                    if (View.selectionModel()->isSelected(Index)) {
                        Paths << (Parent.isValid() ? Here : "(root)");
                    }
                    Walk(Index, Here);
                }
            };
        Walk(QModelIndex(), QString());
        return Paths;
    }

    // The text of the view's root, or a null string when it shows no tree.
    static QString RootText(QTreeView& View) { return View.model()->index(0, 0).data().toString(); }

    // Both example databases chosen, ADDRESS copied from the source; the destination's
    // definition file.
    std::string CopyAddress() {
        const std::string Destination = Database("Destination", ElementDestination);
        ChooseSource(Database("Source", ElementSource));
        ChooseDestination(Destination);
        SelectSource("Groups/ADDRESS");
        Click("CopyButton");
        return Destination;
    }

    // Both example databases chosen, a group copied: unsaved changes.
    void MakeChanges() {
        // Files come before the node, because reading a source rebuilds its tree and a node chosen
        // earlier would be gone. ADDRESS is copied without a question, so no answer has to be
        // prepared.
        ChooseSource(Database("Source", ElementSource));
        ChooseDestination(Database("Destination", ElementDestination));
        SelectSource("Groups/ADDRESS");
        Click("CopyButton");
        QVERIFY(Window->Session().Modified());
        // The callers compare the whole list of shown messages, so nothing from the preparation
        // may be left in it.
        Dialogs.Forget();
    }

    // Destroyed before the members of the base class, so the testers go before the window and the
    // models they watch.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> Testers;
};

QImage ImageOf(const QIcon& Icon) {
    // QIcon has no comparison of its own, so icons are compared by their pixels, drawn at the 16 x
    // 16 size the trees use.
    return Icon.pixmap(QSize(16, 16)).toImage();
}

QImage ImageAt(const QModelIndex& Index) {
    return ImageOf(Index.data(Qt::DecorationRole).value<QIcon>());
}

// Every node the view shows, in tree order, as "  text+" ("+" for expanded) with
// two spaces a level, and "[image]" with the index of the image it shows.
QStringList ItemLines(QTreeView& View, const TTreeImages& Images) {
    QStringList Lines;
    const QAbstractItemModel& Model = *View.model();
    // A std::function and not a plain lambda, because Walk calls itself.
    const std::function<void(const QModelIndex&, int)> Walk = [&](const QModelIndex& Parent,
                                                                  int Level) {
        for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
            const QModelIndex Index = Model.index(Row, 0, Parent);
            // Stays -1 when the node's icon matches none of the three, which then shows as "[-1]"
            // in the line. If two images looked alike, the later index would win.
            int Image = -1;
            for (int Candidate = 0; Candidate < 3; ++Candidate) {
                if (ImageAt(Index) == ImageOf(Images.Image(Candidate))) {
                    Image = Candidate;
                }
            }
            // A collapsed node P at level 2 with image 0 becomes "    P [0]"; an expanded Records
            // at level 1 with image 1 becomes "  Records+ [1]".
            Lines << QString(Level * 2, ' ') + Index.data().toString() +
                         (View.isExpanded(Index) ? "+" : "") + QString(" [%1]").arg(Image);
            // Goes into collapsed nodes as well, so their children are listed although the user
            // would have to open the node to see them.
            Walk(Index, Level + 1);
        }
    };
    Walk(QModelIndex(), 0);
    return Lines;
}

// What the view shows, written as Testing::TreeLines writes the core tree, with the
// view's own expanded state: equal lines mean the view shows the core tree as it is.
Strings ViewLines(QTreeView& View, const TTree& Tree) {
    // The source view shows its model through the filter, here with nothing hidden.
    auto* Proxy = qobject_cast<QAbstractProxyModel*>(View.model());
    return Testing::TreeModelLines(
        *qobject_cast<const TTreeModel*>(Proxy != nullptr ? Proxy->sourceModel() : View.model()),
        Tree, [&View, Proxy](const QModelIndex& Index) {
            return View.isExpanded(Proxy != nullptr ? Proxy->mapFromSource(Index) : Index);
        });
}

} // namespace

class TTreeFormTests : public QObject {
    Q_OBJECT
private slots:
    void Layout();
    void LayoutOfAGrownWindow();
    void SizeAndMaximisedThroughTheSettingsFile_data();
    void SizeAndMaximisedThroughTheSettingsFile();
    void ClosingWritesTheSizeOfAGrownOrMaximisedWindow();
    void DatabasesDroppedOnTheTrees_data();
    void DatabasesDroppedOnTheTrees();
    void DestinationDroppedAfterChangesAsksFirst();
    void CaptionsFit();
    void Placement_data();
    void Placement();
    void ClosingWritesThePositionFirst_data();
    void ClosingWritesThePositionFirst();
    void SettingsThatCannotBeWrittenAreReportedOnceAndStopNothing();
    void SourceSameAsDestination();
    void DestinationSameAsSource();
    void NamesThatDifferInCaseAreTwoFilesWhereTheFileSystemKeepsThemApart();
    void AbandonChangesYesThenCancel();
    void AbandonChangesNoOpensNoChooser();
    void CancelledSourceChoiceDisablesCopy();
    void DefinitionFileThatCannotBeRead_data();
    void DefinitionFileThatCannotBeRead();
    void CopyIsJudgedAgainAfterADestinationIsRead();
    void TreesShowTheCoreTrees();
    void ExpandAndCollapseGoBackToTheCore();
    void ViewsFollowTheCoreTreesThroughEveryRebuild();
    void SelectionVisibility();
    void DestinationSelectionIsKeptUntilARebuild();
    void HelpButtonAndClosingForGood();
    void OneWholeCopyAndSave();
    void CopyScrollsToTheNewNode();
    void UndoRedoButtonsAndKeys();
    void UndoAndRedoTakeTheViewsAlong();
    void ReviewShowsWhatTheSaveWillWrite();
    void ReviewSavesAsTheMainWindowDoesOrClosesWithNothingDone();
    void ReapplyReplaysTheCopiesOntoAnotherProgramsVersion_data();
    void ReapplyReplaysTheCopiesOntoAnotherProgramsVersion();
    void ReapplyAgainFromTheReviewReviewsTheNewReplay();
    void SaveThatChangesNothingSaysSoAndLeavesNothingToSave();
    void CommandLine_data();
    void CommandLine();
    void SelectionTakesManyNodes();
    void CopyTooltipCountsWhatThePressCopies_data();
    void CopyTooltipCountsWhatThePressCopies();
    void ManyNodesInOnePressAreOneStep();
    void ProgressCancelEndsThePressAfterTheNodeInHand();
    void ProgressShowsAfterHalfASecondAndNeverOverAQuestion();
    void ProgressShowsEarlyWhenThePressIsSureToTakeLong_data();
    void ProgressShowsEarlyWhenThePressIsSureToTakeLong();
    void APressOfSeveralThatEndsEarlySaysHowFarItGot_data();
    void APressOfSeveralThatEndsEarlySaysHowFarItGot();
    void SourceMenuActionsAndTheirStates();
    void EachCommandIsOneActionEnabledFromTheSession();
    void SelectAllNewOrDifferingSelectsWhatTheFilterShows_data();
    void SelectAllNewOrDifferingSelectsWhatTheFilterShows();
};

void TTreeFormTests::Layout() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    TTreeForm& Window = *Rig.Window;
    QCOMPARE(Window.windowTitle(), QString("Orvinder - Copy Definitions between Databases"));
    QCOMPARE(Window.frameGeometry().size(), QSize(540, 480));
    QCOMPARE(Window.property(HelpContextProperty), QVariant(80));
    QCOMPARE(Window.font().pointSize(), 8);

    struct TComponent {
        const char* Name;
        const char* Class;
        const char* Caption;
        QRect Geometry; // an empty size for labels, which size themselves
        int PointSize;
        bool Enabled;
    };
    const TComponent Components[] = {
        {"SourceTree", "QTreeView", "", {24, 40, 209, 305}, 8, true},
        {"DestTree", "QTreeView", "", {304, 40, 201, 305}, 8, true},
        {"CopyButton", "QPushButton", "Copy >>", {240, 168, 57, 25}, 8, false},
        {"GetSrcBut", "QPushButton", "Choose", {104, 8, 57, 25}, 8, true},
        {"GetDestBut", "QPushButton", "Choose", {416, 8, 57, 25}, 8, true},
        {"SaveBut", "QPushButton", "Save Changes", {424, 360, 81, 25}, 8, false},
        {"Source", "QLabel", "Source", {24, 8, 0, 0}, 12, true},
        {"Destination", "QLabel", "Destination", {304, 8, 0, 0}, 12, true},
        {"HelpBut", "QPushButton", "Help", {320, 416, 81, 25}, 8, true},
        {"QuitBut", "QPushButton", "Exit", {424, 416, 75, 25}, 8, true},
        {"Reports", "QLabel", "Reports", {320, 360, 0, 0}, 8, true},
        {"Tables", "QLabel", "Tables", {320, 384, 0, 0}, 8, true},
        {"RepStats", "QLabel", "", {368, 360, 0, 0}, 8, true},
        {"TblStats", "QLabel", "", {368, 384, 0, 0}, 8, true},
        {"UndoBut", "QPushButton", "Undo", {24, 360, 57, 25}, 8, false},
        {"RedoBut", "QPushButton", "Redo", {88, 360, 57, 25}, 8, false},
        {"ReviewBut", "QPushButton", "Review...", {152, 360, 81, 25}, 8, false},
    };
    for (const TComponent& Component : Components) {
        QWidget& Widget = Rig.Find(Component.Name);
        QCOMPARE(Widget.metaObject()->className(), Component.Class);
        QCOMPARE(Widget.parentWidget(), static_cast<QWidget*>(&Window));
        if (Component.Geometry.isEmpty()) {
            QCOMPARE(Widget.pos(), Component.Geometry.topLeft());
        } else {
            QCOMPARE(Widget.geometry(), Component.Geometry);
        }
        QCOMPARE(Widget.font().pointSize(), Component.PointSize);
        QCOMPARE(Widget.isEnabled(), Component.Enabled);
        if (auto* Button = qobject_cast<QPushButton*>(&Widget)) {
            QCOMPARE(Button->text(), QString(Component.Caption));
        } else if (auto* Label = qobject_cast<QLabel*>(&Widget)) {
            QCOMPARE(Label->text(), QString(Component.Caption));
        }
    }
    const QStringList TabOrder = {"SourceTree", "DestTree", "CopyButton", "GetSrcBut",
                                  "GetDestBut", "SaveBut",  "HelpBut",    "QuitBut",
                                  "UndoBut",    "RedoBut",  "ReviewBut"};
    QCOMPARE(Testing::TabOrder(Window, TabOrder), TabOrder);
    for (const char* Name : {"SourceTree", "DestTree"}) {
        QTreeView& Tree = Rig.Tree(Name);
        QCOMPARE(Tree.indentation(), 19);
        QCOMPARE(Tree.iconSize(), QSize(16, 16));
        QCOMPARE(Tree.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(Tree.isHeaderHidden());
        QCOMPARE(Tree.model()->rowCount(), 0);
    }
    // The least outer size is the default one.
    QCOMPARE(Window.minimumSize() + Window.frameGeometry().size() - Window.size(), QSize(540, 480));
}

void TTreeFormTests::LayoutOfAGrownWindow() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    TTreeForm& Window = *Rig.Window;
    // Each tree 200 pixels wider and 150 higher than in a window of the default size.
    constexpr int Wider = 200;
    constexpr int Higher = 150;
    const QSize Frame = Window.frameGeometry().size() - Window.size();
    // The legend shows, and is placed, while both databases are chosen.
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    Window.resize(QSize(540 + 2 * Wider, 480 + Higher) - Frame);
    QCOMPARE(Window.frameGeometry().size(), QSize(940, 630));

    // Today's place, then how far it moves right and down, and how much it grows:
    // what lies beside the destination moves with its left edge, what lies under a
    // tree with its bottom.
    struct TComponent {
        const char* Name;
        QRect Default; // an empty size for labels, which size themselves
        int Right;
        int Down;
        int Grows;
    };
    const TComponent Components[] = {
        {"SourceTree", {24, 40, 209, 305}, 0, 0, 1},
        {"DestTree", {304, 40, 201, 305}, Wider, 0, 1},
        {"GetSrcBut", {104, 8, 57, 25}, 0, 0, 0},
        {"GetDestBut", {416, 8, 57, 25}, Wider, 0, 0},
        {"Source", {24, 8, 0, 0}, 0, 0, 0},
        {"Destination", {304, 8, 0, 0}, Wider, 0, 0},
        {"UndoBut", {24, 360, 57, 25}, 0, Higher, 0},
        {"RedoBut", {88, 360, 57, 25}, 0, Higher, 0},
        {"ReviewBut", {152, 360, 81, 25}, 0, Higher, 0},
        {"CompareLegend", {24, 396, 209, 17}, 0, Higher, 0},
        {"FindField", {24, 418, 209, 23}, 0, Higher, 0},
        {"SaveBut", {424, 360, 81, 25}, Wider, Higher, 0},
        {"HelpBut", {320, 416, 81, 25}, Wider, Higher, 0},
        {"QuitBut", {424, 416, 75, 25}, Wider, Higher, 0},
        {"Reports", {320, 360, 0, 0}, Wider, Higher, 0},
        {"Tables", {320, 384, 0, 0}, Wider, Higher, 0},
        {"RepStats", {368, 360, 0, 0}, Wider, Higher, 0},
        {"TblStats", {368, 384, 0, 0}, Wider, Higher, 0},
    };
    for (const TComponent& Component : Components) {
        const QWidget& Widget = Rig.Find(Component.Name);
        const QRect Expected = Component.Default.translated(Component.Right, Component.Down);
        if (Component.Default.isEmpty()) {
            QCOMPARE(Widget.pos(), Expected.topLeft());
        } else {
            QCOMPARE(Widget.geometry(),
                     Expected.adjusted(0, 0, Component.Grows * Wider, Component.Grows * Higher));
        }
    }
    // "Copy >>" in the middle of the gap, at the same share of the trees' height.
    const QRect Copy = Rig.Button("CopyButton").geometry();
    QCOMPARE(Copy.size(), QSize(57, 25));
    const QRect Source = Rig.Tree("SourceTree").geometry();
    const QRect Dest = Rig.Tree("DestTree").geometry();
    QCOMPARE(Copy.left() - Source.right(), Dest.left() - Copy.right());
    const double Share = (168.0 - 40) / (305 - 25);
    QVERIFY2(std::abs(Copy.top() - Source.top() - Share * (Source.height() - 25)) <= 1,
             qPrintable(QString::number(Copy.top())));

    // Made smaller again: today's places.
    Window.resize(QSize(540, 480) - Frame);
    QCOMPARE(Rig.Tree("DestTree").geometry(), QRect(304, 40, 201, 305));
    QCOMPARE(Rig.Button("CopyButton").geometry(), QRect(240, 168, 57, 25));
    QCOMPARE(Rig.Button("QuitBut").geometry(), QRect(424, 416, 75, 25));
}

void TTreeFormTests::SizeAndMaximisedThroughTheSettingsFile_data() {
    QTest::addColumn<QByteArray>("Settings");
    QTest::addColumn<QSize>("Size");
    QTest::addColumn<bool>("Maximised");
    QTest::newRow("no settings file: the default") << QByteArray() << QSize(540, 480) << false;
    QTest::newRow("decimal") << QByteArray("[Form]\nWidth=800\nHeight=600\nMaximised=0\n")
                             << QSize(800, 600) << false;
    QTest::newRow("hexadecimal, as the position")
        << QByteArray("[form]\nwidth=0x320\nHEIGHT=$258\n") << QSize(800, 600) << false;
    QTest::newRow("not a number: the default")
        << QByteArray("[Form]\nWidth=wide\nHeight=600\n") << QSize(540, 600) << false;
    QTest::newRow("below the least size: the least")
        << QByteArray("[Form]\nWidth=100\nHeight=-5\n") << QSize(540, 480) << false;
    QTest::newRow("maximised") << QByteArray("[Form]\nWidth=800\nHeight=600\nMaximised=1\n")
                               << QSize(800, 600) << true;
    QTest::newRow("maximised not a number: not maximised")
        << QByteArray("[Form]\nMaximised=yes\n") << QSize(540, 480) << false;
}

void TTreeFormTests::SizeAndMaximisedThroughTheSettingsFile() {
    QFETCH(QByteArray, Settings);
    QFETCH(QSize, Size);
    QFETCH(bool, Maximised);
    TWindowRig Rig;
    if (!Settings.isEmpty()) {
        Rig.Folder.WriteFile("orvinder.INI", Settings.toStdString());
    }
    Rig.OpenAndShow();
    QCOMPARE(Rig.Window->isMaximized(), Maximised);
    if (!Maximised) {
        QTRY_COMPARE(Rig.Window->frameGeometry().size(), Size);
    }
    // Written back as read, of a maximised window the size it goes back to.
    QVERIFY(Rig.Window->close());
    // A file the window makes has the host's line ends, one it was given keeps its own.
    const QString Written = ToQ(ReadWholeFile(Rig.SettingsPath)).toLower().remove('\r');
    for (const QString& Line :
         {QString("width=%1\n").arg(Size.width()), QString("height=%1\n").arg(Size.height()),
          QString("maximised=%1\n").arg(Maximised ? 1 : 0)}) {
        QVERIFY2(Written.contains(Line), qPrintable(Written));
    }
    QVERIFY(Rig.Errors.Texts.empty());
}

void TTreeFormTests::ClosingWritesTheSizeOfAGrownOrMaximisedWindow() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.Window->move(10, 20);
    Rig.Window->resize(Rig.Window->size() + QSize(100, 50));
    QVERIFY(Rig.Window->close());
    QCOMPARE(
        ReadWholeFile(Rig.SettingsPath),
        Testing::WithHostLineEnds("[Form]\nLeft=10\nTop=20\nWidth=640\nHeight=530\nMaximised=0\n"));

    TWindowRig Again;
    Again.SettingsPath = Rig.SettingsPath;
    Again.OpenAndShow();
    QTRY_COMPARE(Again.Window->frameGeometry().size(), QSize(640, 530));
    Again.Window->showMaximized();
    QTRY_VERIFY(Again.Window->isMaximized());
    QVERIFY(Again.Window->close());
    QVERIFY(ReadWholeFile(Rig.SettingsPath)
                .ends_with(Testing::WithHostLineEnds("Width=640\nHeight=530\nMaximised=1\n")));
}

void TTreeFormTests::DatabasesDroppedOnTheTrees_data() {
    QTest::addColumn<bool>("OnSource");
    // Paths in the test's folder, or a web address.
    QTest::addColumn<QStringList>("Dropped");
    QTest::addColumn<bool>("Accepted");
    QTest::addColumn<QString>("Chosen");
    QTest::addColumn<QStringList>("Messages");
    // The error report's text, "@" for the test's folder; what no database is chooses
    // nothing.
    QTest::addColumn<QString>("Error");
    const QString NoDatabase = QString::fromUtf8(NotADatabase.data(), NotADatabase.size());
    for (const bool OnSource : {true, false}) {
        const QString Side = OnSource ? "source: " : "destination: ";
        QTest::newRow(qPrintable(Side + "a database folder"))
            << OnSource << QStringList{"Other"} << true << "Other/control.ged" << QStringList()
            << "";
        QTest::newRow(qPrintable(Side + "its control.ged"))
            << OnSource << QStringList{"Other/control.ged"} << true << "Other/control.ged"
            << QStringList() << "";
        QTest::newRow(qPrintable(Side + "a plain file"))
            << OnSource << QStringList{"Other/notes.txt"} << true << "" << QStringList()
            << "Cannot open file @/Other/notes.txt: " + NoDatabase;
        QTest::newRow(qPrintable(Side + "a back-up"))
            << OnSource << QStringList{"Other/control.gbk"} << true << "" << QStringList()
            << "Cannot open file @/Other/control.gbk: " + NoDatabase;
        QTest::newRow(qPrintable(Side + "a folder without a database"))
            << OnSource << QStringList{"Empty"} << true << "" << QStringList()
            << "Cannot open file @/Empty/control.ged: No such file or directory";
        QTest::newRow(qPrintable(Side + "two databases at once"))
            << OnSource << QStringList{"Other", "Source"} << false << "" << QStringList() << "";
        QTest::newRow(qPrintable(Side + "a web address"))
            << OnSource << QStringList{"https://example.org/Other/control.ged"} << false << ""
            << QStringList() << "";
    }
    QTest::newRow("destination: the source's own folder")
        << false << QStringList{"Source"} << true << ""
        << QStringList{"Destination may not be same as Source"} << "";
    QTest::newRow("source: the destination's own folder")
        << true << QStringList{"Destination"} << true << ""
        << QStringList{"Source may not be same as Destination"} << "";
}

void TTreeFormTests::DatabasesDroppedOnTheTrees() {
    QFETCH(bool, OnSource);
    QFETCH(QStringList, Dropped);
    QFETCH(bool, Accepted);
    QFETCH(QString, Chosen);
    QFETCH(QStringList, Messages);
    QFETCH(QString, Error);
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    Rig.Database("Other", {"0 HEAD", "0 @OTHER@ RECORD"});
    Rig.Folder.WriteFile("Other/notes.txt", "0 HEAD\n");
    Rig.Folder.WriteFile("Other/control.gbk", "0 HEAD\n");
    std::filesystem::create_directories(Rig.Folder.Path() / "Empty");
    const TCopySession& Session = Rig.Window->Session();
    const std::string SourceBefore = Session.SourceFile();
    const std::string DestBefore = Session.DestFile();
    const QString Root = ToQ(PathString(Rig.Folder.Path()));

    QWidget* Target = Rig.Tree(OnSource ? "SourceTree" : "DestTree").viewport();
    QList<QUrl> Urls;
    for (const QString& Path : Dropped) {
        Urls << (Path.startsWith("https:")
                     ? QUrl(Path)
                     : QUrl::fromLocalFile(ToQ(PathString(Rig.Folder.Path() / FromQ(Path)))));
    }
    QMimeData Data;
    Data.setUrls(Urls);
    // The path as the session holds it, with the system's separators.
    const auto Native = [](const std::string& Path) {
        return FromQ(QDir::toNativeSeparators(ToQ(Path)));
    };
    QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    QCOMPARE(Enter.isAccepted(), Accepted);
    QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Drop);

    QStringList Shown;
    for (const std::string& Text : Rig.Dialogs.Texts()) {
        Shown << ToQ(Text);
    }
    QCOMPARE(Shown, Messages);
    const std::string Expected =
        Chosen.isEmpty() ? std::string() : Native(PathString(Rig.Folder.Path() / FromQ(Chosen)));
    if (!Accepted || !Error.isEmpty()) {
        QCOMPARE(Session.SourceFile(), SourceBefore);
        QCOMPARE(Session.DestFile(), DestBefore);
    } else if (OnSource) {
        QCOMPARE(Session.SourceFile(), Expected);
        QCOMPARE(Session.DestFile(), DestBefore);
    } else {
        QCOMPARE(Session.SourceFile(), SourceBefore);
        QCOMPARE(Session.DestFile(), Expected);
    }
    QCOMPARE(Rig.Errors.Texts,
             Error.isEmpty() ? std::vector<std::string>()
                             : std::vector<std::string>{Native(FromQ(Error.replace("@", Root)))});
}

void TTreeFormTests::DestinationDroppedAfterChangesAsksFirst() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.MakeChanges();
    const std::string Other = Rig.Database("Other", {"0 HEAD", "0 @OTHER@ RECORD"});
    const auto DropOn = [&](const std::string& Path) {
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(ToQ(Path))});
        // As a file manager's drag does, it enters the tree before it drops.
        QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Rig.Tree("DestTree").viewport(), &Enter);
        QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Rig.Tree("DestTree").viewport(), &Drop);
    };
    const auto DropOther = [&] { DropOn(Other); };
    // What is no database is refused before anything is asked.
    const std::string Notes = Rig.Folder.WriteFile("Other/notes.txt", "0 HEAD\n");
    DropOn(Notes);
    QCOMPARE(Rig.Errors.Texts, std::vector<std::string>{"Cannot open file " + Notes + ": " +
                                                        std::string(NotADatabase)});
    QVERIFY(Rig.Dialogs.Shown().empty());
    QVERIFY(Rig.Window->Session().Modified());
    QVERIFY(Rig.Button("SaveBut").isEnabled());

    Rig.Dialogs.Answer({TAnswer::No});
    DropOther();
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::AbandonChanges)});
    QVERIFY(Rig.Window->Session().Modified());
    QVERIFY(Rig.Window->Session().DestFile() != Other);
    Rig.Dialogs.Answer({TAnswer::Yes});
    DropOther();
    QCOMPARE(Rig.Window->Session().DestFile(), Other);
    QVERIFY(!Rig.Window->Session().Modified());
}

void TTreeFormTests::CaptionsFit() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    for (const char* Name : {"CopyButton", "GetSrcBut", "GetDestBut", "SaveBut", "HelpBut",
                             "QuitBut", "UndoBut", "RedoBut", "ReviewBut"}) {
        QPushButton& Button = Rig.Button(Name);
        // The margin is taken from the style in use, so the test holds for whichever style runs
        // it. With a margin of 8, a caption of 49 pixels just fits a button of 57 and one of 50
        // does not.
        const int Margin = Button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &Button);
        QVERIFY2(Button.fontMetrics().horizontalAdvance(Button.text()) + Margin <= Button.width(),
                 Name);
    }
    // Each label ends before the control to its right; a count of "23/20" included.
    struct TLabelRoom {
        const char* Label;
        // The left edge of the neighbour to the right, as given in Layout: 104 and 416 are the
        // Choose buttons, 368 the two counts and 424 Save Changes.
        int RightLimit;
    };
    // The count is empty until a destination is read, so a wide one is put in by hand. No layout
    // resizes the label, hence the call of adjustSize.
    Rig.Find<QLabel>("RepStats").setText("23/20");
    Rig.Find<QLabel>("RepStats").adjustSize();
    for (const TLabelRoom& Room :
         {TLabelRoom{"Source", 104}, TLabelRoom{"Destination", 416}, TLabelRoom{"Reports", 368},
          TLabelRoom{"Tables", 368}, TLabelRoom{"RepStats", 424}}) {
        // right() is the last column inside the label. Source starts at 24 and may be 80 pixels
        // wide: 24 + 80 - 1 = 103, still below 104.
        QVERIFY2(Rig.Find(Room.Label).geometry().right() < Room.RightLimit, Room.Label);
    }
}

// Left and Top fall back to the centre separately, so each has its own flag; where a flag is true,
// that coordinate of Position is not looked at.
void TTreeFormTests::Placement_data() {
    QTest::addColumn<QByteArray>("Settings");
    QTest::addColumn<bool>("LeftDefault");
    QTest::addColumn<bool>("TopDefault");
    QTest::addColumn<QPoint>("Position");
    QTest::newRow("no settings file: centred") << QByteArray() << true << true << QPoint();
    // Both notations count as hexadecimal: 0x20 is 32 and $10 is 16.
    QTest::newRow("hexadecimal") << QByteArray("[Form]\nLeft=0x20\nTop=$10\n") << false << false
                                 << QPoint(32, 16);
    // An unreadable Left does not spoil Top: the window is centred across the screen and stands at
    // 12 from above.
    QTest::newRow("not a number") << QByteArray("[Form]\nLeft=abc\nTop=12\n") << true << false
                                  << QPoint(0, 12);
    // Section and key names are written in other cases here and must be found all the same. The
    // position is not pulled back onto the screen.
    QTest::newRow("outside the screen, applied unchanged")
        << QByteArray("[form]\nleft=-3000\nTOP=5000\n") << false << false << QPoint(-3000, 5000);
}

void TTreeFormTests::Placement() {
    QFETCH(QByteArray, Settings);
    QFETCH(bool, LeftDefault);
    QFETCH(bool, TopDefault);
    QFETCH(QPoint, Position);
    TWindowRig Rig;
    // An empty array means that no file is written at all, which is another case than an empty
    // file. Opening the window reads the position, so the file has to exist before Open.
    if (!Settings.isEmpty()) {
        Rig.Folder.WriteFile("orvinder.INI", Settings.toStdString());
    }
    Rig.Open();
    const QSize Screen = QGuiApplication::primaryScreen()->geometry().size();
    // On a screen 800 pixels wide the default Left is (800 - 540) / 2 = 130.
    const QPoint Expected(LeftDefault ? (Screen.width() - 540) / 2 : Position.x(),
                          TopDefault ? (Screen.height() - 480) / 2 : Position.y());
    QCOMPARE(Rig.Window->pos(), Expected);
    // A value that is no number falls back silently and is not reported as an error.
    QVERIFY(Rig.Errors.Texts.empty());
}

// The answer in the first row is not used, because closing without changes asks nothing.
void TTreeFormTests::ClosingWritesThePositionFirst_data() {
    QTest::addColumn<bool>("Changes");
    QTest::addColumn<int>("Answer");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("no changes") << false << int(TAnswer::Yes) << true;
    QTest::newRow("changes, abandoned") << true << int(TAnswer::Yes) << true;
    QTest::newRow("changes, kept") << true << int(TAnswer::No) << false;
}

void TTreeFormTests::ClosingWritesThePositionFirst() {
    QFETCH(bool, Changes);
    QFETCH(int, Answer);
    QFETCH(bool, Closes);
    TWindowRig Rig;
    Rig.Folder.WriteFile("orvinder.INI", "; kept\n[Form]\nLeft=1\nTop=2\n");
    Rig.OpenAndShow();
    if (Changes) {
        Rig.MakeChanges();
        Rig.Dialogs.Answer({static_cast<TAnswer>(Answer)});
    }
    Rig.Window->move(77, 88);
    QCOMPARE(Rig.Window->close(), Closes);
    QCOMPARE(ReadWholeFile(Rig.SettingsPath),
             std::string("; kept\n[Form]\nLeft=77\nTop=88\nWidth=540\nHeight=480\nMaximised=0\n"));
    QCOMPARE(Rig.Dialogs.Shown(), Changes ? std::vector{Expected(Messages::AbandonChanges)}
                                          : std::vector<TShownMessage>{});
    QCOMPARE(Rig.Window->isVisible(), !Closes);
    QCOMPARE(Rig.Help.CloseAlls, Closes ? 1 : 0);
    QCOMPARE(Rig.Window->Session().Modified(), Changes);
}

void TTreeFormTests::SettingsThatCannotBeWrittenAreReportedOnceAndStopNothing() {
    TWindowRig Rig;
    Rig.Folder.WriteFile("blocker", "");
    // An ordinary file stands where the path needs a folder, so writing fails whatever rights the
    // user running the test has. The path is set before the window opens.
    Rig.SettingsPath = PathString(Rig.Folder.Path() / "blocker" / "orvinder.INI");
    Rig.OpenAndShow();
    Rig.MakeChanges();
    // The first close is refused and the second goes through. Both come to the settings file, so a
    // report for each attempt would show up as two errors below.
    Rig.Dialogs.Answer({TAnswer::No, TAnswer::Yes});
    QVERIFY(!Rig.Window->close());
    QVERIFY(Rig.Window->close());
    QCOMPARE(Rig.Errors.Texts,
             std::vector<std::string>{FormatMessage(Messages::UnableToWrite, {Rig.SettingsPath})});
    QCOMPARE(Rig.Dialogs.Shown(),
             (std::vector{Expected(Messages::AbandonChanges), Expected(Messages::AbandonChanges)}));
}

void TTreeFormTests::SourceSameAsDestination() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    // Group A is in the first database alone, so it can be copied and the button has to be enabled
    // before the refused choice is made.
    const std::string First = Rig.Database("First", {"0 HEAD", "0 @A@ GROUP"});
    const std::string Second = Rig.Database("Second", {"0 HEAD", "0 @B@ RECORD"});
    Rig.ChooseSource(First);
    Rig.ChooseDestination(Second);
    Rig.SelectSource("Groups/A");
    QVERIFY(Rig.Button("CopyButton").isEnabled());

    Rig.ChooseSource(Second);
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::SourceSameAsDestination)});
    // The refused choice also takes away the former source. The tree goes on showing First while
    // the session has no source file, and that is why copying must be off.
    QCOMPARE(Rig.Window->Session().SourceFile(), std::string());
    QCOMPARE(TWindowRig::RootText(Rig.Tree("SourceTree")), QString("First"));
    QVERIFY(!Rig.Button("CopyButton").isEnabled());

    // The file the source tree still shows is no source now, so it may be the destination.
    Rig.ChooseDestination(First);
    // Still the one message from before: choosing First raised no new one.
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
    QCOMPARE(Rig.Window->Session().DestFile(), First);
    QCOMPARE(TWindowRig::RootText(Rig.Tree("DestTree")), QString("First"));
    // A refused choice opens a chooser as well, because the files can be compared only after one
    // was picked. Each chooser has the main window as its parent.
    QCOMPARE(Rig.Choosers.Requests, (std::vector<Testing::TScriptedChoosers::TRequest>{
                                        {"source", Rig.Window.get()},
                                        {"destination", Rig.Window.get()},
                                        {"source", Rig.Window.get()},
                                        {"destination", Rig.Window.get()}}));
    // No chooser may outlive the choice it was made for.
    QCOMPARE(Rig.Choosers.Alive, 0);
}

void TTreeFormTests::DestinationSameAsSource() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string First =
        Rig.Database("First", {"0 HEAD", "0 @A@ GROUP", "0 @R@ REPORT", "1 OF B"});
    // One report in this database makes the count "1/20", which tells its counts apart from those
    // of an empty destination.
    const std::string Second =
        Rig.Database("Second", {"0 HEAD", "0 @B@ RECORD", "0 @R@ REPORT", "1 OF B"});
    Rig.ChooseDestination(Second);
    QCOMPARE(Rig.Label("RepStats"), QString("1/20"));
    Rig.ChooseSource(First);
    Rig.ChooseDestination(First);
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::DestinationSameAsSource)});
    QCOMPARE(Rig.Window->Session().DestFile(), std::string());
    QCOMPARE(TWindowRig::RootText(Rig.Tree("DestTree")), QString("Second"));
    // The counts belong to the tree that is still shown, so they stay although the session has no
    // destination file any more.
    QCOMPARE(Rig.Label("RepStats"), QString("1/20"));
    QCOMPARE(Rig.Label("TblStats"), QString("0/20"));
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    Rig.SelectSource("Groups/A");
    QVERIFY2(!Rig.Button("CopyButton").isEnabled(), "no destination, nothing to copy into");
}

void TTreeFormTests::NamesThatDifferInCaseAreTwoFilesWhereTheFileSystemKeepsThemApart() {
    if (HostPathStyle == TPathStyle::Windows) {
        QSKIP("Windows' file systems ignore letter case: db and DB are one");
    }
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Lower = Rig.Database("db", {"0 HEAD"});
    const std::string Upper = Rig.Database("DB", {"0 HEAD"});
    Rig.ChooseSource(Lower);
    Rig.ChooseDestination(Upper);
    QVERIFY(Rig.Dialogs.Shown().empty());
    QCOMPARE(Rig.Window->Session().DestFile(), Upper);
}

void TTreeFormTests::AbandonChangesYesThenCancel() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    const Strings AsRead = Testing::Dump(Rig.Window->Session().DestLines());
    Rig.SelectSource("Groups/ADDRESS");
    Rig.Click("CopyButton");
    Rig.Dialogs.Forget();
    QVERIFY(Rig.Button("SaveBut").isEnabled());
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Choosers.Result(std::nullopt);
    Rig.Click("GetDestBut");
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::AbandonChanges)});
    // The abandoned copy is gone, though the chooser was cancelled.
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), AsRead);
    QVERIFY(!IndexAt(*Rig.Tree("DestTree").model(), "Groups/ADDRESS").isValid());
    QVERIFY(!Rig.Button("UndoBut").isEnabled());
    QVERIFY(!Rig.Window->Session().Modified());
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    QVERIFY(Rig.Choosers.AllResultsUsed());
    // Nothing unsaved is left to ask about.
    QVERIFY(Rig.Window->close());
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
}

void TTreeFormTests::AbandonChangesNoOpensNoChooser() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.MakeChanges();
    // Preparing the changes opened two choosers already, so the check below compares with this
    // count and not with zero.
    const std::size_t Requests = Rig.Choosers.Requests.size();
    Rig.Dialogs.Answer({TAnswer::No});
    Rig.Click("GetDestBut");
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::AbandonChanges)});
    QCOMPARE(Rig.Choosers.Requests.size(), Requests);
    QVERIFY(Rig.Window->Session().Modified());
    QVERIFY(Rig.Button("SaveBut").isEnabled());
}

void TTreeFormTests::CancelledSourceChoiceDisablesCopy() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    Rig.SelectSource("Groups/ADDRESS");
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    Rig.Choosers.Result(std::nullopt);
    Rig.Click("GetSrcBut");
    // A cancelled choice leaves no usable source, although the old tree remains on view with its
    // node still selected.
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    QCOMPARE(TWindowRig::RootText(Rig.Tree("SourceTree")), QString("Source"));
    QCOMPARE(Rig.Choosers.Alive, 0);
}

void TTreeFormTests::DefinitionFileThatCannotBeRead_data() {
    QTest::addColumn<bool>("Destination");
    QTest::newRow("source") << false;
    QTest::newRow("destination") << true;
}

void TTreeFormTests::DefinitionFileThatCannotBeRead() {
    QFETCH(bool, Destination);
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.MakeChanges();
    // Meant for the question about unsaved changes that comes before another destination is
    // chosen.
    Rig.Dialogs.Answer({TAnswer::Yes});
    // The folder Gone is not created, so opening the file fails with the system's own text for a
    // missing file.
    const std::string Missing = PathString(Rig.Folder.Path() / "Gone" / "control.ged");
    if (Destination) {
        Rig.ChooseDestination(Missing);
    } else {
        Rig.ChooseSource(Missing);
    }
    QCOMPARE(Rig.Errors.Texts, std::vector<std::string>{"Cannot open file " + Missing +
                                                        ": No such file or directory"});
    const TCopySession& Session = Rig.Window->Session();
    QCOMPARE(Rig.Choosers.Alive, 0);
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    // A failed read empties its own side and leaves the other one as it was. A lost destination
    // takes its changes with it; a lost source leaves them ready to be saved.
    if (Destination) {
        QCOMPARE(Session.DestFile(), std::string());
        QCOMPARE(Session.DestLines().Count(), 0);
        QCOMPARE(Rig.Tree("DestTree").model()->rowCount(), 0);
        // Zero and not blank: the counts are blank only until the first destination is chosen.
        QCOMPARE(Rig.Label("RepStats"), QString("0/20"));
        QCOMPARE(Rig.Label("TblStats"), QString("0/20"));
        QVERIFY(!Rig.Button("SaveBut").isEnabled());
        QVERIFY(!Session.Modified());
        QCOMPARE(TWindowRig::RootText(Rig.Tree("SourceTree")), QString("Source"));
    } else {
        QCOMPARE(Session.SourceFile(), std::string());
        QCOMPARE(Session.SourceLines().Count(), 0);
        QCOMPARE(Rig.Tree("SourceTree").model()->rowCount(), 0);
        QVERIFY2(Rig.Button("SaveBut").isEnabled(), "the destination's changes are kept");
    }
}

void TTreeFormTests::CopyIsJudgedAgainAfterADestinationIsRead() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    // The node is chosen once. The two destinations read afterwards must each change the button's
    // state without another click in the source tree.
    Rig.SelectSource("Groups/ADDRESS");
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    Rig.ChooseDestination(Rig.Database("Lacking", ElementDestination));
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    // The name is in lower case here and still counts as ADDRESS, so the group is already there
    // and cannot be copied again.
    Rig.ChooseDestination(Rig.Database("Having", {"0 HEAD", "0 @address@ GROUP"}));
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
}

void TTreeFormTests::TreesShowTheCoreTrees() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Family", {"0 HEAD", "0 @P@ RECORD", "1 @Photo@ PICTURE",
                                             "0 @G@ GROUP", "0 @R@ REPORT", "1 OF P"}));
    const TTreeImages Images;
    // Freshly read, the root and the lists directly below it are open and everything deeper is
    // closed. Open nodes show image 1, closed nodes with children 0, and nodes without children 2.
    QCOMPARE(ItemLines(Rig.Tree("SourceTree"), Images),
             (QStringList{"Family+ [1]", "  Records+ [1]", "    P [0]", "      Pictures [0]",
                          "        Photo [2]", "      Reports [0]", "        R [2]",
                          "  Groups+ [1]", "    G [2]"}));
    // The counts describe the destination, so reading a source leaves them blank, although this
    // one holds a report.
    QCOMPARE(Rig.Label("RepStats"), QString());
    Rig.ChooseDestination(Rig.Database(
        "Parish", {"0 HEAD", "0 @P@ RECORD", "0 @R@ REPORT", "1 OF P", "0 @T@ TABLE", "1 OF P"}));
    QCOMPARE(ItemLines(Rig.Tree("DestTree"), Images),
             (QStringList{"Parish+ [1]", "  Records+ [1]", "    P [0]", "      Reports [0]",
                          "        R [2]", "      Tables [0]", "        T [2]"}));
    QCOMPARE(Rig.Label("RepStats"), QString("1/20"));
    QCOMPARE(Rig.Label("TblStats"), QString("1/20"));
}

void TTreeFormTests::ExpandAndCollapseGoBackToTheCore() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Family", {"0 HEAD", "0 @P@ RECORD", "1 @Photo@ PICTURE"}));
    Rig.ChooseDestination(Rig.Database("Parish", {"0 HEAD", "0 @P@ RECORD", "1 @Pic@ PICTURE"}));
    const TTreeImages Images;
    const TCopySession& Session = Rig.Window->Session();
    for (const char* Name : {"SourceTree", "DestTree"}) {
        QTreeView& View = Rig.Tree(Name);
        const TTree& Core =
            QString(Name) == "SourceTree" ? Session.SourceTree() : Session.DestTree();
        const QModelIndex Element = IndexAt(*View.model(), "Records/P");
        const TTreeNode Node = TTreeModel::NodeOf(Element);
        QVERIFY(!Core.IsExpanded(Node));
        View.setExpanded(Element, true);
        QVERIFY2(Core.IsExpanded(Node), Name);
        QVERIFY(ImageAt(Element) == ImageOf(Images.Image(TTreeImages::OpenBook)));
        const QModelIndex Root = View.model()->index(0, 0);
        View.setExpanded(Root, false);
        QVERIFY(!Core.IsExpanded(TTreeModel::NodeOf(Root)));
        QVERIFY(ImageAt(Root) == ImageOf(Images.Image(TTreeImages::ClosedBook)));
        View.setExpanded(Root, true);
    }
    // A later handler without a rebuild keeps what the user opened.
    Rig.SelectSource("Records/P/Pictures/Photo");
    QVERIFY(
        Rig.Tree("SourceTree").isExpanded(IndexAt(*Rig.Tree("SourceTree").model(), "Records/P")));
    QVERIFY(Rig.Button("CopyButton").isEnabled());
}

void TTreeFormTests::ViewsFollowTheCoreTreesThroughEveryRebuild() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const TCopySession& Session = Rig.Window->Session();
    // Each model's resets begun and ended; the model tester checks every reset too.
    int Begun[2] = {0, 0};
    int Ended[2] = {0, 0};
    const char* Names[2] = {"SourceTree", "DestTree"};
    for (int Side = 0; Side < 2; ++Side) {
        QAbstractItemModel* Model = Rig.Tree(Names[Side]).model();
        connect(Model, &QAbstractItemModel::modelAboutToBeReset, this,
                [&, Side] { ++Begun[Side]; });
        connect(Model, &QAbstractItemModel::modelReset, this, [&, Side] { ++Ended[Side]; });
    }
    const auto Check = [&](const char* Step, int SourceResets, int DestResets) {
        QVERIFY2(ViewLines(Rig.Tree("SourceTree"), Session.SourceTree()) ==
                     Testing::TreeLines(Session.SourceTree()),
                 Step);
        QVERIFY2(ViewLines(Rig.Tree("DestTree"), Session.DestTree()) ==
                     Testing::TreeLines(Session.DestTree()),
                 Step);
        QCOMPARE(Begun[0], SourceResets);
        QCOMPARE(Ended[0], SourceResets);
        QCOMPARE(Begun[1], DestResets);
        QCOMPARE(Ended[1], DestResets);
    };

    Rig.ChooseSource(Rig.Database("Source", {"0 HEAD", "0 @P@ RECORD", "1 @Photo@ PICTURE",
                                             "2 CONT new", "0 @FAMILY@ RECORD", "1 FIELD HOUSE",
                                             "0 @HOUSE@ GROUP", "0 @R@ REPORT", "1 OF P"}));
    Check("source read", 1, 0);
    Rig.ChooseDestination(Rig.Database("Destination", {"0 HEAD", "0 ACHART", "0 @P@ RECORD",
                                                       "1 @Photo@ PICTURE", "0 @SEX@ CHOICE"}));
    Check("destination read", 1, 1);
    // A record that brings a group along: two copies, each with its rebuild, in one click.
    Rig.SelectSource("Records/FAMILY");
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    QVERIFY(IndexAt(*Rig.Tree("DestTree").model(), "Groups/HOUSE").isValid());
    Check("record and group copied", 1, 3);
    // A picture that replaces one of its name: lines removed, then inserted.
    Rig.SelectSource("Records/P/Pictures/Photo");
    Rig.Dialogs.Answer({TAnswer::Ok});
    Rig.Click("CopyButton");
    QCOMPARE(Testing::Dump(Session.DestLines())[4], std::string("2 CONT new"));
    Check("picture replaced", 1, 4);
    // A report that lands before its record is taken out again: two rebuilds.
    Rig.SelectSource("Records/P/Reports/R");
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Dialogs.Shown().back(), Expected(Messages::NotListedUnderOwner));
    Check("report put back", 1, 6);
    // Another destination, after the question; then files that cannot be read.
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.ChooseDestination(Rig.Database("Other", {"0 HEAD", "0 @Q@ RECORD"}));
    // The question's Yes takes the copies back (one rebuild), then the new one is read.
    Check("another destination", 1, 8);
    const std::string Missing = PathString(Rig.Folder.Path() / "Gone" / "control.ged");
    Rig.ChooseDestination(Missing);
    Check("destination unreadable", 1, 9);
    QCOMPARE(Rig.Tree("DestTree").model()->rowCount(), 0);
    Rig.ChooseSource(Missing);
    Check("source unreadable", 2, 9);
    QCOMPARE(Rig.Tree("SourceTree").model()->rowCount(), 0);
    QCOMPARE(Rig.Errors.Texts.size(), 2u);
}

void TTreeFormTests::SelectionVisibility() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    // The focus can be given to a view only in an active window, and the checks below depend on
    // which tree has it.
    Rig.Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Rig.Window.get()));
    QTreeView& Source = Rig.Tree("SourceTree");
    QTreeView& Dest = Rig.Tree("DestTree");
    // The source's selection looks the same in an inactive window, so the user can still see what
    // Copy would take.
    QCOMPARE(Source.palette().color(QPalette::Inactive, QPalette::Highlight),
             Source.palette().color(QPalette::Active, QPalette::Highlight));
    Source.setFocus();
    QVERIFY(Source.hasFocus());
    // Without the focus the destination paints its selection in the background colour. The node
    // stays selected but cannot be seen.
    QCOMPARE(Dest.palette().color(QPalette::Active, QPalette::Highlight),
             Dest.palette().color(QPalette::Active, QPalette::Base));
    Dest.setFocus();
    QVERIFY(Dest.hasFocus());
    QVERIFY(Dest.palette().color(QPalette::Active, QPalette::Highlight) !=
            Dest.palette().color(QPalette::Active, QPalette::Base));
}

void TTreeFormTests::DestinationSelectionIsKeptUntilARebuild() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    QTreeView& Dest = Rig.Tree("DestTree");
    const QModelIndex Place = IndexAt(*Dest.model(), "Records/PLACE");
    Dest.setCurrentIndex(Place);
    const TTree& Core = Rig.Window->Session().DestTree();
    QCOMPARE(Core.Selected(), TTreeModel::NodeOf(Place));
    // Another control's handler hides it (the tree has lost the focus), keeps it.
    Rig.SelectSource("Groups/ADDRESS");
    QCOMPARE(Dest.currentIndex(), Place);
    QVERIFY(Dest.selectionModel()->isSelected(Place));
    QCOMPARE(Core.Selected(), TTreeModel::NodeOf(Place));
    // A rebuild leaves no node selected in either.
    Rig.Click("CopyButton");
    QCOMPARE(Dest.currentIndex(), QModelIndex());
    QVERIFY(!Dest.selectionModel()->hasSelection());
    QCOMPARE(Core.Selected(), NoNode);
    QCOMPARE(Rig.Tree("SourceTree").currentIndex(),
             IndexAt(*Rig.Tree("SourceTree").model(), "Groups/ADDRESS"));
}

void TTreeFormTests::HelpButtonAndClosingForGood() {
    {
        // The braces end the first window and its records before the second rig is set up.
        TWindowRig Rig;
        Rig.OpenAndShow();
        Rig.Click("HelpBut");
        QCOMPARE(Rig.Help.DefaultTopics, 1);
        Rig.Click("QuitBut");
        QVERIFY(!Rig.Window->isVisible());
        QCOMPARE(Rig.Help.CloseAlls, 1);
    }
    TWindowRig Rig;
    // Opened without help: both buttons must still work, and the missing help is not reported as
    // an error.
    Rig.OpenAndShow(false);
    Rig.Click("HelpBut");
    Rig.Click("QuitBut");
    QVERIFY(!Rig.Window->isVisible());
    // Neither count can be negative, so a sum of 0 means that both are 0.
    QCOMPARE(Rig.Help.DefaultTopics + Rig.Help.CloseAlls, 0);
    QVERIFY(Rig.Errors.Texts.empty());
}

void TTreeFormTests::OneWholeCopyAndSave() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Destination = Rig.Database("Destination", ElementDestination);
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Destination);
    Rig.SelectSource("Records/FAMILY");
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    // PERSON, which FAMILY names as well, is already in the destination and must not be asked
    // about.
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::IncludeType, {"HOUSE"})});
    // FAMILY is now in the destination, so the node that is still selected cannot be copied a
    // second time.
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    QVERIFY(Rig.Button("SaveBut").isEnabled());
    const QModelIndex House = IndexAt(*Rig.Tree("DestTree").model(), "Groups/HOUSE");
    QVERIFY(House.isValid());
    // The end of the copy has to be in sight, at least in part. CopyScrollsToTheNewNode asks for
    // more, with a tree too long for the view.
    QVERIFY(
        Rig.Tree("DestTree").viewport()->rect().intersects(Rig.Tree("DestTree").visualRect(House)));

    Rig.Click("SaveBut");
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    const std::filesystem::path Folder = std::filesystem::path(Destination).parent_path();
    // The two copied elements stand between PLACE and SEX. Lines that end in a tag are written
    // with a space after it, and every line ends in CR LF, also those that were there before the
    // copy.
    QCOMPARE(ReadWholeFile(Folder / "control.ged"), std::string("0 HEAD \r\n"
                                                                "0 @PERSON@ RECORD \r\n"
                                                                "1 FIELD text\r\n"
                                                                "0 @PLACE@ RECORD \r\n"
                                                                "1 FIELD text\r\n"
                                                                "0 @FAMILY@ RECORD \r\n"
                                                                "1 FIELD PERSON\r\n"
                                                                "2 LABEL Husband\r\n"
                                                                "1 FIELD HOUSE\r\n"
                                                                "2 LABEL Home\r\n"
                                                                "1 FIELD date\r\n"
                                                                "0 @HOUSE@ GROUP \r\n"
                                                                "1 FIELD text\r\n"
                                                                "0 @SEX@ CHOICE \r\n"
                                                                "0 @EVENT@ RECORD \r\n"));
    // The backup holds the bytes from before the save, without the added spaces.
    QCOMPARE(ReadWholeFile(Folder / "control.gbk"), FileBytes(ElementDestination));
    // A new record gets three files of fixed first content. Their sizes are part of the check:
    // 256, 8064 and 2 + 254 = 256 bytes.
    QCOMPARE(ReadWholeFile(Folder / "FAMILY.ind"), std::string(256, '\xff'));
    QCOMPARE(ReadWholeFile(Folder / "FAMILY.dat"), std::string(8064, '\xff'));
    // The zero bytes are built by count, because a string made from a literal would end at the
    // first of them.
    QCOMPARE(ReadWholeFile(Folder / "FAMILY.spc"), std::string(2, '\0') + std::string(254, '\xff'));
    // A group is copied into the definitions alone and gets no data file, unlike the record it
    // came with.
    QVERIFY(!std::filesystem::exists(Folder / "HOUSE.dat"));
    // Closing after the save asks nothing.
    QVERIFY(Rig.Window->close());
    // The include question from the copy is still the sole message.
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
}

void TTreeFormTests::CopyScrollsToTheNewNode() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    // So many records that the groups, listed after them, start below the view.
    Strings Destination = {"0 HEAD"};
    for (int Record = 1; Record <= 30; ++Record) {
        Destination.push_back("0 @R" + std::to_string(Record) + "@ RECORD");
    }
    Destination.push_back("0 @SEX@ CHOICE");
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", Destination));
    Rig.SelectSource("Groups/ADDRESS");
    Rig.Click("CopyButton");
    QTreeView& View = Rig.Tree("DestTree");
    const QModelIndex Address = IndexAt(*View.model(), "Groups/ADDRESS");
    QVERIFY(Address.isValid());
    // The whole row must be visible, and not just a part of it.
    QVERIFY(View.viewport()->rect().contains(View.visualRect(Address)));
    // Proves that the view had to scroll. If the whole tree fitted, the check above would hold
    // without any scrolling.
    QVERIFY(View.verticalScrollBar()->value() > 0);
}

// The enabled states of Undo, Redo, Review... and Save Changes.
static QString Buttons(TWindowRig& Rig) {
    // One sign for each button in this order, "+" for enabled. After a first copy the result is
    // "+-++": it can be undone, reviewed and saved, and nothing can be redone.
    QString States;
    for (const char* Name : {"UndoBut", "RedoBut", "ReviewBut", "SaveBut"}) {
        States += Rig.Button(Name).isEnabled() ? QString("+") : QString("-");
    }
    return States;
}

void TTreeFormTests::UndoRedoButtonsAndKeys() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    // Built from the same lines through the same dump as the session's, so that the two can be
    // compared as text.
    const Strings Original = Testing::Dump(Testing::Lines(ElementDestination));
    // Reads the session anew at each call, so a result kept earlier, such as Copied, stays as it
    // was.
    auto Lines = [&] { return Testing::Dump(Rig.Window->Session().DestLines()); };
    auto Key = [&](Qt::Key Which, Qt::KeyboardModifiers Modifiers) {
        // Sent to the window and not to a button, so it is the shortcuts that are tested here.
        QTest::keyClick(Rig.Window.get(), Which, Modifiers);
    };
    QCOMPARE(Buttons(Rig), QString("----"));
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    QCOMPARE(Buttons(Rig), QString("----"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    // The keys do nothing while there is nothing to do.
    QCOMPARE(Lines(), Original);

    Rig.SelectSource("Groups/ADDRESS");
    Rig.Click("CopyButton");
    const Strings Copied = Lines();
    QVERIFY(Copied != Original);
    QCOMPARE(Buttons(Rig), QString("+-++"));

    // The shortcuts must also work while a tree has the focus, which is the usual state after a
    // node was picked.
    Rig.Tree("SourceTree").setFocus();
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lines(), Original);
    // The single copy is undone, so the destination equals its file again: there is nothing to
    // save or review, and one step to redo.
    QCOMPARE(Buttons(Rig), QString("-+--"));
    QVERIFY2(Rig.Button("CopyButton").isEnabled(), "judged again: ADDRESS can go in again");
    // Ctrl+Shift+Z is a second shortcut for Redo beside Ctrl+Y.
    Key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(Lines(), Copied);
    QCOMPARE(Buttons(Rig), QString("+-++"));
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    Rig.Click("UndoBut");
    QCOMPARE(Lines(), Original);
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Lines(), Copied);
    // Undo and Redo by button have to lead to the same lines as the keys did.
    Rig.Click("UndoBut");
    Rig.Click("RedoBut");
    QCOMPARE(Lines(), Copied);
    Key(Qt::Key_Y, Qt::ControlModifier);
    // Nothing left to redo.
    QCOMPARE(Lines(), Copied);

    Rig.Click("SaveBut");
    // A save ends what can be undone.
    QCOMPARE(Buttons(Rig), QString("----"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The saved lines stay: the key must not reach back past the save.
    QCOMPARE(Lines(), Copied);
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY(Rig.Dialogs.Shown().empty());
}

void TTreeFormTests::UndoAndRedoTakeTheViewsAlong() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    const TTree& Core = Rig.Window->Session().DestTree();
    const Strings Before = Testing::TreeLines(Core);
    Rig.SelectSource("Records/FAMILY");
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    const Strings After = ViewLines(Rig.Tree("DestTree"), Core);
    QCOMPARE(After, Testing::TreeLines(Core));
    Rig.Click("UndoBut");
    QCOMPARE(ViewLines(Rig.Tree("DestTree"), Core), Before);
    QCOMPARE(Rig.Label("RepStats"), QString("0/20"));
    Rig.Click("RedoBut");
    // The same nodes open as after the copy.
    QCOMPARE(ViewLines(Rig.Tree("DestTree"), Core), After);
    const QModelIndex House = IndexAt(*Rig.Tree("DestTree").model(), "Groups/HOUSE");
    QVERIFY(
        Rig.Tree("DestTree").viewport()->rect().intersects(Rig.Tree("DestTree").visualRect(House)));
    // Undoing everything leaves nothing to abandon.
    Rig.Click("UndoBut");
    QVERIFY(Rig.Window->close());
    // Only the include question of the copy.
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
}

// The colours the highlighter gave the block of the view's line Number.
static QPair<QColor, QColor> LineColours(QPlainTextEdit& View, int Number) {
    // A highlighter keeps its colours in the layout of the block and not in the text of the
    // document, so they have to be read there. Blocks are counted from 0.
    const QTextBlock Block = View.document()->findBlockByNumber(Number);
    const QList<QTextLayout::FormatRange> Formats = Block.layout()->formats();
    if (Formats.isEmpty()) {
        // A line without formats gives two invalid colours, which is what the test expects of a
        // context line.
        return {};
    }
    // The first range stands for the whole line.
    return {Formats.front().format.foreground().color(),
            Formats.front().format.background().color()};
}

void TTreeFormTests::ReviewShowsWhatTheSaveWillWrite() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ElementSource));
    Rig.ChooseDestination(Rig.Database("Destination", ElementDestination));
    Rig.SelectSource("Records/FAMILY");
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    const std::string Diff = DefinitionFileDiff(Rig.Window->Session());
    QVERIFY(!Diff.empty());

    bool Checked = false;
    // The checks run in a function of their own, so that the dialog is closed
    // also when one fails.
    const auto CheckReview = [&](QWidget& Modal) {
        QCOMPARE(Modal.windowTitle(), QString("Review Changes"));
        QCOMPARE(Modal.property(HelpContextProperty), QVariant(130));
        QCOMPARE(Modal.parentWidget(), static_cast<QWidget*>(Rig.Window.get()));
        auto* Summary = Modal.findChild<QPlainTextEdit*>("Summary");
        auto* DataFiles = Modal.findChild<QPlainTextEdit*>("DataFiles");
        auto* Shown = Modal.findChild<QPlainTextEdit*>("Diff");
        QVERIFY(Summary && DataFiles && Shown);
        QCOMPARE(Summary->toPlainText(), QString("Copied record FAMILY, with group HOUSE"));
        QCOMPARE(DataFiles->toPlainText(),
                 QString("Creates FAMILY.ind, FAMILY.dat and FAMILY.spc"));
        QCOMPARE(Shown->toPlainText() + "\n", ToQ(Diff));
        QVERIFY2(qobject_cast<TDiffView*>(Shown) != nullptr, "the program's one diff view");
        QVERIFY(Shown->isReadOnly());
        // Drawn in a font of one width: QFontInfo::fixedPitch says no for some
        // monospaced fonts (Noto Sans Mono), so the widths themselves are compared.
        const QFontMetrics Metrics(Shown->font());
        QCOMPARE(Metrics.horizontalAdvance(QStringLiteral("iiiiiiii")),
                 Metrics.horizontalAdvance(QStringLiteral("MMMMMMMM")));
        // The destination's lines lack the space a save writes after a tag: its
        // header lines are removed and added, with their colours.
        const QStringList DiffLines = Shown->toPlainText().split('\n');
        const int Removed = static_cast<int>(DiffLines.indexOf("-0 HEAD"));
        const int Added = static_cast<int>(DiffLines.indexOf("+0 HEAD "));
        const int Context = static_cast<int>(DiffLines.indexOf(" 1 FIELD text"));
        QVERIFY(Removed > 0 && Added > 0 && Context > 0);
        QCOMPARE(LineColours(*Shown, Removed),
                 (QPair<QColor, QColor>(QColor(0x82, 0x07, 0x1e), QColor(0xff, 0xeb, 0xe9))));
        QCOMPARE(LineColours(*Shown, Added),
                 (QPair<QColor, QColor>(QColor(0x05, 0x5d, 0x20), QColor(0xda, 0xfb, 0xe1))));
        QCOMPARE(LineColours(*Shown, Context), (QPair<QColor, QColor>()));
        auto* Save = Modal.findChild<QPushButton*>("SaveBut");
        auto* Close = Modal.findChild<QPushButton*>("CloseBut");
        QVERIFY(Save && Close);
        QCOMPARE(Save->text(), QString("Save Changes"));
        QCOMPARE(Close->text(), QString("Close"));
        QVERIFY(Close->isDefault());
        Checked = true;
    };
    Testing::WhenModalOpens([&](QWidget& Modal) {
        CheckReview(Modal);
        QTest::keyClick(&Modal, Qt::Key_Escape);
    });
    Rig.Click("ReviewBut");
    QVERIFY(Checked);
    QVERIFY2(Rig.Window->Session().Modified(), "closing the review changes nothing");

    // Nothing left to save: nothing to review.
    Rig.Click("UndoBut");
    QVERIFY(!Rig.Button("ReviewBut").isEnabled());
}

void TTreeFormTests::ReviewSavesAsTheMainWindowDoesOrClosesWithNothingDone() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Destination = Rig.CopyAddress();
    const std::string Written = WriteLines(Rig.Window->Session().DestLines());

    Testing::WhenModalOpens([](QWidget& Modal) {
        QTest::mouseClick(Modal.findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
    });
    Rig.Click("ReviewBut");
    QCOMPARE(ReadWholeFile(Destination), FileBytes(ElementDestination));

    // Another program changes the file: the review cannot tell the diff, and its
    // save asks as the main window's does; Cancel leaves the dialog open.
    Rig.Folder.WriteFile("Destination/control.ged", "0 HEAD\r\n");
    bool SawProblem = false;
    bool OpenAfterCancel = false;
    Testing::WhenModalOpens([&](QWidget& Modal) {
        SawProblem = Modal.findChild<QPlainTextEdit*>("Diff")->toPlainText().contains(
            "has been changed by another program since Orvinder read it");
        Rig.Dialogs.Answer({TAnswer::Cancel});
        QTest::mouseClick(Modal.findChild<QPushButton*>("SaveBut"), Qt::LeftButton);
        OpenAfterCancel = Modal.isVisible();
        Rig.Dialogs.Answer({TAnswer::Ok});
        QTest::mouseClick(Modal.findChild<QPushButton*>("SaveBut"), Qt::LeftButton);
    });
    Rig.Click("ReviewBut");
    QVERIFY(SawProblem);
    QVERIFY(OpenAfterCancel);
    QCOMPARE(Rig.Dialogs.Shown(),
             (std::vector{Expected(Messages::ChangedByAnotherProgram, {Destination}),
                          Expected(Messages::ChangedByAnotherProgram, {Destination})}));
    QCOMPARE(ReadWholeFile(Destination), Written);
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    QVERIFY(!Rig.Button("ReviewBut").isEnabled());
    QVERIFY2(QApplication::activeModalWidget() == nullptr, "the review closed once saved");
    QVERIFY(Rig.Errors.Texts.empty());
}

void TTreeFormTests::ReapplyReplaysTheCopiesOntoAnotherProgramsVersion_data() {
    // What the other program adds after the window read the file, just before its
    // event record.
    QTest::addColumn<QStringList>("Theirs");
    QTest::addColumn<bool>("Confirmed");
    QTest::addColumn<QString>("Summary");
    const QStringList Record = {"0 @THEIRS@ RECORD", "1 FIELD date"};
    const QString Both = "Copied group ADDRESS\nCopied record FAMILY, with group HOUSE";
    QTest::newRow("both replayed, saved in the review") << Record << true << Both;
    QTest::newRow("both replayed, the review closed") << Record << false << Both;
    QTest::newRow("one left out: they added a group of its name")
        << (Record + QStringList{"0 @ADDRESS@ GROUP", "1 FIELD date"}) << true
        << "Copied record FAMILY, with group HOUSE\n"
           "Left out: Groups/ADDRESS (cannot copy Groups/ADDRESS: Destination already has a "
           "group or record named ADDRESS)";
}

// Save Changes finds the destination changed by another program; Re-apply makes the
// session's copies again on that version and shows them in the review, where Save
// Changes writes both sides and Close keeps the replayed copies unsaved.
void TTreeFormTests::ReapplyReplaysTheCopiesOntoAnotherProgramsVersion() {
    QFETCH(QStringList, Theirs);
    QFETCH(bool, Confirmed);
    QFETCH(QString, Summary);
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Destination = Rig.CopyAddress();
    Rig.SelectSource("Records/FAMILY");
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    QVERIFY(Rig.Dialogs.AllAnswersUsed());
    Rig.Dialogs.Forget();
    Strings Other = ElementDestination;
    for (const QString& Line : Theirs) {
        Other.insert(Other.end() - 1, FromQ(Line));
    }
    Rig.Folder.WriteFile("Destination/control.ged", FileBytes(Other));

    QString Shown;
    bool Reviewed = false;
    Testing::WhenModalOpens([&](QWidget& Modal) {
        QCOMPARE(Modal.windowTitle(), QString("Review Changes"));
        auto* Text = Modal.findChild<QPlainTextEdit*>("Summary");
        QVERIFY(Text != nullptr);
        Shown = Text->toPlainText();
        QCOMPARE(ReadWholeFile(Destination), FileBytes(Other));
        Reviewed = true;
        QTest::mouseClick(Modal.findChild<QPushButton*>(Confirmed ? "SaveBut" : "CloseBut"),
                          Qt::LeftButton);
    });
    Rig.Dialogs.Answer({TAnswer::Reapply});
    Rig.Click("SaveBut");
    QVERIFY(Reviewed);
    QCOMPARE(Shown, Summary);
    QCOMPARE(Rig.Dialogs.Shown(),
             std::vector{Expected(Messages::ChangedByAnotherProgram, {Destination})});
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY2(QApplication::activeModalWidget() == nullptr, "the review closed");

    const std::filesystem::path Folder = std::filesystem::path(Destination).parent_path();
    if (!Confirmed) {
        // Nothing written, nothing lost: the replayed copies wait, and the next save
        // writes them over the version they were made on, unasked.
        QCOMPARE(ReadWholeFile(Destination), FileBytes(Other));
        QVERIFY(Rig.Window->Session().Modified());
        QVERIFY(Rig.Button("SaveBut").isEnabled());
        Rig.Click("SaveBut");
        QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
    }
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    QVERIFY(!Rig.Window->Session().Modified());
    const bool TheirAddress = Theirs.contains("0 @ADDRESS@ GROUP");
    Strings Saved = {
        "0 HEAD ",       "0 @PERSON@ RECORD ", "1 FIELD text",       "0 @PLACE@ RECORD ",
        "1 FIELD text",  "0 @FAMILY@ RECORD ", "1 FIELD PERSON",     "2 LABEL Husband",
        "1 FIELD HOUSE", "2 LABEL Home",       "1 FIELD date",       "0 @HOUSE@ GROUP ",
        "1 FIELD text",  "0 @SEX@ CHOICE ",    "0 @THEIRS@ RECORD ", "1 FIELD date"};
    if (TheirAddress) {
        Saved.insert(Saved.end(), {"0 @ADDRESS@ GROUP ", "1 FIELD date"});
    } else {
        Saved.insert(Saved.begin() + 11,
                     {"0 @ADDRESS@ GROUP ", "1 FIELD text", "1 FIELD longtext"});
    }
    Saved.push_back("0 @EVENT@ RECORD ");
    QCOMPARE(ReadWholeFile(Destination), FileBytes(Saved));
    QCOMPARE(ReadWholeFile(Folder / "control.gbk"), FileBytes(Other));
    QCOMPARE(ReadWholeFile(Folder / "FAMILY.dat"), std::string(8064, '\xff'));
}

// A save inside the review that finds yet another change and is answered Re-apply
// again closes that review and opens one of the new replay.
void TTreeFormTests::ReapplyAgainFromTheReviewReviewsTheNewReplay() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Destination = Rig.CopyAddress();
    Rig.Folder.WriteFile("Destination/control.ged",
                         FileBytes({"0 HEAD", "0 @FIRST@ RECORD", "0 @SEX@ CHOICE"}));
    const Strings Second = {"0 HEAD", "0 @SECOND@ RECORD", "0 @ADDRESS@ GROUP", "0 @SEX@ CHOICE"};
    QStringList Summaries;
    const auto SummaryOf = [](QWidget& Modal) {
        return Modal.findChild<QPlainTextEdit*>("Summary")->toPlainText();
    };
    Testing::WhenModalOpens([&](QWidget& First) {
        Summaries << SummaryOf(First);
        Rig.Folder.WriteFile("Destination/control.ged", FileBytes(Second));
        Testing::WhenModalOpens([&](QWidget& Again) {
            Summaries << SummaryOf(Again);
            QTest::mouseClick(Again.findChild<QPushButton*>("CloseBut"), Qt::LeftButton);
        });
        Rig.Dialogs.Answer({TAnswer::Reapply});
        QTest::mouseClick(First.findChild<QPushButton*>("SaveBut"), Qt::LeftButton);
    });
    Rig.Dialogs.Answer({TAnswer::Reapply});
    Rig.Click("SaveBut");
    QCOMPARE(Summaries,
             (QStringList{"Copied group ADDRESS",
                          "Left out: Groups/ADDRESS (cannot copy Groups/ADDRESS: Destination "
                          "already has a group or record named ADDRESS)"}));
    QCOMPARE(Rig.Dialogs.Shown().size(), 2u);
    QVERIFY(Rig.Dialogs.AllAnswersUsed());
    QCOMPARE(ReadWholeFile(Destination), FileBytes(Second));
    QVERIFY2(!Rig.Button("SaveBut").isEnabled(), "every copy left out: nothing to save");
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(Rig.Errors.Texts.empty());
}

// The file already holds what the save would write (another Orvinder made the same
// copy): the window says so, writes nothing and has nothing left to save.
void TTreeFormTests::SaveThatChangesNothingSaysSoAndLeavesNothingToSave() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const std::string Destination = Rig.CopyAddress();
    const std::string Same = WriteLines(Rig.Window->Session().DestLines());
    Rig.Folder.WriteFile("Destination/control.ged", Same);
    const auto Modified = std::filesystem::last_write_time(Destination);
    QVERIFY(Rig.Button("SaveBut").isEnabled());

    std::optional<bool> SaveEnabledBehindTheBox;
    Rig.Dialogs.WhileShown = [&](const TShownMessage&) {
        SaveEnabledBehindTheBox = Rig.Button("SaveBut").isEnabled();
    };
    Rig.Click("SaveBut");
    Rig.Dialogs.WhileShown = nullptr;
    QCOMPARE(Rig.Dialogs.Shown(),
             std::vector{Expected(Messages::NothingNeededWriting, {Destination})});
    QCOMPARE(SaveEnabledBehindTheBox, std::optional<bool>(false));
    QCOMPARE(Rig.Dialogs.Shown().front().Type, TMessageType::Information);
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    QVERIFY(!Rig.Button("ReviewBut").isEnabled());
    QVERIFY(!Rig.Window->Session().Modified());
    QCOMPARE(ReadWholeFile(Destination), Same);
    QCOMPARE(std::filesystem::last_write_time(Destination), Modified);
    const std::filesystem::path Folder = std::filesystem::path(Destination).parent_path();
    QVERIFY2(!std::filesystem::exists(Folder / "control.gbk"), "nothing backed up");
    QVERIFY(Rig.Errors.Texts.empty());
    // Saved: closing asks nothing.
    QVERIFY(Rig.Window->close());
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
}

void TTreeFormTests::CommandLine_data() {
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("SourceFile");
    QTest::addColumn<QString>("DestFile");
    QTest::addColumn<int>("Warnings");
    QTest::addColumn<QString>("Error");
    // Paths are relative to the test's folder, which is the current folder; "@"
    // in an error stands for that folder.

    QTest::newRow("none") << QStringList{} << ""
                          << "" << 0 << "";
    QTest::newRow("two folders") << QStringList{"Heritage", "./Parish/"} << "Heritage/control.ged"
                                 << "Parish/control.ged" << 0 << "";
    QTest::newRow("a definition file")
        << QStringList{"Heritage/control.ged"} << "Heritage/control.ged"
        << "" << 0 << "";
    QTest::newRow("the same database twice")
        << QStringList{"Heritage", "Heritage/control.ged"} << "Heritage/control.ged"
        << "" << 1 << "";
    QTest::newRow("nothing there")
        << QStringList{"Nowhere"} << ""
        << "" << 0 << "Cannot open file @/Nowhere: No such file or directory";
    QTest::newRow("a folder without a database")
        << QStringList{"Empty", "Parish"} << ""
        << "Parish/control.ged" << 0
        << "Cannot open file @/Empty/control.ged: No such file or directory";
    const QString NoDatabase = QString::fromUtf8(NotADatabase.data(), NotADatabase.size());
    QTest::newRow("a file that is no database")
        << QStringList{"Heritage/notes.txt", "Parish"} << ""
        << "Parish/control.ged" << 0 << "Cannot open file @/Heritage/notes.txt: " + NoDatabase;
    QTest::newRow("a back-up as the destination")
        << QStringList{"Heritage", "Parish/control.gbk"} << "Heritage/control.ged"
        << "" << 0 << "Cannot open file @/Parish/control.gbk: " + NoDatabase;
}

void TTreeFormTests::CommandLine() {
    QFETCH(QStringList, Arguments);
    QFETCH(QString, SourceFile);
    QFETCH(QString, DestFile);
    QFETCH(int, Warnings);
    QFETCH(QString, Error);
    TWindowRig Rig;
    Rig.Database("Heritage", ElementSource);
    Rig.Database("Parish", ElementDestination);
    std::filesystem::create_directory(Rig.Folder.Path() / "Empty");
    Rig.Folder.WriteFile("Heritage/notes.txt", FileBytes(ElementSource));
    Rig.Folder.WriteFile("Parish/control.gbk", FileBytes(ElementDestination));
    const QString Root = ToQ(PathString(Rig.Folder.Path()));
    const QString Previous = QDir::currentPath();
    QDir::setCurrent(Root);
    const auto Full = [&](const QString& Path) {
        return Path.isEmpty() ? std::string() : FromQ(QDir::toNativeSeparators(Root + "/" + Path));
    };
    Rig.OpenAndShow();
    Rig.Window->OpenDatabases(Arguments);
    QDir::setCurrent(Previous);
    QCOMPARE(Rig.Window->Session().SourceFile(), Full(SourceFile));
    QCOMPARE(Rig.Window->Session().DestFile(), Full(DestFile));
    QCOMPARE(Rig.Dialogs.Shown(), Warnings == 1
                                      ? std::vector{Expected(Messages::DestinationSameAsSource)}
                                      : std::vector<TShownMessage>{});
    const std::vector<std::string> Errors =
        Error.isEmpty()
            ? std::vector<std::string>{}
            : std::vector<std::string>{FromQ(QDir::toNativeSeparators(Error.replace("@", Root)))};
    QCOMPARE(Rig.Errors.Texts.size(), Errors.size());
    if (!Errors.empty()) {
        QCOMPARE(Rig.Errors.Texts[0], Errors[0]);
    }
    QVERIFY(Rig.Choosers.Requests.empty());
}

void TTreeFormTests::SelectionTakesManyNodes() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ManySource));
    Rig.ChooseDestination(Rig.Database("Destination", ManyDestination));
    QTreeView& View = Rig.Tree("SourceTree");
    const TTree& Tree = Rig.Window->Session().SourceTree();
    const auto Current = [&] {
        return QString::fromStdString(std::string(Tree.Text(Tree.Selected())));
    };

    Rig.SelectSource("Records/ALPHA");
    Rig.CtrlClickSource("Records/GAMMA");
    QCOMPARE(Rig.SelectedSources(), (QStringList{"Records/ALPHA", "Records/GAMMA"}));
    QCOMPARE(Rig.Window->Session().CopyableCount(), 2);
    // The node clicked last stays the tree's selected node.
    QCOMPARE(Current(), QString("GAMMA"));
    Rig.CtrlClickSource("Records/GAMMA");
    QCOMPARE(Rig.SelectedSources(), QStringList{"Records/ALPHA"});
    QCOMPARE(Rig.Window->Session().CopyableCount(), 1);

    Rig.SelectSource("Records/ALPHA");
    View.setFocus();
    QTest::keyClick(&View, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&View, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Rig.SelectedSources(),
             (QStringList{"Records/ALPHA", "Records/BETA", "Records/GAMMA"}));
    QCOMPARE(Rig.Window->Session().CopyableCount(), 3);
    QCOMPARE(Current(), QString("GAMMA"));

    Rig.SelectSource("Records/ALPHA");
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      View.visualRect(IndexAt(*View.model(), "Records/SAME")).center());
    QCOMPARE(Rig.SelectedSources(),
             (QStringList{"Records/ALPHA", "Records/BETA", "Records/GAMMA", "Records/SAME"}));
    QCOMPARE(Rig.Window->Session().CopyableCount(), 3);

    // Ctrl+A takes what the find shows, the root and the category above the records
    // among it; those copy nothing and take nothing along.
    Rig.Find<QLineEdit>("FindField").setText("A");
    View.setFocus();
    QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Rig.SelectedSources(), (QStringList{"(root)", "Records", "Records/ALPHA",
                                                 "Records/BETA", "Records/GAMMA", "Records/SAME"}));
    QCOMPARE(Rig.Window->Session().CopyableCount(), 3);
    QCOMPARE(Rig.Button("CopyButton").toolTip(),
             "Copy 3 of the 6 selected entries into the destination" + KeysTip);

    // "Select All New" over rows next to each other.
    Rig.Find<QLineEdit>("FindField").clear();
    Rig.Find<QAction>("SelectNewAction").trigger();
    QCOMPARE(Rig.SelectedSources(),
             (QStringList{"Groups/GRP", "Records/ALPHA", "Records/BETA", "Records/GAMMA"}));
    QCOMPARE(Rig.Window->Session().CopyableCount(), 4);
    QVERIFY(Rig.Errors.Texts.empty());
}

void TTreeFormTests::CopyTooltipCountsWhatThePressCopies_data() {
    QTest::addColumn<QStringList>("Selected");
    QTest::addColumn<QString>("Tip");
    QTest::addColumn<bool>("Enabled");
    const QString One = "Copy the selected source entry into the destination" + KeysTip;
    QTest::newRow("none") << QStringList{} << One << false;
    QTest::newRow("one new") << QStringList{"Records/ALPHA"} << One << true;
    QTest::newRow("one the same") << QStringList{"Records/SAME"} << One << false;
    QTest::newRow("two new") << QStringList{"Records/ALPHA", "Records/GAMMA"}
                             << "Copy all 2 selected entries into the destination" + KeysTip
                             << true;
    QTest::newRow("new and the same")
        << QStringList{"Records/ALPHA", "Records/SAME"}
        << "Copy 1 of the 2 selected entries into the destination" + KeysTip << true;
    QTest::newRow("none of them")
        << QStringList{"Records", "Records/SAME"}
        << "None of the 2 selected entries can be copied into the destination" + KeysTip << false;
    QTest::newRow("a category and its records")
        << QStringList{"Records", "Records/ALPHA", "Records/BETA"}
        << "Copy 2 of the 3 selected entries into the destination" + KeysTip << true;
}

void TTreeFormTests::CopyTooltipCountsWhatThePressCopies() {
    QFETCH(QStringList, Selected);
    QFETCH(QString, Tip);
    QFETCH(bool, Enabled);
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ManySource));
    Rig.ChooseDestination(Rig.Database("Destination", ManyDestination));
    for (int Index = 0; Index < Selected.size(); ++Index) {
        if (Index == 0) {
            Rig.SelectSource(Selected[Index]);
        } else {
            Rig.CtrlClickSource(Selected[Index]);
        }
    }
    QCOMPARE(Rig.SelectedSources(), Selected);
    QCOMPARE(Rig.Button("CopyButton").toolTip(), Tip);
    QCOMPARE(Rig.Button("CopyButton").isEnabled(), Enabled);
}

void TTreeFormTests::ManyNodesInOnePressAreOneStep() {
    // The same copies pressed one at a time, for the lines they leave.
    TWindowRig OneByOne;
    OneByOne.OpenAndShow();
    OneByOne.ChooseSource(OneByOne.Database("Source", ManySource));
    OneByOne.ChooseDestination(OneByOne.Database("Destination", ManyDestination));
    OneByOne.Dialogs.Answer({TAnswer::Yes});
    for (const char* Path : {"Records/ALPHA", "Records/BETA", "Records/GAMMA"}) {
        OneByOne.SelectSource(Path);
        OneByOne.Click("CopyButton");
    }
    QVERIFY(OneByOne.Dialogs.AllAnswersUsed());
    const Strings OneAtATime = Testing::Dump(OneByOne.Window->Session().DestLines());
    QCOMPARE(OneByOne.Window->Session().AppliedStepCount(), 3);
    QCOMPARE(OneByOne.Dialogs.Shown(), std::vector{Expected(Messages::IncludeType, {"GRP"})});

    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Source", ManySource));
    Rig.ChooseDestination(Rig.Database("Destination", ManyDestination));
    const Strings Original = Testing::Dump(Rig.Window->Session().DestLines());
    Rig.SelectSource("Records/ALPHA");
    for (const char* Path : {"Records/BETA", "Records/GAMMA", "Records/SAME"}) {
        Rig.CtrlClickSource(Path);
    }
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Dialogs.Shown(), std::vector{Expected(Messages::IncludeType, {"GRP"})});
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), OneAtATime);
    QCOMPARE(Rig.Window->Session().AppliedStepCount(), 1);
    QCOMPARE(Rig.Window->Session().ChangeSummary(),
             (Strings{"Copied record ALPHA", "Copied record BETA, with group GRP",
                      "Copied record GAMMA"}));
    QVERIFY2(!Rig.Button("CopyButton").isEnabled(), "judged anew only with a new selection");
    QCOMPARE(ViewLines(Rig.Tree("DestTree"), Rig.Window->Session().DestTree()),
             Testing::TreeLines(Rig.Window->Session().DestTree()));

    Rig.Click("UndoBut");
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), Original);
    QVERIFY(!Rig.Button("UndoBut").isEnabled());
    Rig.Click("RedoBut");
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), OneAtATime);
    QCOMPARE(Rig.Dialogs.Shown().size(), 1u);
    QVERIFY(Rig.Errors.Texts.empty());
}

namespace {

// The window's dialogs as scripted, with something done first at every question.
class TDialogsWithAction final : public TDialogs {
public:
    TDialogsWithAction(TDialogs& Dialogs, std::function<void()> Action)
        : Dialogs(Dialogs), Action(std::move(Action)) {}
    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override {
        Action();
        return Dialogs.ShowMessage(Text, Type, Buttons, HelpContext);
    }

private:
    TDialogs& Dialogs;
    std::function<void()> Action;
};

} // namespace

void TTreeFormTests::ProgressCancelEndsThePressAfterTheNodeInHand() {
    TWindowRig Rig;
    // The include question of the second node comes while the press is under way:
    // the user's Cancel is clicked in the progress dialog then.
    QString Label;
    QString CancelText;
    TDialogsWithAction Dialogs(Rig.Dialogs, [&] {
        // The summary after the press comes with no progress left to cancel.
        auto* Progress = Rig.Window->findChild<QProgressDialog*>("PressProgress");
        if (Progress == nullptr) {
            return;
        }
        Label = Progress->labelText();
        auto* Cancel = Progress->findChild<QPushButton*>();
        QVERIFY(Cancel != nullptr);
        CancelText = Cancel->text();
        Cancel->click();
    });
    Rig.Window = std::make_unique<TTreeForm>(
        Rig.SettingsPath, TTreeFormServices{Dialogs, Rig.Errors, Rig.Choosers, Rig.Files, nullptr});
    Rig.Show();
    Rig.ChooseSource(Rig.Database("Source", ManySource));
    Rig.ChooseDestination(Rig.Database("Destination", ManyDestination));
    const Strings Original = Testing::Dump(Rig.Window->Session().DestLines());
    // KEPT, the same in both, is passed over: the progress counts what is copied.
    Rig.SelectSource("Groups/KEPT");
    Rig.CtrlClickSource("Records/ALPHA");
    Rig.CtrlClickSource("Records/BETA");
    Rig.CtrlClickSource("Records/GAMMA");
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.Click("CopyButton");

    QCOMPARE(Label, QString("Entry 2 of 3\nRecords/BETA"));
    QCOMPARE(CancelText, QString("Cancel"));
    QCOMPARE(Rig.Dialogs.Shown(),
             (std::vector{Expected(Messages::IncludeType, {"GRP"}),
                          Expected(Messages::PressCancelled, {"2", "3", "Records/GAMMA"})}));
    QCOMPARE(Rig.Window->findChild<QProgressDialog*>("PressProgress"), nullptr);
    // BETA, in hand, was copied to the end with its group; GAMMA was not.
    QCOMPARE(Rig.Window->Session().ChangeSummary(),
             (Strings{"Copied record ALPHA", "Copied record BETA, with group GRP"}));
    QCOMPARE(Rig.Window->Session().AppliedStepCount(), 1);
    QVERIFY(IndexAt(*Rig.Tree("DestTree").model(), "Records/BETA").isValid());
    QVERIFY(!IndexAt(*Rig.Tree("DestTree").model(), "Records/GAMMA").isValid());
    Rig.Click("UndoBut");
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), Original);
    QVERIFY(Rig.Errors.Texts.empty());
}

// A clock the test moves: no assertion on how long anything takes, only on what
// shows once more than half a second has passed by it.
void TTreeFormTests::ProgressShowsAfterHalfASecondAndNeverOverAQuestion() {
    QWidget Owner;
    Owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Owner));
    qint64 Now = 1000;
    TPressProgressDialog Progress(&Owner, [&Now] { return Now; });
    auto* Shown = Owner.findChild<QProgressDialog*>("PressProgress");
    QVERIFY(Shown != nullptr);
    QCOMPARE(Shown->windowTitle(), QString("Copying"));
    // Each question of the press stays open for longer than half a second, its
    // event loop running; whether the progress shows at its start and at its end.
    Testing::TScriptedDialogs Answers;
    QStringList Seen;
    TDialogsWithAction Asking(Answers, [&] {
        const auto Visible = [&] { return QString(Shown->isVisible() ? "shown" : "hidden"); };
        const QString AtFirst = Visible();
        Now += 600;
        QCoreApplication::processEvents();
        Seen << AtFirst + ", " + Visible();
    });
    TQuestionsOverProgress Questions(Asking);
    Questions.SetProgress(&Progress);

    QVERIFY(Progress.Next(0, 3, "Groups/A"));
    Now += 499;
    QVERIFY(Progress.Next(0, 3, "Groups/A"));
    QVERIFY2(!Shown->isVisible(), "a short press shows nothing");
    Answers.Answer({TAnswer::Yes, TAnswer::Yes});
    QCOMPARE(Questions.Show(Messages::IncludeType, {"GRP"}), TAnswer::Yes);
    // Past half a second, the next node shows it.
    QVERIFY(Progress.Next(1, 3, "Records/B"));
    QVERIFY(Shown->isVisible());
    QCOMPARE(Shown->labelText(), QString("Entry 2 of 3\nRecords/B"));
    QCOMPARE(Questions.Show(Messages::IncludeType, {"GRP"}), TAnswer::Yes);
    QCOMPARE(Seen, (QStringList{"hidden, hidden", "hidden, hidden"}));
    // The node after the question shows it again, and its Cancel ends the press there.
    QVERIFY(Progress.Next(2, 3, "Records/C"));
    QVERIFY(Shown->isVisible());
    QCOMPARE(Shown->labelText(), QString("Entry 3 of 3\nRecords/C"));
    QTest::mouseClick(Shown->findChild<QPushButton*>(), Qt::LeftButton);
    QVERIFY(!Progress.Next(3, 4, "Records/D"));
    QVERIFY(Answers.AllAnswersUsed());
}

void TTreeFormTests::ProgressShowsEarlyWhenThePressIsSureToTakeLong_data() {
    QTest::addColumn<int>("Elapsed");
    QTest::addColumn<int>("Done");
    QTest::addColumn<int>("Count");
    QTest::addColumn<bool>("Long");
    QTest::newRow("at the start") << 0 << 0 << 100 << false;
    QTest::newRow("just short of half a second") << 499 << 99 << 100 << false;
    QTest::newRow("half a second") << 500 << 99 << 100 << true;
    QTest::newRow("the first node slow") << 400 << 0 << 100 << false;
    QTest::newRow("the rest at this pace: half a second") << 100 << 1 << 6 << true;
    QTest::newRow("the rest at this pace: less") << 100 << 1 << 5 << false;
    QTest::newRow("too early to tell") << 50 << 1 << 1000 << false;
    QTest::newRow("soon sure") << 51 << 1 << 1000 << true;
}

void TTreeFormTests::ProgressShowsEarlyWhenThePressIsSureToTakeLong() {
    QFETCH(int, Elapsed);
    QFETCH(int, Done);
    QFETCH(int, Count);
    QFETCH(bool, Long);
    QCOMPARE(TPressProgressDialog::LongEnough(Elapsed, Done, Count), Long);
}

void TTreeFormTests::APressOfSeveralThatEndsEarlySaysHowFarItGot_data() {
    QTest::addColumn<bool>("WithChoice");
    QTest::addColumn<QStringList>("Selected");
    QTest::addColumn<int>("Answer");
    QTest::addColumn<QStringList>("Shown");
    const QString Replace = "P PICTURE Pic already exists: replace it?";
    const QString NoStart = "Internal failure - copy start not found";
    QTest::newRow("all copied: nothing more to say")
        << true << QStringList{"Records/P/Pictures/Pic", "Records/ALPHA", "Groups/G"}
        << int(TAnswer::Ok) << QStringList{Replace};
    QTest::newRow("the first cancelled")
        << true << QStringList{"Records/P/Pictures/Pic", "Records/ALPHA", "Groups/G"}
        << int(TAnswer::Cancel)
        << QStringList{Replace,
                       "Copied 0 of 3 entries; the press was cancelled at Records/P/Pictures/Pic"};
    QTest::newRow("an error at the last")
        << false << QStringList{"Records/P/Pictures/Pic", "Records/ALPHA", "Groups/G"}
        << int(TAnswer::Ok)
        << QStringList{Replace, NoStart,
                       "Copied 2 of 3 entries; the press stopped at Groups/G: " + NoStart};
    QTest::newRow("an error in a press of one: the error says it all")
        << false << QStringList{"Groups/G"} << int(TAnswer::Ok) << QStringList{NoStart};
}

void TTreeFormTests::APressOfSeveralThatEndsEarlySaysHowFarItGot() {
    QFETCH(bool, WithChoice);
    QFETCH(QStringList, Selected);
    QFETCH(int, Answer);
    QFETCH(QStringList, Shown);
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(
        Rig.Database("Source", {"0 HEAD", "0 @P@ RECORD", "1 @Pic@ PICTURE new", "0 @ALPHA@ RECORD",
                                "1 FIELD text", "0 @G@ GROUP", "1 FIELD text"}));
    Strings Destination = {"0 HEAD", "0 @P@ RECORD", "1 @Pic@ PICTURE old"};
    if (WithChoice) {
        Destination.push_back("0 @C@ CHOICE");
    }
    Rig.ChooseDestination(Rig.Database("Destination", Destination));
    Rig.SelectSource(Selected.front());
    for (const QString& Path : Selected.mid(1)) {
        Rig.CtrlClickSource(Path);
    }
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    if (Selected.size() > 1) {
        Rig.Dialogs.Answer({static_cast<TAnswer>(Answer)});
    }
    Rig.Click("CopyButton");
    QStringList Texts;
    for (const std::string& Text : Rig.Dialogs.Texts()) {
        Texts << ToQ(Text);
    }
    QCOMPARE(Texts, Shown);
    const TShownMessage Last = Rig.Dialogs.Shown().back();
    if (Last.Text.starts_with("Copied ")) {
        QCOMPARE(Last.Type, TMessageType::Information);
        QCOMPARE(Last.Buttons, TButtons::Ok);
        QCOMPARE(Last.HelpContext, HelpContexts::MainWindow);
    }
    QVERIFY(Rig.Dialogs.AllAnswersUsed());
    QVERIFY(Rig.Errors.Texts.empty());
}

void TTreeFormTests::SourceMenuActionsAndTheirStates() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    // The menu as a right click opens it: each action's text, "+" when enabled.
    const auto Menu = [&] {
        QTreeView& View = Rig.Tree("SourceTree");
        emit View.customContextMenuRequested(QPoint(4, 4));
        auto& Shown = Rig.Find<QMenu>("SourceMenu");
        QStringList States;
        if (!Shown.isVisible()) {
            States << "not shown";
        }
        for (const QAction* Action : Shown.actions()) {
            States << Action->text() + (Action->isEnabled() ? " +" : " -");
        }
        Shown.hide();
        return States;
    };
    QCOMPARE(Menu(), (QStringList{"Differences... -", "Copy >> -", "Select All New -",
                                  "Select All Differing -"}));
    Rig.ChooseSource(Rig.Database("Source", ManySource));
    Rig.ChooseDestination(Rig.Database("Destination", ManyDestination));
    QCOMPARE(Menu(), (QStringList{"Differences... -", "Copy >> -", "Select All New +",
                                  "Select All Differing +"}));
    Rig.SelectSource("Records/ALPHA");
    QCOMPARE(Menu(), (QStringList{"Differences... +", "Copy >> +", "Select All New +",
                                  "Select All Differing +"}));
    // "Copy >>" of the menu is the button's press.
    Rig.Find<QAction>("CopyAction").trigger();
    QCOMPARE(Rig.Window->Session().ChangeSummary(), Strings{"Copied record ALPHA"});
    QCOMPARE(Menu(), (QStringList{"Differences... +", "Copy >> -", "Select All New +",
                                  "Select All Differing +"}));
    QVERIFY(Rig.Dialogs.Shown().empty());
}

// Each command's action, its keys, and its enabled state after each step of a session;
// every button follows its action, and no shortcut of its own repeats one.
void TTreeFormTests::EachCommandIsOneActionEnabledFromTheSession() {
    TWindowRig Rig;
    Rig.OpenAndShow();
    const auto Action = [&](const char* Name) -> QAction& { return Rig.Find<QAction>(Name); };
    const auto Keys = [&](const char* Name) { return Action(Name).shortcuts(); };
    QVERIFY(Rig.Window->findChildren<QShortcut*>().isEmpty());
    QVERIFY(Keys("UndoAction").contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    for (const QKeySequence& Key : QKeySequence::keyBindings(QKeySequence::Redo) +
                                       QList{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                             QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        QVERIFY2(Keys("RedoAction").contains(Key), qPrintable(Key.toString()));
    }
    QCOMPARE(Keys("FindAction"), QKeySequence::keyBindings(QKeySequence::Find));
    QCOMPARE(Keys("DifferencesAction"), QList{QKeySequence(Qt::CTRL | Qt::Key_D)});
    QCOMPARE(Keys("NextDifferenceAction"), QList{QKeySequence(Qt::Key_F8)});
    QCOMPARE(Keys("PreviousDifferenceAction"), QList{QKeySequence(Qt::SHIFT | Qt::Key_F8)});
    for (const char* Name : {"CopyAction", "ReviewAction", "SaveAction", "HelpAction", "ExitAction",
                             "SelectNewAction", "SelectDifferingAction"}) {
        QVERIFY2(Keys(Name).isEmpty(), Name);
    }

    // The actions that follow the session, with the button bound to each.
    const std::pair<const char*, const char*> Followed[] = {
        {"CopyAction", "CopyButton"}, {"UndoAction", "UndoBut"},
        {"RedoAction", "RedoBut"},    {"ReviewAction", "ReviewBut"},
        {"SaveAction", "SaveBut"},    {"DifferencesAction", nullptr},
        {"SelectNewAction", nullptr}, {"SelectDifferingAction", nullptr}};
    // The names of the enabled ones, and any button or always enabled action amiss.
    const auto Enabled = [&] {
        QStringList Names;
        for (const auto& [Name, Button] : Followed) {
            if (Button != nullptr && Rig.Button(Button).isEnabled() != Action(Name).isEnabled()) {
                Names << QString(Button) + " unlike its action";
            }
            if (Action(Name).isEnabled()) {
                Names << QString(Name).chopped(6);
            }
        }
        for (const char* Always : {"FindAction", "NextDifferenceAction", "PreviousDifferenceAction",
                                   "HelpAction", "ExitAction"}) {
            if (!Action(Always).isEnabled()) {
                Names << QString(Always) + " disabled";
            }
        }
        return Names;
    };
    struct TStep {
        const char* What;
        std::function<void()> Take;
        QStringList Enabled;
    };
    const TStep Steps[] = {
        {"nothing chosen", [] {}, {}},
        {"a source, a record current",
         [&] {
             Rig.ChooseSource(Rig.Database("Source", ManySource));
             Rig.SelectSource("Records/ALPHA");
         },
         {}},
        {"a destination too",
         [&] { Rig.ChooseDestination(Rig.Database("Destination", ManyDestination)); },
         {"Copy", "Differences", "SelectNew", "SelectDiffering"}},
        {"a record the same current",
         [&] { Rig.SelectSource("Records/SAME"); },
         {"Differences", "SelectNew", "SelectDiffering"}},
        {"a category current",
         [&] { Rig.SelectSource("Records"); },
         {"SelectNew", "SelectDiffering"}},
        {"the record copied",
         [&] {
             Rig.SelectSource("Records/ALPHA");
             Rig.Click("CopyButton");
         },
         {"Undo", "Review", "Save", "Differences", "SelectNew", "SelectDiffering"}},
        {"undone: judged again",
         [&] { QTest::keyClick(Rig.Window.get(), Qt::Key_Z, Qt::ControlModifier); },
         {"Copy", "Redo", "Differences", "SelectNew", "SelectDiffering"}},
        {"redone",
         [&] { QTest::keyClick(Rig.Window.get(), Qt::Key_Y, Qt::ControlModifier); },
         {"Undo", "Review", "Save", "Differences", "SelectNew", "SelectDiffering"}},
        {"saved", [&] { Rig.Click("SaveBut"); }, {"Differences", "SelectNew", "SelectDiffering"}},
    };
    for (const TStep& Step : Steps) {
        Step.Take();
        QVERIFY2(Enabled() == Step.Enabled,
                 qPrintable(QString(Step.What) + ": " + Enabled().join(' ')));
    }
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY(Rig.Dialogs.Shown().empty());
}

void TTreeFormTests::SelectAllNewOrDifferingSelectsWhatTheFilterShows_data() {
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QString>("Found");
    QTest::addColumn<QStringList>("Selected");
    // Empty: not checked.
    QTest::addColumn<QString>("Tip");
    const QString One = "Copy the selected source entry into the destination" + KeysTip;
    QTest::newRow("new") << "SelectNewAction"
                         << ""
                         // Not the chart script that the chart lacks: it has a
                         // status of its own.
                         << QStringList{"Records/PERSON/Pictures/Card", "Records/PLACE"}
                         << "Copy all 2 selected entries into the destination" + KeysTip;
    QTest::newRow("differing") << "SelectDifferingAction"
                               << ""
                               << QStringList{"Groups/ADDRESS", "Groups/ADDRESS/Pictures/Label",
                                              "Records/PERSON"}
                               // The group and the record are there already; the
                               // picture goes alone, replacing the group's.
                               << "Copy 1 of the 3 selected entries into the destination" + KeysTip;
    QTest::newRow("new, found") << "SelectNewAction"
                                << "pl" << QStringList{"Records/PLACE"} << One;
    QTest::newRow("differing, found") << "SelectDifferingAction"
                                      << "person" << QStringList{"Records/PERSON"} << One;
    QTest::newRow("none shown") << "SelectDifferingAction"
                                << "pl" << QStringList{} << One;
}

void TTreeFormTests::SelectAllNewOrDifferingSelectsWhatTheFilterShows() {
    QFETCH(QString, Action);
    QFETCH(QString, Found);
    QFETCH(QStringList, Selected);
    QFETCH(QString, Tip);
    TWindowRig Rig;
    Rig.OpenAndShow();
    Rig.ChooseSource(Rig.Database("Master", Testing::MarkedMaster));
    Rig.ChooseDestination(Rig.Database("Parish", Testing::MarkedParish));
    // Something else selected first, which the action's selection replaces.
    Rig.SelectSource("Groups/COORDS");
    Rig.Find<QLineEdit>("FindField").setText(Found);
    Rig.Find<QAction>(Action.toLatin1().constData()).trigger();
    QCOMPARE(Rig.SelectedSources(), Selected);
    QTreeView& View = Rig.Tree("SourceTree");
    for (const QString& Path : Selected) {
        for (QModelIndex Parent = IndexAt(*View.model(), Path).parent(); Parent.isValid();
             Parent = Parent.parent()) {
            QVERIFY2(View.isExpanded(Parent), qPrintable(Path));
        }
    }
    if (!Selected.isEmpty()) {
        QCOMPARE(View.currentIndex(), IndexAt(*View.model(), Selected.front()));
    }
    if (!Tip.isEmpty()) {
        QCOMPARE(Rig.Button("CopyButton").toolTip(), Tip);
    }
    QVERIFY(Rig.Errors.Texts.empty());
}

} // namespace Orvinder

// These tests use real widgets, so main has to create a QApplication before the first window is
// opened.
QTEST_MAIN(Orvinder::TTreeFormTests)
#include "TreeFormTests.moc"
