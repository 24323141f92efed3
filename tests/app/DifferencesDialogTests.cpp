// The Differences dialog: opened from the source tree's menu and with Ctrl+D, its caption,
// status and diff for every status, F1 in it, and its "Copy >>".
#include "AppTestSupport.h"
#include "CompareLegend.h"
#include "DiffView.h"
#include "HelpKeyFilter.h"
#include "MarkedDatabases.h"
#include "TreeForm.h"
#include "dialogs/Dialogs.h"
#include "support/GedBuilder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace Orvinder {

using Testing::IndexAt;
using Strings = std::vector<std::string>;

namespace {

// The window shown with the recording help, Master as the source and Parish as the
// destination.
struct TDifferencesRig : Testing::TFormRig {
    TDifferencesRig() {
        Open(true);
        Show();
        ChooseSource(Database("Master", Testing::MarkedMaster));
        ChooseDestination(Database("Parish", Testing::MarkedParish));
    }

    QTreeView& Source() { return Tree("SourceTree"); }

    // The source node at Path made current and selected alone, the nodes above it open.
    void Select(const QString& Path) {
        const QModelIndex Index = IndexAt(*Source().model(), Path);
        QVERIFY2(Index.isValid(), qPrintable("no source node " + Path));
        for (QModelIndex Parent = Index.parent(); Parent.isValid(); Parent = Parent.parent()) {
            Source().setExpanded(Parent, true);
        }
        Source().setCurrentIndex(Index);
    }
};

// Runs Action; a modal window that opens meanwhile is handed to Inside (when given)
// and then closed. Gives the modal window's caption, or a null string when none
// opened.
QString ModalOpenedBy(const std::function<void()>& Action,
                      const std::function<void(QWidget&)>& Inside = {}) {
    QString Caption;
    QTimer Poll;
    Poll.setInterval(5);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (Modal == nullptr || !Modal->isVisible()) {
            return;
        }
        Poll.stop();
        Caption = Modal->windowTitle();
        if (Inside) {
            Inside(*Modal);
        }
        if (Modal->isVisible()) {
            Modal->close();
        }
    });
    Poll.start();
    Action();
    Poll.stop();
    return Caption;
}

// The colours the highlighter gave the view's line Number: foreground and background.
QPair<QColor, QColor> LineColours(QPlainTextEdit& View, int Number) {
    const QTextBlock Block = View.document()->findBlockByNumber(Number);
    const QList<QTextLayout::FormatRange> Formats = Block.layout()->formats();
    if (Formats.isEmpty()) {
        return {};
    }
    return {Formats.front().format.foreground().color(),
            Formats.front().format.background().color()};
}

// What the dialog shows: its status and the diff view's text, the view's colours
// of each line as a sign (+ green, - red, @ blue, b bold, . none), and the states
// of its buttons.
struct TShown {
    QString Status;
    QString Text;
    QString Colours;
    bool Copyable = false;
    QString CopyTip;
};

TShown ShownIn(QWidget& Dialog) {
    TShown Shown;
    auto* Status = Dialog.findChild<QLabel*>("Status");
    auto* Diff = qobject_cast<TDiffView*>(Dialog.findChild<QWidget*>("Diff"));
    auto* Copy = Dialog.findChild<QPushButton*>("CopyBut");
    if (Status == nullptr || Diff == nullptr || Copy == nullptr) {
        QTest::qFail("the dialog lacks a part", __FILE__, __LINE__);
        return Shown;
    }
    Shown.Status = Status->text();
    Shown.Text = Diff->toPlainText();
    for (int Line = 0; Line < Diff->document()->blockCount(); ++Line) {
        const QPair<QColor, QColor> Colours = LineColours(*Diff, Line);
        const QTextBlock Block = Diff->document()->findBlockByNumber(Line);
        const bool Bold = !Block.layout()->formats().isEmpty() &&
                          Block.layout()->formats().front().format.fontWeight() == QFont::Bold;
        Shown.Colours += Bold                                         ? 'b'
                         : Colours.second == QColor(0xda, 0xfb, 0xe1) ? '+'
                         : Colours.second == QColor(0xff, 0xeb, 0xe9) ? '-'
                         : Colours.second == QColor(0xdd, 0xf4, 0xff) ? '@'
                                                                      : '.';
    }
    Shown.Copyable = Copy->isEnabled();
    Shown.CopyTip = Copy->toolTip();
    return Shown;
}

} // namespace

