// The source tree's find field, the legend's toggles, F8 and Shift+F8, and the accessible texts
// of marked rows.
#include "AppTestSupport.h"
#include "CompareLegend.h"
#include "CompareMarks.h"
#include "MarkedDatabases.h"
#include "TreeForm.h"
#include "TreeModel.h"
#include "support/GedBuilder.h"
#include "support/TreeText.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace Orvinder {

using Testing::ToQ;
using Strings = std::vector<std::string>;

namespace {

const Strings& Master = Testing::MarkedMaster;
const Strings& Parish = Testing::MarkedParish;
const Strings& Chapel = Testing::MarkedChapel;

// The window with Master and Parish chosen, the model tester over the filter.
struct TFilterRig : Testing::TFormRig {
    TFilterRig() {
        Open(false);
        Tester = std::make_unique<QAbstractItemModelTester>(
            Source().model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Show();
        ChooseSource(Database("Master", Master));
        ChooseDestination(Database("Parish", Parish));
    }

    QTreeView& Source() { return Tree("SourceTree"); }
    QLineEdit& FindField() { return Find<QLineEdit>("FindField"); }
    TCompareLegend& Legend() { return Find<TCompareLegend>("CompareLegend"); }
    TLegendToggle& Toggle(TCompareStatus Status) { return Legend().Toggle(Status); }
    QModelIndex At(const QString& Path) { return Testing::IndexAt(*Source().model(), Path); }

    // Every row the source view can show, open or not, in tree order, as its path
    // from under the root with "+" where the view has it open.
    QStringList Shown() {
        QStringList Lines;
        const QAbstractItemModel& Model = *Source().model();
        const std::function<void(const QModelIndex&, const QString&)> Walk =
            [&](const QModelIndex& Parent, const QString& Path) {
                for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
                    const QModelIndex Index = Model.index(Row, 0, Parent);
                    const QString Here = Parent.isValid() ? (Path.isEmpty() ? "" : Path + "/") +
                                                                Index.data().toString()
                                                          : Index.data().toString();
                    Lines << Here + (Source().isExpanded(Index) ? "+" : "");
                    Walk(Index, Parent.isValid() ? Here : QString());
                }
            };
        Walk(QModelIndex(), QString());
        return Lines;
    }

    // The path of the source view's current node, from under the root.
    QString Current() {
        QStringList Parts;
        for (QModelIndex Index = Source().currentIndex(); Index.parent().isValid();
             Index = Index.parent()) {
            Parts.prepend(Index.data().toString());
        }
        return Parts.join('/');
    }

    void Type(const QString& Text) {
        FindField().setFocus();
        QTest::keyClicks(&FindField(), Text);
    }

    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QTest::keyClick(Window.get(), Key, Modifiers);
    }

    std::unique_ptr<QAbstractItemModelTester> Tester;
};

} // namespace

// The whole tree as the window first shows it.
const QStringList WholeTree = {
    "Master+",
    "Groups+",
    "Groups/ADDRESS",
    "Groups/ADDRESS/Pictures",
    "Groups/ADDRESS/Pictures/Label",
    "Groups/COORDS",
    "Records+",
    "Records/PERSON",
    "Records/PERSON/Pictures",
    "Records/PERSON/Pictures/Photo",
    "Records/PERSON/Pictures/Card",
    "Records/PLACE",
    "Records/PLACE/Pictures",
    "Records/PLACE/Pictures/Map",
    "Charts+",
    "Charts/Ancestor Chart",
    "Charts/Ancestor Chart/Pictures",
    "Charts/Ancestor Chart/Pictures/BRIEF",
};

