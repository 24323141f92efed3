// The source tree's marks against the destination: statuses, colours, emblems, tooltips, the
// legend.
#include "AppTestSupport.h"
#include "CompareLegend.h"
#include "CompareMarks.h"
#include "MarkedDatabases.h"
#include "TreeForm.h"
#include "platform/Platform.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <map>

namespace Orvinder {

using Testing::ToQ;
using Strings = std::vector<std::string>;

namespace {

const Strings& Master = Testing::MarkedMaster;
const Strings& Parish = Testing::MarkedParish;
const Strings& Chapel = Testing::MarkedChapel;

// The second line of the tooltip of an element that the destination has already.
QString AlreadyIn(const QString& Destination, const QString& Name) {
    return "\n" + Destination + " already has a group or record named " + Name;
}

// The window shown without help, the model tester over its source tree.
struct TMarksRig : Testing::TFormRig {
    // The order matters: the window has to be open before its source tree and model can be found,
    // and the tester is attached before the window is shown and any database is chosen, so that it
    // follows every later change of the model. With the QtTest mode a broken model rule counts as
    // a failure of the running test.
    TMarksRig() {
        Open(false);
        Tester = std::make_unique<QAbstractItemModelTester>(
            Source().model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        Show();
    }

    QTreeView& Source() { return Tree("SourceTree"); }
    TCompareLegend& Legend() { return Find<TCompareLegend>("CompareLegend"); }

    // The source node reached from the root by texts joined with "/".
    QModelIndex At(const QString& Path) { return Testing::IndexAt(*Source().model(), Path); }

    // Every source node with a status, in tree order, as "PATH STATUS: TOOLTIP";
    // every other node is checked to have no mark at all.
    QStringList Marks() {
        // Walks the tree depth first and writes a node's line before those of its children, which
        // is why the expected lists name an owner before its pictures. The texts are read from the
        // model, so collapsed nodes are included.
        QStringList Lines;
        const QAbstractItemModel& Model = *Source().model();
        // A std::function and not auto, since the lambda calls itself through the captured name
        // Walk. QCOMPARE and QVERIFY inside it return from the current call alone: the failure is
        // recorded, but the levels above go on walking.
        const std::function<void(const QModelIndex&, const QString&)> Walk =
            [&](const QModelIndex& Parent, const QString& Path) {
                for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
                    const QModelIndex Index = Model.index(Row, 0, Parent);
                    // A top-level node adds nothing to the path and gets an empty one, so its
                    // children start without a slash: first "Records", then "Records/PERSON", then
                    // "Records/PERSON/Pictures". This is the same form of path that At takes.
                    const QString Here = Parent.isValid() ? Path + (Path.isEmpty() ? "" : "/") +
                                                                Index.data().toString()
                                                          : QString();
                    const QVariant Status = Index.data(TCompareMarks::StatusRole);
                    if (Status.isValid()) {
                        Lines << Here + " " +
                                     ToQ(std::string(
                                         StatusWord(static_cast<TCompareStatus>(Status.toInt())))) +
                                     ": " + Index.data(Qt::ToolTipRole).toString();
                        // A marked node must say the same to a screen reader as to the mouse, and
                        // must have a text colour of its own.
                        QCOMPARE(Index.data(Qt::AccessibleDescriptionRole),
                                 Index.data(Qt::ToolTipRole));
                        QVERIFY(Index.data(Qt::ForegroundRole).isValid());
                    } else {
                        // Compared with an invalid QVariant, so an empty tooltip or a default
                        // brush on an unmarked node would fail as well.
                        QCOMPARE(Index.data(Qt::ToolTipRole), QVariant());
                        QCOMPARE(Index.data(Qt::ForegroundRole), QVariant());
                    }
                    Walk(Index, Here);
                }
            };
        Walk(QModelIndex(), QString());
        return Lines;
    }

    QColor Colour(const QString& Path) {
        // A node without a foreground yields a default brush, whose colour is black, and not an
        // error. Ask only for nodes known to be marked.
        return At(Path).data(Qt::ForegroundRole).value<QBrush>().color();
    }

    void Expand(const QStringList& Paths) {
        for (const QString& Path : Paths) {
            Source().setExpanded(At(Path), true);
        }
    }