class TDifferencesDialogTests : public QObject {
    Q_OBJECT
private slots:
    void DialogShowsTheStatusAndTheDiff_data();
    void DialogShowsTheStatusAndTheDiff();
    void CtrlDAndTheMenuOpenItOnlyForANodeWithAStatus();
    void F1InTheDialogShowsItsTopic();
    void CopyInTheDialogCopiesTheNodeAlone();
    void OpeningAndClosingLeavesTheSelectionAsItWas();
    void CopyIsOfferedOnlyWhereItChangesSomething_data();
    void CopyIsOfferedOnlyWhereItChangesSomething();
};

void TDifferencesDialogTests::DialogShowsTheStatusAndTheDiff_data() {
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Status");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Colours");
    QTest::addColumn<bool>("Copyable");
    QTest::newRow("a differing record") << "Records/PERSON"
                                        << "Differs from Parish"
                                        << "--- Parish/Records/PERSON\n"
                                           "+++ Master/Records/PERSON\n"
                                           "@@ -7,3 +7,4 @@\n"
                                           " 0 @PERSON@ RECORD \n"
                                           "-1 FIELD date\n"
                                           "+1 FIELD text\n"
                                           " 1 @Photo@ PICTURE p\n"
                                           "+1 @Card@ PICTURE c"
                                        << "bb@.-+.+" << false;
    QTest::newRow("a differing picture") << "Groups/ADDRESS/Pictures/Label"
                                         << "Differs from Parish"
                                         << "--- Parish/Groups/ADDRESS/Pictures/Label\n"
                                            "+++ Master/Groups/ADDRESS/Pictures/Label\n"
                                            "@@ -4,1 +4,1 @@\n"
                                            "-1 @Label@ PICTURE k\n"
                                            "+1 @Label@ PICTURE l"
                                         << "bb@-+" << true;
    QTest::newRow("a new record") << "Records/PLACE"
                                  << "Not in Parish"
                                  << "--- Parish/Records/PLACE\n"
                                     "+++ Master/Records/PLACE\n"
                                     "@@ -0,0 +11,3 @@\n"
                                     "+0 @PLACE@ RECORD \n"
                                     "+1 FIELD text\n"
                                     "+1 @Map@ PICTURE m"
                                  << "bb@+++" << true;
    // Eligible as "Copy >>" judges it, but with no script of its tag to replace: the
    // dialog's copy, which would only say so, is not offered.
    QTest::newRow("a chart script the chart lacks")
        << "Charts/Ancestor Chart/Pictures/BRIEF"
        << "Ancestor Chart of Parish has no such script to replace"
        << "The destination has no counterpart to compare it with."
        << "." << false;
    QTest::newRow("a group the same") << "Groups/COORDS"
                                      << "Same as in Parish"
                                      << "The entry has the same lines in both databases."
                                      << "." << false;
    QTest::newRow("a picture without its owner")
        << "Records/PLACE/Pictures/Map"
        << "Parish has no PLACE"
        << "The destination has no counterpart to compare it with."
        << "." << false;
}

void TDifferencesDialogTests::DialogShowsTheStatusAndTheDiff() {
    QFETCH(QString, Path);
    QFETCH(QString, Status);
    QFETCH(QString, Text);
    QFETCH(QString, Colours);
    QFETCH(bool, Copyable);
    TDifferencesRig Rig;
    Rig.Select(Path);
    TShown Shown;
    QVariant Context;
    QWidget* Owner = nullptr;
    const QString Caption =
        ModalOpenedBy([&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); },
                      [&](QWidget& Modal) {
                          Shown = ShownIn(Modal);
                          Context = Modal.property(HelpContextProperty);
                          Owner = Modal.parentWidget();
                      });
    QCOMPARE(Caption, "Differences - " + Path);
    QCOMPARE(Shown.Status, Status);
    QCOMPARE(Shown.Text, Text);
    QCOMPARE(Shown.Colours, Colours);
    QCOMPARE(Shown.Copyable, Copyable);
    QCOMPARE(Context, QVariant(HelpContexts::Differences));
    QCOMPARE(Owner, static_cast<QWidget*>(Rig.Window.get()));
    // It showed; it changed nothing.
    QVERIFY(!Rig.Window->Session().Modified());
    QVERIFY(Rig.Dialogs.Shown().empty());
    QVERIFY(Rig.Errors.Texts.empty());
}