class TSourceFilterTests : public QObject {
    Q_OBJECT
private slots:
    void FindShowsWhatContainsTheTextWithItsAncestorsOpened();
    void TogglesHideTheirStatuses_data();
    void TogglesHideTheirStatuses();
    void TogglesActOnlyWhileBothAreChosenAndAreResetByAChoice();
    void CopyUndoAndAnotherDestinationWhileFiltered();
    void F8StepsFromDifferenceToDifference_data();
    void F8StepsFromDifferenceToDifference();
    void MarkedRowsTellTheirStatusToAssistiveTechnology();
    void TheNewControlsAreReachedWithTheKeyboard();
    void WhatTheFilterHidesIsNotCopied_data();
    void WhatTheFilterHidesIsNotCopied();
};

void TSourceFilterTests::FindShowsWhatContainsTheTextWithItsAncestorsOpened() {
    TFilterRig Rig;
    QCOMPARE(Rig.FindField().placeholderText(), QString("Find in source"));
    QCOMPARE(Rig.Shown(), WholeTree);
    const std::vector<TTreeNode> OpenBefore = Rig.Window->Session().SourceTree().ExpandedNodes();

    // Ctrl+F gives the field the focus; letter case does not count.
    Rig.Press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Rig.FindField().hasFocus());
    QTest::keyClicks(&Rig.FindField(), "pH");
    const QStringList Found = {"Master+", "Records+", "Records/PERSON+", "Records/PERSON/Pictures+",
                               "Records/PERSON/Pictures/Photo"};
    QCOMPARE(Rig.Shown(), Found);
    // What the find opened is open in the core as well.
    QVERIFY(Rig.Window->Session().SourceTree().IsExpanded(
        TTreeModel::NodeOf(Rig.At("Records/PERSON/Pictures"))));
    // Esc shows the whole tree again, opened as it was.
    QTest::keyClick(&Rig.FindField(), Qt::Key_Escape);
    QCOMPARE(Rig.FindField().text(), QString());
    QCOMPARE(Rig.Shown(), WholeTree);
    QCOMPARE(Rig.Window->Session().SourceTree().ExpandedNodes(), OpenBefore);

    // The selection and the current node stay while they are shown, and stay in
    // sight once the whole tree is shown again.
    Rig.Source().setCurrentIndex(Rig.At("Records/PERSON/Pictures/Photo"));
    const TTreeNode Photo = Rig.Window->Session().SourceTree().Selected();
    QVERIFY(Photo != NoNode);
    Rig.Type("pho");
    QCOMPARE(Rig.Shown(), Found);
    QCOMPARE(Rig.Current(), QString("Records/PERSON/Pictures/Photo"));
    QCOMPARE(Rig.Window->Session().SourceTree().Selected(), Photo);
    QTest::keyClick(&Rig.FindField(), Qt::Key_Escape);
    QCOMPARE(Rig.Current(), QString("Records/PERSON/Pictures/Photo"));
    QCOMPARE(Rig.Window->Session().SourceTree().Selected(), Photo);
    QVERIFY(Rig.Source().isExpanded(Rig.At("Records/PERSON/Pictures")));

    // A text found nowhere shows nothing; clearing the field shows all again.
    Rig.Type("zzz");
    QCOMPARE(Rig.Shown(), QStringList());
    Rig.FindField().clear();
    QCOMPARE(Rig.Shown().size(), WholeTree.size());
}