    // The geometry of every control of the window but the legend; of a label, which
    // sizes itself to its text, its place.
    std::map<QString, QRect> Controls() {
        std::map<QString, QRect> Geometries;
        // Direct children are enough: what lies deeper is placed relative to its parent. The map
        // is keyed by object name, so a control needs a name of its own to be compared by itself.
        for (const QWidget* Widget : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (Widget != &Legend()) {
                Geometries[Widget->objectName()] = qobject_cast<const QLabel*>(Widget) != nullptr
                                                       ? QRect(Widget->pos(), QSize())
                                                       : Widget->geometry();
            }
        }
        return Geometries;
    }

    // As a member of the derived struct it is destroyed before the base part of the rig.
    std::unique_ptr<QAbstractItemModelTester> Tester;
};

// The image part of a node's row as the view paints it: what lies left of its text.
QImage ImagePart(QTreeView& View, const QModelIndex& Index) {
    // The row must be scrolled into sight before its rectangle is taken, as the grab shows only
    // what the viewport covers. visualRect answers in viewport coordinates, hence the grab from
    // the viewport and not from the tree. It also starts to the right of the indentation, so rows
    // at different depths can be compared.
    View.scrollTo(Index);
    const QRect Row = View.visualRect(Index);
    return View.viewport()->grab(QRect(Row.left(), Row.top(), 20, Row.height())).toImage();
}

// The pixels in which two pictures of the same size differ.
QImage Difference(const QImage& Before, const QImage& After) {
    // One bit per pixel: the mask keeps where the pictures differ and drops how. Two emblems of
    // the same shape in different colours therefore give equal masks. Both pictures must have the
    // same size, because the loops run over the bounds of the first one alone.
    QImage Mask(Before.size(), QImage::Format_Mono);
    // A new QImage has undefined contents; without this the untouched pixels could be set at
    // random and equal shapes would compare as different.
    Mask.fill(0);
    for (int Y = 0; Y < Before.height(); ++Y) {
        for (int X = 0; X < Before.width(); ++X) {
            if (Before.pixel(X, Y) != After.pixel(X, Y)) {
                Mask.setPixel(X, Y, 1);
            }
        }
    }
    return Mask;
}

// The distance is the sum of the three channel differences, and it must stay below 40, which
// leaves room for smoothed edges. Channels off by 10, 10 and 15 add up to 35 and match; off by 20,
// 20 and 0 they reach 40 and do not.
bool HasColourNear(const QImage& Image, const QColor& Colour) {
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X) {
            const QColor Pixel = Image.pixelColor(X, Y);
            if (std::abs(Pixel.red() - Colour.red()) + std::abs(Pixel.green() - Colour.green()) +
                    std::abs(Pixel.blue() - Colour.blue()) <
                40) {
                return true;
            }
        }
    }
    return false;
}

// Starts from the application's palette, so roles not named here keep their usual colours. All
// three groups are set alike because a test window may or may not be the active one, and the
// colours read must not depend on that.
QPalette MakePalette(const QColor& Window, const QColor& WindowText, const QColor& Base,
                     const QColor& Text) {
    QPalette Palette = QApplication::palette();
    for (const QPalette::ColorGroup Group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        Palette.setColor(Group, QPalette::Window, Window);
        Palette.setColor(Group, QPalette::WindowText, WindowText);
        Palette.setColor(Group, QPalette::Base, Base);
        Palette.setColor(Group, QPalette::Text, Text);
    }
    return Palette;
}

} // namespace

// QtTest runs the private slots in the order declared, except that a slot ending in _data supplies
// the rows for the one named before the suffix. Each test builds a rig of its own, so none depends
// on what another has copied or saved.
class TCompareMarksTests : public QObject {
    Q_OBJECT
private slots:
    void NoDestinationNoMarksAndNoLegend();
    void MarksAfterBothDatabasesAreRead();
    void EmblemsTellTheStatusesApartByShape();
    void ColoursReadInALightAndADarkPalette_data();
    void ColoursReadInALightAndADarkPalette();
    void TheLegendFitsItsRoomAndMovesNothing();
    void ACopiedNodeBecomesSameAfterTheCopyAndTheSave();
    void ACopyThatChangesNoMarkInSightDrawsNoRowAgain();
    void MarksFollowUndoAndRedo();
    void MarksFollowAnotherDestinationAndAnotherSource();
};

