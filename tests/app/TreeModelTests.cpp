// The item model over a core tree: its shape, its resets around rebuilds, the core's expansions and
// added roles.
#include "AppTestSupport.h"
#include "TreeImages.h"
#include "TreeModel.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "support/TreeText.h"
#include "trees/TreeBuilder.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>
#include <deque>

namespace Orvinder {

namespace {

using Strings = std::vector<std::string>;

// One record with a picture, a plan picture and a report, then a group and a chart. The root gets
// the three categories Records, Groups and Charts from it, and the tests below count on that
// number and that order.
const Strings Family = {"0 HEAD",           "0 @P@ RECORD", "1 @Photo@ PICTURE",
                        "1 @Plan@ PLANPIC", "0 @G@ GROUP",  "0 @R@ REPORT",
                        "1 OF P",           "0 DCHART",     "1 BRIEF"};
// Smaller than Family, with a single category, so that after a switch from Family a high node
// number of the old tree lies past the end of the new one.
const Strings Parish = {"0 HEAD", "0 @HOUSE@ GROUP"};

// QIcon has no equality operator, so icons are compared by the pixels they draw at one fixed size.
// Both sides of a comparison must go through here, or the sizes could differ.
QImage ImageOf(const QVariant& Decoration) {
    return Decoration.value<QIcon>().pixmap(QSize(16, 16)).toImage();
}

// A core tree with its model and the model tester over it. Every line list it
// builds from stays, as the session's lists outlive the trees built from them.
struct TModelRig {
    // Path is written the POSIX way; the root's text is the folder's name as the host reads it.
    void Build(const std::string& Path, const Strings& Text) {
        BuildTree(Tree, Testing::HostPath(Path), Lists.emplace_back(Testing::Lines(Text)));
    }
    std::deque<TObjectList> Lists;
    TTree Tree;
    TTreeImages Images;
    TTreeModel Model{Tree, Images};
    QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// Qt Test runs the private slots one by one. Each makes its own rig, changes the core tree and
// then looks at the model, through its answers or through signals caught by a spy, so no state
// passes from one test to the next.
class TTreeModelTests : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheCoreTreeAsItIs();
    void ARebuildIsOneResetAroundTheWholeChange();
    void TheCoresExpansionsReachTheView();
    void ImagesFollowTheCoresExpandedFlags();
    void IndexesOfARebuiltTreeAreAnsweredSafely();
    void ARoleProviderAddsToTheStandardRoles();
};

void TTreeModelTests::ShowsTheCoreTreeAsItIs() {
    TModelRig Rig;
    // Before the first build there is no root, and so no top-level row.
    QCOMPARE(Rig.Model.rowCount(), 0);
    Rig.Build("/d/Family/control.ged", Family);
    // Written out as the core tree is, with the core's expanded flags.
    QCOMPARE(Testing::TreeModelLines(Rig.Model, Rig.Tree,
                                     [&](const QModelIndex& Index) {
                                         // The expanded state comes from the core tree, since the
                                         // model is walked here without a view that could hold
                                         // one.
                                         return Rig.Tree.IsExpanded(TTreeModel::NodeOf(Index));
                                     }),
             Testing::TreeLines(Rig.Tree));
    QCOMPARE(Rig.Model.columnCount(), 1);
    // Paths leave out the root: this one goes from the category Records to the record P, its
    // Pictures and the picture Photo.
    const QModelIndex Photo =
        Rig.Model.IndexOf(Testing::NodeAt(Rig.Tree, "Records/P/Pictures/Photo"));
    QCOMPARE(Photo.data().toString(), QString("Photo"));
    QCOMPARE(Rig.Model.flags(Photo), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // NoNode and the invalid index stand for each other in both directions.
    QCOMPARE(Rig.Model.IndexOf(NoNode), QModelIndex());
    QCOMPARE(TTreeModel::NodeOf(QModelIndex()), NoNode);
    // Bytes that are no UTF-8 are shown one character a byte.
    Rig.Build("/d/Db/control.ged", {"0 HEAD", "0 @Caf\xe9@ GROUP"});
    // Reads from the inside out: the root, its first category, and that category's first node. The
    // byte E9 would open a three-byte sequence in UTF-8, but the name ends there, so it is shown
    // as the Latin-1 character.
    QCOMPARE(Rig.Model.index(0, 0, Rig.Model.index(0, 0, Rig.Model.index(0, 0))).data().toString(),
             QString::fromLatin1("Caf\xe9"));
}

void TTreeModelTests::ARebuildIsOneResetAroundTheWholeChange() {
    TModelRig Rig;
    Rig.Build("/d/Family/control.ged", Family);
    // What the model answers while the reset begins and when it ends.
    Strings Seen;
    // The slot runs inside the signal, so it sees the tree as it is at that moment. It must still
    // find the old tree whole, which fails if the core changes anything before the model announces
    // the reset.
    connect(&Rig.Model, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
        Seen.push_back("about to reset: " + Rig.Model.index(0, 0).data().toString().toStdString() +
                       ", " + std::to_string(Rig.Model.rowCount(Rig.Model.index(0, 0))) +
                       " categories");
    });
    connect(&Rig.Model, &QAbstractItemModel::modelReset, this, [&] {
        Seen.push_back("reset: " + Rig.Model.index(0, 0).data().toString().toStdString() + ", " +
                       std::to_string(Rig.Model.rowCount(Rig.Model.index(0, 0))) + " categories");
    });
    QSignalSpy Inserted(&Rig.Model, &QAbstractItemModel::rowsInserted);
    QSignalSpy Removed(&Rig.Model, &QAbstractItemModel::rowsRemoved);
    Rig.Build("/d/Parish/control.ged", Parish);
    // Clearing is a change of its own and gives a second pair of signals.
    Rig.Tree.Clear();
    // Two changes give four entries, so neither reset is split or doubled. In the last one
    // index(0, 0) is invalid: its text is empty, and its row count is that of the top level, 0.
    QCOMPARE(Seen, (Strings{"about to reset: Family, 3 categories", "reset: Parish, 1 categories",
                            "about to reset: Parish, 1 categories", "reset: , 0 categories"}));
    QCOMPARE(Inserted.count() + Removed.count(), 0);
    QCOMPARE(Rig.Model.rowCount(), 0);
}

void TTreeModelTests::TheCoresExpansionsReachTheView() {
    TModelRig Rig;
    // Must exist before the build, because the expansions are signalled during it.
    QSignalSpy Expanded(&Rig.Model, &TTreeModel::ExpandedChanged);
    Rig.Build("/d/Family/control.ged", Family);
    // After the reset, every node the core has expanded: the root and its categories.
    QStringList Texts;
    for (const QList<QVariant>& Signal : Expanded) {
        QVERIFY(Signal[1].toBool());
        Texts << Signal[0].toModelIndex().data().toString();
    }
    // The record P is missing here because it starts collapsed; the parents come before their
    // children.
    QCOMPARE(Texts, (QStringList{"Family", "Records", "Groups", "Charts"}));
    Expanded.clear();
    const TTreeNode P = Testing::NodeAt(Rig.Tree, "Records/P");
    // Of the three calls two change something: the second Expand finds P expanded already and must
    // stay silent. That leaves P opened and the root closed.
    Rig.Tree.Expand(P);
    Rig.Tree.Expand(P);
    Rig.Tree.SetExpanded(Rig.Tree.Root(), false);
    QCOMPARE(Expanded.count(), 2);
    QCOMPARE(Expanded[0][0].toModelIndex(), Rig.Model.IndexOf(P));
    QVERIFY(Expanded[0][1].toBool());
    QCOMPARE(Expanded[1][0].toModelIndex(), Rig.Model.index(0, 0));
    QVERIFY(!Expanded[1][1].toBool());
}

void TTreeModelTests::ImagesFollowTheCoresExpandedFlags() {
    TModelRig Rig;
    Rig.Build("/d/Family/control.ged", Family);
    const TTreeNode P = Testing::NodeAt(Rig.Tree, "Records/P");
    const QModelIndex Index = Rig.Model.IndexOf(P);
    QCOMPARE(ImageOf(Index.data(Qt::DecorationRole)),
             ImageOf(Rig.Images.Image(TTreeImages::ClosedBook)));
    // Made after the build, so that the count below covers the expansion alone.
    QSignalSpy Changed(&Rig.Model, &QAbstractItemModel::dataChanged);
    Rig.Tree.Expand(P);
    QCOMPARE(ImageOf(Index.data(Qt::DecorationRole)),
             ImageOf(Rig.Images.Image(TTreeImages::OpenBook)));
    // One signal for the one node, with the same index as both corners and the decoration as its
    // sole role, so a view need not fetch the text again.
    QCOMPARE(Changed.count(), 1);
    QCOMPARE(Changed[0][0].toModelIndex(), Index);
    QCOMPARE(Changed[0][1].toModelIndex(), Index);
    QCOMPARE(Changed[0][2].value<QList<int>>(), QList<int>{Qt::DecorationRole});
    const QModelIndex Photo =
        Rig.Model.IndexOf(Testing::NodeAt(Rig.Tree, "Records/P/Pictures/Photo"));
    QCOMPARE(ImageOf(Photo.data(Qt::DecorationRole)), ImageOf(Rig.Images.Image(TTreeImages::Page)));
}

void TTreeModelTests::IndexesOfARebuiltTreeAreAnsweredSafely() {
    TModelRig Rig;
    Rig.Build("/d/Family/control.ged", Family);
    const QModelIndex Deep =
        Rig.Model.IndexOf(Testing::NodeAt(Rig.Tree, "Charts/Descendant Chart/Pictures/BRIEF"));
    QVERIFY(Deep.isValid());
    Rig.Build("/d/Parish/control.ged", Parish);
    // An index kept from before (against the rules, but no reason to stop the program).
    QVERIFY(TTreeModel::NodeOf(Deep) >= Rig.Tree.NodeCount());
    QCOMPARE(Rig.Model.data(Deep), QVariant());
    QCOMPARE(Rig.Model.flags(Deep), Qt::NoItemFlags);
    QCOMPARE(Rig.Model.rowCount(Deep), 0);
    QCOMPARE(Rig.Model.parent(Deep), QModelIndex());
    QCOMPARE(Rig.Model.index(0, 0, Deep), QModelIndex());
    // The top level has one row and one column, so a second row, a second column and a negative
    // row each give the invalid index.
    QCOMPARE(Rig.Model.index(1, 0), QModelIndex());
    QCOMPARE(Rig.Model.index(0, 1), QModelIndex());
    QCOMPARE(Rig.Model.index(-1, 0), QModelIndex());
}

void TTreeModelTests::ARoleProviderAddsToTheStandardRoles() {
    TModelRig Rig;
    Rig.Build("/d/Family/control.ged", Family);
    const TTreeNode Photo = Testing::NodeAt(Rig.Tree, "Records/P/Pictures/Photo");
    std::vector<int> Asked;
    // The provider receives the model's own answer as Standard, and what it returns is what the
    // caller of data() gets. Returning Standard leaves a role as it was.
    Rig.Model.SetRoleProvider([&](TTreeNode Node, int Role, const QVariant& Standard) -> QVariant {
        Asked.push_back(Role);
        if (Node != Photo) {
            return Standard;
        }
        if (Role == Qt::ForegroundRole) {
            return QColor(Qt::red);
        }
        if (Role == Qt::ToolTipRole) {
            return QString("Differs from the destination");
        }
        if (Role == Qt::DisplayRole) {
            return Standard.toString() + " *";
        }
        return Standard;
    });
    const QModelIndex Index = Rig.Model.IndexOf(Photo);
    QCOMPARE(Index.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(Index.data(Qt::ToolTipRole).toString(), QString("Differs from the destination"));
    QCOMPARE(Index.data().toString(), QString("Photo *"));
    QCOMPARE(ImageOf(Index.data(Qt::DecorationRole)), ImageOf(Rig.Images.Image(TTreeImages::Page)));
    QCOMPARE(Index.parent().data().toString(), QString("Pictures"));
    QCOMPARE(Index.parent().data(Qt::ForegroundRole), QVariant());
    // One call of the provider for each data() above, in the same order: four for Photo, then two
    // for its parent. Finding the parent itself asks for no role.
    QCOMPARE(Asked, (std::vector<int>{Qt::ForegroundRole, Qt::ToolTipRole, Qt::DisplayRole,
                                      Qt::DecorationRole, Qt::DisplayRole, Qt::ForegroundRole}));

    QSignalSpy Changed(&Rig.Model, &QAbstractItemModel::dataChanged);
    // Announces Photo to the views; NoNode has no index to announce, so the count stays at 1.
    Rig.Model.NodeChanged(Photo);
    Rig.Model.NodeChanged(NoNode);
    QCOMPARE(Changed.count(), 1);
    QCOMPARE(Changed[0][0].toModelIndex(), Index);
    QCOMPARE(Changed[0][1].toModelIndex(), Index);
}

} // namespace Orvinder

// The icons are drawn through pixmaps, which need a GUI application object; the macro creates it
// before the tests run.
QTEST_MAIN(Orvinder::TTreeModelTests)
#include "TreeModelTests.moc"