void TDifferencesDialogTests::CtrlDAndTheMenuOpenItOnlyForANodeWithAStatus() {
    TDifferencesRig Rig;
    const auto CtrlD = [&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); };
    auto& Differences = Rig.Find<QAction>("DifferencesAction");
    QCOMPARE(Differences.text(), QString("Differences..."));
    QCOMPARE(Differences.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    // No current node, then a category: nothing opens.
    QCOMPARE(ModalOpenedBy(CtrlD), QString());
    Rig.Select("Records");
    QCOMPARE(ModalOpenedBy(CtrlD), QString());
    QCOMPARE(ModalOpenedBy([&] { Differences.trigger(); }), QString());
    Rig.Select("Records/PERSON/Pictures/Card");
    QCOMPARE(ModalOpenedBy(CtrlD), QString("Differences - Records/PERSON/Pictures/Card"));
    QCOMPARE(ModalOpenedBy([&] { Differences.trigger(); }),
             QString("Differences - Records/PERSON/Pictures/Card"));
    // The menu offers it as it applies to the current node.
    const auto Offered = [&] {
        emit Rig.Source().customContextMenuRequested(QPoint(4, 4));
        Rig.Find<QWidget>("SourceMenu").hide();
        return Differences.isEnabled();
    };
    QVERIFY(Offered());
    Rig.Select("Records");
    QVERIFY(!Offered());

    // Without a destination no node has a status.
    Testing::TFormRig Alone;
    Alone.Open(false);
    Alone.Show();
    Alone.ChooseSource(Alone.Database("Master", Testing::MarkedMaster));
    QTreeView& View = Alone.Tree("SourceTree");
    View.setExpanded(IndexAt(*View.model(), "Records"), true);
    View.setCurrentIndex(IndexAt(*View.model(), "Records/PERSON"));
    QVERIFY(View.currentIndex().isValid());
    QCOMPARE(
        ModalOpenedBy([&] { QTest::keyClick(Alone.Window.get(), Qt::Key_D, Qt::ControlModifier); }),
        QString());
    emit View.customContextMenuRequested(QPoint(4, 4));
    Alone.Find<QWidget>("SourceMenu").hide();
    QVERIFY(!Alone.Find<QAction>("DifferencesAction").isEnabled());
}

void TDifferencesDialogTests::F1InTheDialogShowsItsTopic() {
    TDifferencesRig Rig;
    THelpKeyFilter Filter(Rig.Help);
    qApp->installEventFilter(&Filter);
    Rig.Select("Records/PERSON");
    ModalOpenedBy([&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); },
                  [&](QWidget& Modal) { QTest::keyClick(&Modal, Qt::Key_F1); });
    qApp->removeEventFilter(&Filter);
    QCOMPARE(Rig.Help.Contexts, std::vector<int>{HelpContexts::Differences});
}

void TDifferencesDialogTests::CopyInTheDialogCopiesTheNodeAlone() {
    TDifferencesRig Rig;
    const Strings Original = Testing::Dump(Rig.Window->Session().DestLines());
    // Another node selected beside the current one; the dialog's copy takes the
    // current one alone, as the button would with only it selected.
    Rig.Select("Records/PERSON/Pictures/Card");
    Rig.Source().selectionModel()->setCurrentIndex(IndexAt(*Rig.Source().model(), "Records/PLACE"),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    QCOMPARE(Rig.Window->Session().CopyableCount(), 2);
    TShown Before;
    TShown After;
    bool CloseIsDefault = false;
    ModalOpenedBy([&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); },
                  [&](QWidget& Modal) {
                      Before = ShownIn(Modal);
                      auto* Copy = Modal.findChild<QPushButton*>("CopyBut");
                      auto* Close = Modal.findChild<QPushButton*>("CloseBut");
                      QCOMPARE(Copy->text(), QString("Copy >>"));
                      QCOMPARE(Close->text(), QString("Close"));
                      CloseIsDefault = Close->isDefault();
                      QTest::mouseClick(Copy, Qt::LeftButton);
                      After = ShownIn(Modal);
                      QTest::keyClick(&Modal, Qt::Key_Escape);
                  });
    QVERIFY(CloseIsDefault);
    QCOMPARE(Before.Status, QString("Not in Parish"));
    QVERIFY(Before.Copyable);
    // Shown anew after the copy.
    QCOMPARE(After.Status, QString("Same as in Parish"));
    QCOMPARE(After.Text, QString("The entry has the same lines in both databases."));
    QVERIFY(!After.Copyable);
    QCOMPARE(Rig.Window->Session().ChangeSummary(), Strings{"Copied record PLACE"});
    QVERIFY(IndexAt(*Rig.Tree("DestTree").model(), "Records/PLACE").isValid());
    QCOMPARE(Rig.Source().selectionModel()->selectedRows(),
             QModelIndexList{IndexAt(*Rig.Source().model(), "Records/PLACE")});
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    Rig.Click("UndoBut");
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), Original);
    QVERIFY(Rig.Dialogs.Shown().empty());
    QVERIFY(Rig.Errors.Texts.empty());
}