void TCompareMarksTests::NoDestinationNoMarksAndNoLegend() {
    TMarksRig Rig;
    QVERIFY(!Rig.Legend().isVisible());
    Rig.ChooseSource(Rig.Database("Master", Master));
    // Shows that the source tree is really filled; an empty tree would pass the next check without
    // proving anything.
    QVERIFY(Rig.At("Records/PERSON/Pictures/Card").isValid());
    QCOMPARE(Rig.Marks(), QStringList());
    QVERIFY(!Rig.Legend().isVisible());
    // A destination refused as the source itself: still none.
    Rig.ChooseDestination(Rig.Database("Master", Master));
    // The whole list is compared, so the refusal must be the only message so far.
    QCOMPARE(Rig.Dialogs.Texts(), Strings{"Destination may not be same as Source"});
    QCOMPARE(Rig.Marks(), QStringList());
    QVERIFY(!Rig.Legend().isVisible());
    // A destination only, and no source.
    TMarksRig Other;
    Other.ChooseDestination(Other.Database("Parish", Parish));
    QCOMPARE(Other.Marks(), QStringList());
    QVERIFY(!Other.Legend().isVisible());
}

void TCompareMarksTests::MarksAfterBothDatabasesAreRead() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    QCOMPARE(Rig.Marks(),
             (QStringList{
                 "Groups/ADDRESS differs: Differs from Parish" + AlreadyIn("Parish", "ADDRESS"),
                 "Groups/ADDRESS/Pictures/Label differs: Differs from Parish",
                 "Groups/COORDS same: Same as in Parish" + AlreadyIn("Parish", "COORDS"),
                 "Records/PERSON differs: Differs from Parish" + AlreadyIn("Parish", "PERSON"),
                 "Records/PERSON/Pictures/Photo same: Same as in Parish",
                 "Records/PERSON/Pictures/Card new: Not in Parish",
                 "Records/PLACE new: Not in Parish",
                 "Records/PLACE/Pictures/Map no-owner: Parish has no PLACE",
                 "Charts/Ancestor Chart/Pictures/BRIEF no-script: Ancestor Chart of Parish has no "
                 "such script to replace",
             }));
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Legend().accessibleName(),
             QString("Marks: new, differs, same, no owner, no script"));
    // New, differs and no-script in colours of their own, same and no-owner greyed
    // alike.
    const QColor New = Rig.Colour("Records/PLACE");
    const QColor Differs = Rig.Colour("Groups/ADDRESS");
    const QColor Grey = Rig.Colour("Groups/COORDS");
    const QColor NoScript = Rig.Colour("Charts/Ancestor Chart/Pictures/BRIEF");
    QCOMPARE(Rig.Colour("Records/PERSON/Pictures/Card"), New);
    QCOMPARE(Rig.Colour("Records/PERSON"), Differs);
    QCOMPARE(Rig.Colour("Records/PLACE/Pictures/Map"), Grey);
    const QColor Text = Rig.Source().palette().color(QPalette::Text);
    for (const QColor& Colour : {New, Differs, Grey, NoScript}) {
        QVERIFY(Colour != Text);
    }
    QVERIFY(New != Differs && New != Grey && Differs != Grey);
    QVERIFY(NoScript != New && NoScript != Differs && NoScript != Grey);
    // The marks are the view's: the core tree's texts are untouched.
    QCOMPARE(Rig.At("Records/PLACE").data().toString(), QString("PLACE"));
    QCOMPARE(Rig.Errors.Texts, Strings{});
}