void TSourceFilterTests::TogglesHideTheirStatuses_data() {
    QTest::addColumn<QList<int>>("Off");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Shown");
    const auto Off = [](std::initializer_list<TCompareStatus> Statuses) {
        QList<int> List;
        for (const TCompareStatus Status : Statuses) {
            List << static_cast<int>(Status);
        }
        return List;
    };
    QTest::newRow("same off: its nodes go, their parents with other children stay")
        << Off({TCompareStatus::Same}) << QString()
        << QStringList{"Master+",
                       "Groups+",
                       "Groups/ADDRESS",
                       "Groups/ADDRESS/Pictures",
                       "Groups/ADDRESS/Pictures/Label",
                       "Records+",
                       "Records/PERSON",
                       "Records/PERSON/Pictures",
                       "Records/PERSON/Pictures/Card",
                       "Records/PLACE",
                       "Records/PLACE/Pictures",
                       "Records/PLACE/Pictures/Map",
                       "Charts+",
                       "Charts/Ancestor Chart",
                       "Charts/Ancestor Chart/Pictures",
                       "Charts/Ancestor Chart/Pictures/BRIEF"};
    QTest::newRow("new off: a new record stays for a picture shown below it")
        << Off({TCompareStatus::New}) << QString()
        << QStringList{"Master+",
                       "Groups+",
                       "Groups/ADDRESS",
                       "Groups/ADDRESS/Pictures",
                       "Groups/ADDRESS/Pictures/Label",
                       "Groups/COORDS",
                       "Records+",
                       "Records/PERSON",
                       "Records/PERSON/Pictures",
                       "Records/PERSON/Pictures/Photo",
                       "Records/PLACE",
                       "Records/PLACE/Pictures",
                       "Records/PLACE/Pictures/Map",
                       "Charts+",
                       "Charts/Ancestor Chart",
                       "Charts/Ancestor Chart/Pictures",
                       "Charts/Ancestor Chart/Pictures/BRIEF"};
    QTest::newRow("new and differs off")
        << Off({TCompareStatus::New, TCompareStatus::Differs}) << QString()
        << QStringList{"Master+",
                       "Groups+",
                       "Groups/COORDS",
                       "Records+",
                       "Records/PERSON",
                       "Records/PERSON/Pictures",
                       "Records/PERSON/Pictures/Photo",
                       "Records/PLACE",
                       "Records/PLACE/Pictures",
                       "Records/PLACE/Pictures/Map",
                       "Charts+",
                       "Charts/Ancestor Chart",
                       "Charts/Ancestor Chart/Pictures",
                       "Charts/Ancestor Chart/Pictures/BRIEF"};
    QTest::newRow("no-script off: the chart goes with its one script")
        << Off({TCompareStatus::NoScript}) << QString() << WholeTree.mid(0, WholeTree.size() - 4);
    QTest::newRow("all off: nothing")
        << Off({TCompareStatus::New, TCompareStatus::Differs, TCompareStatus::Same,
                TCompareStatus::NoOwner, TCompareStatus::NoScript})
        << QString() << QStringList();
    QTest::newRow("with a find text: both must pass") << Off({TCompareStatus::Same}) << QString("p")
                                                      << QStringList{"Master+",
                                                                     "Records+",
                                                                     "Records/PERSON",
                                                                     "Records/PLACE+",
                                                                     "Records/PLACE/Pictures+",
                                                                     "Records/PLACE/Pictures/Map"};
}

void TSourceFilterTests::TogglesHideTheirStatuses() {
    QFETCH(QList<int>, Off);
    QFETCH(QString, Text);
    QFETCH(QStringList, Shown);
    TFilterRig Rig;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        QVERIFY(Rig.Toggle(Status).isChecked());
    }
    for (const int Status : Off) {
        QTest::mouseClick(&Rig.Toggle(static_cast<TCompareStatus>(Status)), Qt::LeftButton);
        QVERIFY(!Rig.Toggle(static_cast<TCompareStatus>(Status)).isChecked());
    }
    Rig.Type(Text);
    QCOMPARE(Rig.Shown(), Shown);
    // On again, one by one: the whole tree.
    Rig.FindField().clear();
    for (const int Status : Off) {
        QTest::mouseClick(&Rig.Toggle(static_cast<TCompareStatus>(Status)), Qt::LeftButton);
    }
    QCOMPARE(Rig.Shown(), WholeTree);
}