void TDifferencesDialogTests::OpeningAndClosingLeavesTheSelectionAsItWas() {
    TDifferencesRig Rig;
    Rig.Select("Records/PERSON/Pictures/Card");
    Rig.Source().selectionModel()->setCurrentIndex(IndexAt(*Rig.Source().model(), "Groups/COORDS"),
                                                   QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    const QModelIndexList Selected = Rig.Source().selectionModel()->selectedRows();
    QCOMPARE(Selected.size(), 2);
    QCOMPARE(Rig.Button("CopyButton").toolTip(),
             QString("Copy 1 of the 2 selected entries into the destination (F8: next "
                     "difference, Shift+F8: previous)"));
    bool Copyable = true;
    ModalOpenedBy([&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); },
                  [&](QWidget& Modal) { Copyable = ShownIn(Modal).Copyable; });
    // COORDS alone cannot be copied; both together still copy one.
    QVERIFY(!Copyable);
    QCOMPARE(Rig.Source().selectionModel()->selectedRows(), Selected);
    QCOMPARE(Rig.Window->Session().CopyableCount(), 1);
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    QVERIFY(!Rig.Window->Session().Modified());
}

void TDifferencesDialogTests::CopyIsOfferedOnlyWhereItChangesSomething_data() {
    QTest::addColumn<QString>("Path");
    QTest::addColumn<bool>("SameHidden");
    // Whether its copy asks to replace what the destination holds.
    QTest::addColumn<bool>("Replaces");
    QTest::addColumn<QString>("TipBefore");
    // Empty: "Copy >>" is not offered, and so not pressed.
    QTest::addColumn<QString>("TipAfter");
    const QString Copy = "Copy the entry into Parish";
    const QString Same = "Parish has the same lines already";
    QTest::newRow("a new picture, the same once copied")
        << "Records/PERSON/Pictures/Card" << false << false << Copy << Same;
    // The copy hides the entry it made the same, and with it the selection that
    // the dialog's copy made.
    QTest::newRow("a new picture, hidden once the same")
        << "Records/PERSON/Pictures/Card" << true << false << Copy << Same;
    QTest::newRow("a differing picture, the same once replaced")
        << "Groups/ADDRESS/Pictures/Label" << false << true << Copy << Same;
    QTest::newRow("a group the same") << "Groups/COORDS" << false << false << Same << "";
    // The others in the words of the refusal that the marks and the command line give.
    QTest::newRow("a differing record")
        << "Records/PERSON" << false << false << "Parish already has a group or record named PERSON"
        << "";
    QTest::newRow("a picture without its owner")
        << "Records/PLACE/Pictures/Map" << false << false << "Parish has no PLACE"
        << "";
    QTest::newRow("a chart script the chart lacks")
        << "Charts/Ancestor Chart/Pictures/BRIEF" << false << false
        << "Ancestor Chart of Parish has no such script to replace"
        << "";
}

void TDifferencesDialogTests::CopyIsOfferedOnlyWhereItChangesSomething() {
    QFETCH(QString, Path);
    QFETCH(bool, SameHidden);
    QFETCH(bool, Replaces);
    QFETCH(QString, TipBefore);
    QFETCH(QString, TipAfter);
    TDifferencesRig Rig;
    if (SameHidden) {
        Rig.Find<TCompareLegend>("CompareLegend").Toggle(TCompareStatus::Same).click();
    }
    Rig.Select(Path);
    TShown Before;
    TShown After;
    ModalOpenedBy([&] { QTest::keyClick(Rig.Window.get(), Qt::Key_D, Qt::ControlModifier); },
                  [&](QWidget& Modal) {
                      Before = ShownIn(Modal);
                      if (Before.Copyable) {
                          if (Replaces) {
                              Rig.Dialogs.Answer({TAnswer::Ok});
                          }
                          QTest::mouseClick(Modal.findChild<QPushButton*>("CopyBut"),
                                            Qt::LeftButton);
                          After = ShownIn(Modal);
                      }
                  });
    QCOMPARE(Before.CopyTip, TipBefore);
    QCOMPARE(Before.Copyable, !TipAfter.isEmpty());
    if (!TipAfter.isEmpty()) {
        QCOMPARE(After.Status, QString("Same as in Parish"));
        QVERIFY2(!After.Copyable, "nothing is left to copy");
        QCOMPARE(After.CopyTip, TipAfter);
        QCOMPARE(Rig.Window->Session().AppliedStepCount(), 1);
    }
    QVERIFY(Rig.Dialogs.AllAnswersUsed());
    QVERIFY(Rig.Errors.Texts.empty());
}

} // namespace Orvinder

QTEST_MAIN(Orvinder::TDifferencesDialogTests)
#include "DifferencesDialogTests.moc"