void TCompareMarksTests::EmblemsTellTheStatusesApartByShape() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.Expand({"Groups/ADDRESS", "Groups/ADDRESS/Pictures", "Records/PERSON",
                "Records/PERSON/Pictures", "Records/PLACE", "Records/PLACE/Pictures",
                "Charts/Ancestor Chart", "Charts/Ancestor Chart/Pictures"});
    // Five pages: differs, same, new, no-owner, and a chart script with no-script.
    const QStringList Pages = {"Groups/ADDRESS/Pictures/Label", "Records/PERSON/Pictures/Photo",
                               "Records/PERSON/Pictures/Card", "Records/PLACE/Pictures/Map",
                               "Charts/Ancestor Chart/Pictures/BRIEF"};
    std::vector<QImage> Plain;
    for (const QString& Page : Pages) {
        Plain.push_back(ImagePart(Rig.Source(), Rig.At(Page)));
        QCOMPARE(Plain.back(), Plain.front());
    }
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    std::vector<QImage> Emblems;
    for (qsizetype Index = 0; Index < Pages.size(); ++Index) {
        const QImage& Before = Plain[static_cast<std::size_t>(Index)];
        const QImage Marked = ImagePart(Rig.Source(), Rig.At(Pages[Index]));
        Emblems.push_back(Difference(Before, Marked));
        QVERIFY2(Emblems.back() != Difference(Before, Before),
                 qPrintable(Pages[Index] + " shows no emblem"));
    }
    // Where the emblems lie, not only their colours, differs from status to status;
    // same and no-owner share their grey.
    for (std::size_t First = 0; First < Emblems.size(); ++First) {
        for (std::size_t Second = First + 1; Second < Emblems.size(); ++Second) {
            QVERIFY2(Emblems[First] != Emblems[Second],
                     qPrintable(Pages[static_cast<qsizetype>(First)] + " and " +
                                Pages[static_cast<qsizetype>(Second)]));
        }
    }
}

void TCompareMarksTests::ColoursReadInALightAndADarkPalette_data() {
    // The column name must match the one given to QFETCH in the test, which finds the value by
    // that name. Every row there runs as a test of its own with a fresh rig.
    QTest::addColumn<QPalette>("Palette");
    QTest::newRow("light") << MakePalette(QColor(0xef, 0xef, 0xef), Qt::black, Qt::white,
                                          Qt::black);
    QTest::newRow("dark") << MakePalette(QColor(0x35, 0x35, 0x35), Qt::white,
                                         QColor(0x23, 0x23, 0x23), QColor(0xe0, 0xe0, 0xe0));
    QTest::newRow("tinted light") << MakePalette(QColor(0xf6, 0xf1, 0xe4), QColor(0x20, 0x20, 0x30),
                                                 QColor(0xff, 0xfb, 0xee),
                                                 QColor(0x30, 0x30, 0x30));
    QTest::newRow("dark blue") << MakePalette(QColor(0x1b, 0x2b, 0x44), QColor(0xdd, 0xe6, 0xf0),
                                              QColor(0x10, 0x1c, 0x30), QColor(0xf0, 0xf0, 0xf0));
}

void TCompareMarksTests::ColoursReadInALightAndADarkPalette() {
    QFETCH(QPalette, Palette);
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    // As when the desktop changes its colours: every control takes the new palette.
    Rig.Window->setPalette(Palette);
    const QColor Base = Rig.Source().palette().color(QPalette::Base);
    const QColor Text = Rig.Source().palette().color(QPalette::Text);
    QCOMPARE(Base, Palette.color(QPalette::Base));
    const QColor New = Rig.Colour("Records/PLACE");
    const QColor Differs = Rig.Colour("Groups/ADDRESS");
    const QColor Grey = Rig.Colour("Groups/COORDS");
    const QColor NoScript = Rig.Colour("Charts/Ancestor Chart/Pictures/BRIEF");
    for (const QColor& Colour : {New, Differs, Grey, NoScript}) {
        QVERIFY2(ContrastRatio(Colour, Base) >= 4.5,
                 qPrintable(Colour.name() + " on " + Base.name() + ": " +
                            QString::number(ContrastRatio(Colour, Base))));
        QVERIFY(Colour != Text);
    }
    QVERIFY(New != Differs);
    QVERIFY(NoScript != New && NoScript != Differs && NoScript != Grey);
    // Greyed: less contrast than the text has.
    QVERIFY(ContrastRatio(Grey, Base) < ContrastRatio(Text, Base));

    // The legend on the window's own background.
    const TCompareLegend& Legend = Rig.Legend();
    const QColor Background = Legend.palette().color(QPalette::Window);
    QCOMPARE(Legend.Style().Background(), Background);
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        QVERIFY(ContrastRatio(Legend.Style().Colour(Status), Background) >= 4.5);
    }
    const QImage Drawn = Rig.Legend().grab().toImage();
    QVERIFY(HasColourNear(Drawn, Legend.Style().Colour(TCompareStatus::New)));
    QVERIFY(HasColourNear(Drawn, Legend.Style().Colour(TCompareStatus::Differs)));
    QVERIFY(HasColourNear(Drawn, Legend.Style().Colour(TCompareStatus::Same)));
    QVERIFY(HasColourNear(Drawn, Legend.Style().Colour(TCompareStatus::NoScript)));
}