void TSourceFilterTests::TogglesActOnlyWhileBothAreChosenAndAreResetByAChoice() {
    TFilterRig Rig;
    QTest::mouseClick(&Rig.Toggle(TCompareStatus::Same), Qt::LeftButton);
    QVERIFY(!Rig.Shown().contains("Groups/COORDS"));
    // Another destination: every toggle on, the whole tree.
    Rig.ChooseDestination(Rig.Database("Chapel", Chapel));
    QVERIFY(Rig.Toggle(TCompareStatus::Same).isChecked());
    QVERIFY(Rig.Shown().contains("Groups/COORDS"));
    // Another source: the same.
    QTest::mouseClick(&Rig.Toggle(TCompareStatus::New), Qt::LeftButton);
    QVERIFY(!Rig.Shown().contains("Groups/COORDS"));
    Rig.ChooseSource(Rig.Database("Master", Master));
    QVERIFY(Rig.Toggle(TCompareStatus::New).isChecked());
    QVERIFY(Rig.Shown().contains("Groups/COORDS"));

    // With no destination there is nothing to filter by: a toggle stays on.
    Testing::TFormRig Alone;
    Alone.Open(false);
    Alone.Show();
    Alone.ChooseSource(Alone.Database("Master", Master));
    auto& Legend = Alone.Find<TCompareLegend>("CompareLegend");
    QVERIFY(!Legend.isVisible());
    Legend.Toggle(TCompareStatus::Same).click();
    QVERIFY(Legend.Toggle(TCompareStatus::Same).isChecked());
    QCOMPARE(
        Alone.Tree("SourceTree").model()->rowCount(Alone.Tree("SourceTree").model()->index(0, 0)),
        3);
}

void TSourceFilterTests::CopyUndoAndAnotherDestinationWhileFiltered() {
    TFilterRig Rig;
    QTest::mouseClick(&Rig.Toggle(TCompareStatus::Same), Qt::LeftButton);
    Rig.Source().setCurrentIndex(Rig.At("Records/PLACE"));
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Dialogs.Texts(), Strings{});
    // PLACE and its picture are the same now, and hidden.
    QVERIFY(Testing::IndexAt(*Rig.Tree("DestTree").model(), "Records/PLACE").isValid());
    QVERIFY(!Rig.Shown().contains("Records/PLACE"));
    QVERIFY(!Rig.Shown().contains("Records/PLACE/Pictures/Map"));
    QVERIFY(Rig.Shown().contains("Records/PERSON/Pictures/Card"));
    Rig.Click("UndoBut");
    QVERIFY(Rig.Shown().contains("Records/PLACE"));
    QVERIFY(Rig.Shown().contains("Records/PLACE/Pictures/Map"));
    // Redo, then another destination after the question: every toggle on.
    Rig.Click("RedoBut");
    QVERIFY(!Rig.Shown().contains("Records/PLACE"));
    Rig.Dialogs.Answer({TAnswer::Yes});
    Rig.ChooseDestination(Rig.Database("Chapel", Chapel));
    QCOMPARE(Rig.Dialogs.Texts(), Strings{"Abandon changes?"});
    QVERIFY(Rig.Toggle(TCompareStatus::Same).isChecked());
    QCOMPARE(Rig.Shown(), WholeTree);
}

void TSourceFilterTests::F8StepsFromDifferenceToDifference_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Steps");
    QTest::newRow("the whole tree, through closed nodes")
        << QString()
        << QStringList{"Groups/ADDRESS", "Groups/ADDRESS/Pictures/Label", "Records/PERSON",
                       "Records/PERSON/Pictures/Card", "Records/PLACE"};
    QTest::newRow("through the find field: a node shown for one below it counts")
        << QString("a")
        << QStringList{"Groups/ADDRESS", "Groups/ADDRESS/Pictures/Label", "Records/PERSON",
                       "Records/PERSON/Pictures/Card", "Records/PLACE"};
}