void TCompareMarksTests::TheLegendFitsItsRoomAndMovesNothing() {
    TMarksRig Rig;
    const std::map<QString, QRect> AtStart = Rig.Controls();
    for (const char* Name : {"SourceTree", "DestTree", "SaveBut", "UndoBut", "RedoBut", "ReviewBut",
                             "HelpBut", "QuitBut", "TblStats"}) {
        // A control missing from both maps would go unnoticed when they are compared, so the
        // important ones are first shown to be there.
        QVERIFY2(AtStart.count(Name) == 1, Name);
    }
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Controls(), AtStart);
    // Left 24, its top in the free room under the row of buttons there, one line no
    // wider than the source tree.
    const QRect Room = Rig.Legend().geometry();
    QCOMPARE(Room.left(), 24);
    QVERIFY2(Room.top() >= 392 && Room.top() <= 416, qPrintable(QString::number(Room.top())));
    QVERIFY(Room.width() <= 209);
    // The widget's rectangle alone would not reveal text cut off at its edge, so the width the
    // content needs is compared as well.
    QVERIFY2(Rig.Legend().ContentWidth() <= Room.width(),
             qPrintable(QString::number(Rig.Legend().ContentWidth())));
    QVERIFY(Room.height() >= Rig.Legend().fontMetrics().height());
    // bottom() is the last row of pixels inside the rectangle, that is top plus height minus one,
    // so it must be strictly less than the window's height.
    QVERIFY(Room.bottom() < Rig.Window->height());
    QCOMPARE(Rig.Legend().focusPolicy(), Qt::NoFocus);
    for (const auto& [Name, Geometry] : AtStart) {
        QVERIFY2(!Geometry.intersects(Room), qPrintable(Name));
    }
    // A larger font is set narrower, never wider than the room.
    QFont Larger = Rig.Legend().font();
    Larger.setPointSize(9);
    Rig.Legend().setFont(Larger);
    QVERIFY(Rig.Legend().ContentWidth() <= Room.width());
    // The new font may change how the text is set but not the widget's rectangle.
    QCOMPARE(Rig.Legend().geometry(), Room);
}

void TCompareMarksTests::ACopiedNodeBecomesSameAfterTheCopyAndTheSave() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.Expand({"Records/PERSON", "Records/PERSON/Pictures"});
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    const std::map<QString, QRect> Before = Rig.Controls();
    const QModelIndex Card = Rig.At("Records/PERSON/Pictures/Card");
    QCOMPARE(Card.data(Qt::ToolTipRole).toString(), QString("Not in Parish"));
    const QImage NewLook = ImagePart(Rig.Source(), Card);

    Rig.Source().setCurrentIndex(Card);
    // Set up after the node is selected and right before the click, so that it records only what
    // the copy itself causes.
    QSignalSpy Changed(Rig.Source().model(), &QAbstractItemModel::dataChanged);
    Rig.Click("CopyButton");
    QVERIFY(Rig.Window->Session().Modified());
    // Parish had no Card, so nothing is replaced and no question is asked. The next test copies
    // twice and does get one.
    QCOMPARE(Rig.Dialogs.Texts(), Strings{});
    // The source tree was not rebuilt, and its view was told of the open nodes.
    QVERIFY(Card.isValid());
    // The arguments of dataChanged are the first index, the last index and the roles. The range
    // may take in neighbours of Card, but it must lie under the same parent and name the status
    // role; a signal with an empty role list would not do.
    const bool Told = std::any_of(Changed.begin(), Changed.end(), [&](const QList<QVariant>& Args) {
        const QModelIndex First = Args[0].toModelIndex();
        const QModelIndex Last = Args[1].toModelIndex();
        return First.parent() == Card.parent() && First.row() <= Card.row() &&
               Last.row() >= Card.row() &&
               Args[2].value<QList<int>>().contains(TCompareMarks::StatusRole);
    });
    QVERIFY(Told);
    QCOMPARE(Card.data(Qt::ToolTipRole).toString(), QString("Same as in Parish"));
    QCOMPARE(Card.data(TCompareMarks::StatusRole).toInt(), static_cast<int>(TCompareStatus::Same));
    QCOMPARE(Rig.Colour("Records/PERSON/Pictures/Card"), Rig.Colour("Groups/COORDS"));
    QVERIFY(ImagePart(Rig.Source(), Card) != NewLook);
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Controls(), Before);

    // Saving changes nothing of what is shown.
    const QStringList AfterCopy = Rig.Marks();
    // The marks go by the destination as it stands in the session, so writing it to disk must
    // leave every line as it was. PERSON still differs after the copy, since its FIELD is text
    // here and date in Parish.
    Rig.Click("SaveBut");
    QVERIFY(!Rig.Window->Session().Modified());
    QCOMPARE(Rig.Marks(), AfterCopy);
    QVERIFY(AfterCopy.contains("Records/PERSON/Pictures/Card same: Same as in Parish"));
    QCOMPARE(Rig.Errors.Texts, Strings{});
}

void TCompareMarksTests::ACopyThatChangesNoMarkInSightDrawsNoRowAgain() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.Expand({"Records/PERSON", "Records/PERSON/Pictures"});
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    const QModelIndex Card = Rig.At("Records/PERSON/Pictures/Card");
    Rig.Source().setCurrentIndex(Card);
    Rig.Click("CopyButton");
    const QStringList Copied = Rig.Marks();
    QVERIFY(Copied.contains("Records/PERSON/Pictures/Card same: Same as in Parish"));

    // The same picture again: it replaces the one copied, and every mark stays.
    Rig.Source().setCurrentIndex(Rig.At("Records/PERSON"));
    // Making the current node current again would signal no change. Going by way of PERSON makes
    // this a new selection of Card.
    Rig.Source().setCurrentIndex(Card);
    // The reply has to be ready before the click, because the copy asks its question while the
    // click is being handled.
    Rig.Dialogs.Answer({TAnswer::Ok});
    Rig.Dialogs.Forget();
    QSignalSpy Changed(Rig.Source().model(), &QAbstractItemModel::dataChanged);
    Rig.Click("CopyButton");
    QCOMPARE(Rig.Dialogs.Texts(), Strings{"PERSON PICTURE Card already exists: replace it?"});
    QVERIFY(Rig.Window->Session().CanUndo());
    // Other changes to the model may be reported; only a signal that names the status role would
    // mean that marks were announced again without need.
    const bool MarksTold =
        std::any_of(Changed.begin(), Changed.end(), [](const QList<QVariant>& Args) {
            return Args[2].value<QList<int>>().contains(TCompareMarks::StatusRole);
        });
    QVERIFY(!MarksTold);
    QCOMPARE(Rig.Marks(), Copied);

    // Undone, the picture is new again in Parish: its row is told, and drawn anew.
    QSignalSpy Undone(Rig.Source().model(), &QAbstractItemModel::dataChanged);
    Rig.Click("UndoBut");
    QCOMPARE(Rig.Marks(), Copied);
    // Two copies take two undos. The first takes back the replacement, by which Card is still the
    // same as in Parish; the second takes back the first copy, and Card is new again.
    Rig.Click("UndoBut");
    QVERIFY(Rig.Marks().contains("Records/PERSON/Pictures/Card new: Not in Parish"));
    // Stricter than a range that merely contains Card: the range must start at it. The picture
    // before it, Photo, keeps its status and gives no reason to start earlier.
    const bool CardTold =
        std::any_of(Undone.begin(), Undone.end(),
                    [&](const QList<QVariant>& Args) { return Args[0].toModelIndex() == Card; });
    QVERIFY(CardTold);
    QCOMPARE(Rig.Errors.Texts, Strings{});
}