void TSourceFilterTests::F8StepsFromDifferenceToDifference() {
    QFETCH(QString, Text);
    QFETCH(QStringList, Steps);
    TFilterRig Rig;
    Rig.Type(Text);
    Rig.Source().setFocus();
    const TTree& Core = Rig.Window->Session().SourceTree();
    for (const QString& Step : Steps) {
        Rig.Press(Qt::Key_F8);
        QCOMPARE(Rig.Current(), Step);
        QCOMPARE(Core.Selected(), TTreeModel::NodeOf(Rig.At(Step)));
        // Its ancestors are open, in the view and in the core.
        for (QModelIndex Parent = Rig.At(Step).parent(); Parent.isValid();
             Parent = Parent.parent()) {
            QVERIFY(Rig.Source().isExpanded(Parent));
            QVERIFY(Core.IsExpanded(TTreeModel::NodeOf(Parent)));
        }
    }
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    // Past the last one nothing moves.
    Rig.Press(Qt::Key_F8);
    QCOMPARE(Rig.Current(), Steps.back());
    for (qsizetype Step = Steps.size() - 2; Step >= 0; --Step) {
        Rig.Press(Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(Rig.Current(), Steps[Step]);
    }
    Rig.Press(Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(Rig.Current(), Steps.front());
    QVERIFY(Rig.Errors.Texts.empty());
}

void TSourceFilterTests::MarkedRowsTellTheirStatusToAssistiveTechnology() {
    TFilterRig Rig;
    Rig.Source().expandAll();
    QAccessibleInterface* Tree = QAccessible::queryAccessibleInterface(&Rig.Source());
    QVERIFY(Tree != nullptr);
    QStringList Names;
    for (int Child = 0; Child < Tree->childCount(); ++Child) {
        if (Tree->child(Child)->role() == QAccessible::TreeItem) {
            Names << Tree->child(Child)->text(QAccessible::Name);
        }
    }
    QCOMPARE(Names,
             (QStringList{"Master", "Groups",
                          "ADDRESS, differs from Parish. Parish already has a group or record "
                          "named ADDRESS",
                          "Pictures", "Label, differs from Parish",
                          "COORDS, same as in Parish. Parish already has a group or record "
                          "named COORDS",
                          "Records",
                          "PERSON, differs from Parish. Parish already has a group or record "
                          "named PERSON",
                          "Pictures", "Photo, same as in Parish", "Card, not in Parish",
                          "PLACE, not in Parish", "Pictures", "Map, Parish has no PLACE", "Charts",
                          "Ancestor Chart", "Pictures",
                          "BRIEF, Ancestor Chart of Parish has no such script to replace"}));
    // The toggles, by name and state.
    const std::pair<TCompareStatus, QString> ToggleNames[] = {
        {TCompareStatus::New, "Show new"},
        {TCompareStatus::Differs, "Show differs"},
        {TCompareStatus::Same, "Show same"},
        {TCompareStatus::NoOwner, "Show no owner"},
        {TCompareStatus::NoScript, "Show no script"}};
    for (const auto& [Status, Name] : ToggleNames) {
        QAccessibleInterface* Toggle = QAccessible::queryAccessibleInterface(&Rig.Toggle(Status));
        QVERIFY(Toggle != nullptr);
        QCOMPARE(Toggle->text(QAccessible::Name), Name);
        QVERIFY(Toggle->state().checkable);
        QVERIFY(Toggle->state().checked);
    }
    Rig.Toggle(TCompareStatus::Same).click();
    QVERIFY(
        !QAccessible::queryAccessibleInterface(&Rig.Toggle(TCompareStatus::Same))->state().checked);
    // What each toggle reads and its tooltip say, and its name, whatever the language.
    const struct {
        TCompareStatus Status;
        QString Text;
        QString Tip;
        QString ObjectName;
    } Toggles[] = {
        {TCompareStatus::New, "+ new", "Show the source entries marked new", "Show new"},
        {TCompareStatus::Differs, "* differs", "Show the source entries marked differs",
         "Show differs"},
        {TCompareStatus::Same, "= same", "Show the source entries marked same", "Show same"},
        {TCompareStatus::NoOwner, "\u2298 no owner", "Show the source entries marked no owner",
         "Show no owner"},
        {TCompareStatus::NoScript, "\u29c4 no script", "Show the source entries marked no script",
         "Show no script"},
    };
    for (const auto& Toggle : Toggles) {
        QCOMPARE(Rig.Toggle(Toggle.Status).text(), Toggle.Text);
        QCOMPARE(Rig.Toggle(Toggle.Status).toolTip(), Toggle.Tip);
        QCOMPARE(Rig.Toggle(Toggle.Status).objectName(), Toggle.ObjectName);
    }
}

void TSourceFilterTests::WhatTheFilterHidesIsNotCopied_data() {
    QTest::addColumn<QString>("Selected");
    QTest::addColumn<QString>("Found");
    QTest::addColumn<int>("HiddenStatus");
    const int NoToggle = -1;
    QTest::newRow("a find") << "Records/PERSON/Pictures/Photo"
                            << "Map" << NoToggle;
    QTest::newRow("a toggle") << "Records/PERSON/Pictures/Photo"
                              << "" << int(TCompareStatus::Same);
    QTest::newRow("a find, several selected") << "Records/PERSON/Pictures/Card,Records/PLACE"
                                              << "Photo" << NoToggle;
}

// A filter that hides the selected nodes takes them out of the view's selection, and
// out of what "Copy >>" would copy: a press never copies what the source does not show.
void TSourceFilterTests::WhatTheFilterHidesIsNotCopied() {
    QFETCH(QString, Selected);
    QFETCH(QString, Found);
    QFETCH(int, HiddenStatus);
    TFilterRig Rig;
    const QStringList Paths = Selected.split(',');
    Rig.Source().setCurrentIndex(Rig.At(Paths.front()));
    for (const QString& Path : Paths.mid(1)) {
        Rig.Source().selectionModel()->select(Rig.At(Path), QItemSelectionModel::Select |
                                                                QItemSelectionModel::Rows);
    }
    QVERIFY(Rig.Window->Session().CanCopy());
    QVERIFY(Rig.Button("CopyButton").isEnabled());
    if (!Found.isEmpty()) {
        Rig.Type(Found);
    } else {
        QTest::mouseClick(&Rig.Toggle(static_cast<TCompareStatus>(HiddenStatus)), Qt::LeftButton);
    }
    for (const QString& Path : Paths) {
        QVERIFY2(!Rig.At(Path).isValid(), qPrintable(Path + " is hidden"));
    }
    QVERIFY(Rig.Source().selectionModel()->selectedRows().isEmpty());
    QVERIFY(!Rig.Window->Session().CanCopy());
    QVERIFY(!Rig.Button("CopyButton").isEnabled());
    const std::vector<std::string> Lines = Testing::Dump(Rig.Window->Session().DestLines());
    Rig.Find<QAction>("CopyAction").trigger();
    QCOMPARE(Testing::Dump(Rig.Window->Session().DestLines()), Lines);
    QVERIFY(Rig.Errors.Texts.empty());
}

void TSourceFilterTests::TheNewControlsAreReachedWithTheKeyboard() {
    TFilterRig Rig;
    // After the last of the first release's controls, in the order they are drawn.
    QStringList Order;
    QWidget* Widget = &Rig.Button("ReviewBut");
    for (int Step = 0; Step < 6; ++Step) {
        do {
            Widget = Widget->nextInFocusChain();
        } while ((Widget->focusPolicy() & Qt::TabFocus) == 0);
        Order << Widget->objectName();
    }
    QCOMPARE(Order, (QStringList{"FindField", "Show new", "Show differs", "Show same",
                                 "Show no owner", "Show no script"}));
    // A toggle is turned off and on with the space bar.
    TLegendToggle& Same = Rig.Toggle(TCompareStatus::Same);
    Same.setFocus();
    QTest::keyClick(&Same, Qt::Key_Space);
    QVERIFY(!Same.isChecked());
    QVERIFY(!Rig.Shown().contains("Groups/COORDS"));
    QTest::keyClick(&Same, Qt::Key_Space);
    QCOMPARE(Rig.Shown(), WholeTree);
}

} // namespace Orvinder

QTEST_MAIN(Orvinder::TSourceFilterTests)
#include "SourceFilterTests.moc"