void TCompareMarksTests::MarksFollowUndoAndRedo() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.Expand({"Records/PERSON", "Records/PERSON/Pictures"});
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    const QStringList Read = Rig.Marks();
    const QModelIndex Card = Rig.At("Records/PERSON/Pictures/Card");
    Rig.Source().setCurrentIndex(Card);
    Rig.Click("CopyButton");
    const QStringList Copied = Rig.Marks();
    QVERIFY(Copied.contains("Records/PERSON/Pictures/Card same: Same as in Parish"));
    // Each is one handler after which the view is told of the open nodes.
    for (const auto& [Button, Expected] :
         {std::pair{"UndoBut", Read}, std::pair{"RedoBut", Copied}, std::pair{"UndoBut", Read}}) {
        // Made anew in each round; a spy shared by all three would let the signals of the first
        // hide silence in the later ones.
        QSignalSpy Changed(Rig.Source().model(), &QAbstractItemModel::dataChanged);
        Rig.Click(Button);
        QCOMPARE(Rig.Marks(), Expected);
        QVERIFY2(!Changed.isEmpty(), Button);
    }
    QCOMPARE(Card.data(Qt::ToolTipRole).toString(), QString("Not in Parish"));
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Errors.Texts, Strings{});
}

void TCompareMarksTests::MarksFollowAnotherDestinationAndAnotherSource() {
    TMarksRig Rig;
    Rig.ChooseSource(Rig.Database("Master", Master));
    Rig.Expand({"Records/PLACE", "Records/PLACE/Pictures"});
    Rig.ChooseDestination(Rig.Database("Parish", Parish));
    QCOMPARE(Rig.At("Records/PLACE/Pictures/Map").data(Qt::ToolTipRole).toString(),
             QString("Parish has no PLACE"));
    const std::map<QString, QRect> Before = Rig.Controls();

    Rig.ChooseDestination(Rig.Database("Chapel", Chapel));
    QCOMPARE(Rig.Marks(),
             (QStringList{
                 "Groups/ADDRESS new: Not in Chapel",
                 "Groups/ADDRESS/Pictures/Label no-owner: Chapel has no ADDRESS",
                 "Groups/COORDS new: Not in Chapel",
                 "Records/PERSON new: Not in Chapel",
                 "Records/PERSON/Pictures/Photo no-owner: Chapel has no PERSON",
                 "Records/PERSON/Pictures/Card no-owner: Chapel has no PERSON",
                 "Records/PLACE differs: Differs from Chapel" + AlreadyIn("Chapel", "PLACE"),
                 "Records/PLACE/Pictures/Map differs: Differs from Chapel",
                 "Charts/Ancestor Chart/Pictures/BRIEF no-owner: Chapel has no "
                 "Ancestor Chart",
             }));
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Controls(), Before);

    // A destination that cannot be read leaves none: no marks, no legend.
    Rig.ChooseDestination(PathString(Rig.Folder.Path() / "Missing/control.ged"));
    QCOMPARE(Rig.Errors.Texts.size(), std::size_t(1));
    QCOMPARE(Rig.Marks(), QStringList());
    QVERIFY(!Rig.Legend().isVisible());

    // Another source against the destination chosen again.
    Rig.ChooseDestination(Rig.Database("Chapel", Chapel));
    Rig.ChooseSource(Rig.Database("Parish", Parish));
    QCOMPARE(Rig.Marks(), (QStringList{
                              "Groups/ADDRESS new: Not in Chapel",
                              "Groups/ADDRESS/Pictures/Label no-owner: Chapel has no ADDRESS",
                              "Groups/COORDS new: Not in Chapel",
                              "Records/PERSON new: Not in Chapel",
                              "Records/PERSON/Pictures/Photo no-owner: Chapel has no PERSON",
                          }));
    QVERIFY(Rig.Legend().isVisible());
    QCOMPARE(Rig.Controls(), Before);
}

} // namespace Orvinder

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(Orvinder::TCompareMarksTests)
#include "CompareMarksTests.moc"
