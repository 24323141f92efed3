// The database chooser on a temporary folder tree with volumes of the test's making.
#include "AppTestSupport.h"
#include "ChooseDB.h"
#include "HelpSystem.h"
#include "Settings.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>

namespace Orvinder {

using Testing::FromQ;
using Testing::ReadWholeFile;
using Testing::ToQ;

namespace {

// Drives the database chooser through its real widgets, on a folder tree and a volume list that
// belong to the test alone. Each test builds a fresh tree, stores start folders in its settings
// where it needs them, and only then makes the chooser, which reads them while it is constructed.
// Clicks and keys are sent from inside the modal loop, and the results are checked after it ends:
// the folder shown, the file chosen, the errors recorded and the start folder stored for the role.
class TFakeVolumes final : public TVolumes {
public:
    std::vector<QString> Roots() const override { return List; }
    std::vector<QString> List;
};

// A folder tree below a temporary folder T:
//   home/                       the user's home folder on POSIX systems (HOME points
//                               here); Windows takes its account's profile folder
//   data/Quorvale/{Heritage,Parish}/control.ged, data/Quorvale/Empty/
//   vol/                        a volume root, with vol/Family/control.ged and vol/Other/
//   rootdb/                     a volume root that is itself a database
//   odd/control.ged/            a folder named like a definition file
struct TFolderTree {
    TFolderTree() {
        for (const char* Database :
             {"data/Quorvale/Heritage", "data/Quorvale/Parish", "vol/Family", "rootdb"}) {
            Folder.WriteFile(std::string(Database) + "/control.ged", "0 HEAD\r\n");
        }
        for (const char* Plain : {"home", "data/Quorvale/Empty", "vol/Other", "odd/control.ged"}) {
            std::filesystem::create_directories(Folder.Path() / Plain);
        }
        qputenv("HOME", At("home").toLocal8Bit());
        Volumes.List = {SystemRoot, At("rootdb"), At("vol")};
    }

    // A path below T as the chooser writes it, with the system's separators.
    QString At(const QString& Relative) const {
        return QDir::toNativeSeparators(Root + "/" + Relative);
    }
    // Where a chooser with nothing stored and no default folder opens.
    QString Home() const {
#ifdef Q_OS_WIN
        return NormalFolder(QDir::homePath());
#else
        return At("home");
#endif
    }

    Testing::TTempFolder Folder;
    QString Root = ToQ(Folder.Path().string());
    // The root of the volume that holds T: "/", or a drive such as "C:\".
    QString SystemRoot = QDir::toNativeSeparators(QDir::rootPath());
    TFakeVolumes Volumes;
    Testing::TRecordedErrors Errors;
    TSettings Settings{FromQ(At("Orvinder.INI")), Errors};
};

QListWidget& Outline(TChooseDB& Chooser) {
    return *Chooser.findChild<QListWidget*>("FolderOutline");
}

QComboBox& Drives(TChooseDB& Chooser) {
    return *Chooser.findChild<QComboBox*>("DriveCombo");
}

// The texts come in row order, so comparing them checks the sorting as well as the content.
QStringList Entries(TChooseDB& Chooser) {
    QStringList Texts;
    for (int Row = 0; Row < Outline(Chooser).count(); ++Row) {
        Texts << Outline(Chooser).item(Row)->text();
    }
    return Texts;
}

// The entries from the file system's root down to Folder, as the list shows them.
QStringList ChainTo(const QString& Folder) {
    const QString Root = QDir::toNativeSeparators(QDir::rootPath());
    return QStringList{Root} + Folder.mid(Root.size()).split(QDir::separator(), Qt::SkipEmptyParts);
}

// Takes the last match, because the list shows the chain of parent folders first and the
// subfolders after it. If a parent folder has the same name as a subfolder, the subfolder is
// meant. Gives -1 when there is no such entry.
int RowOf(TChooseDB& Chooser, const QString& Text) {
    const QList<QListWidgetItem*> Found = Outline(Chooser).findItems(Text, Qt::MatchExactly);
    return Found.isEmpty() ? -1 : Outline(Chooser).row(Found.last());
}

// Scrolls first, because the entry's rectangle is in viewport coordinates and a click outside the
// visible part would miss it. A missing entry fails the test, but QVERIFY2 leaves only this
// helper, so the caller's next step still runs.
void DoubleClickEntry(TChooseDB& Chooser, const QString& Text) {
    const int Row = RowOf(Chooser, Text);
    QVERIFY2(Row >= 0, qPrintable("no entry " + Text));
    QListWidgetItem* Entry = Outline(Chooser).item(Row);
    Outline(Chooser).scrollToItem(Entry);
    const QPoint Centre = Outline(Chooser).visualItemRect(Entry).center();
    // The press and release that come before the window system's double-click event.
    QTest::mouseClick(Outline(Chooser).viewport(), Qt::LeftButton, {}, Centre);
    QTest::mouseDClick(Outline(Chooser).viewport(), Qt::LeftButton, {}, Centre);
}

// Shows the chooser modally and runs Action inside it; a chooser still open
// afterwards is cancelled and StayedOpen set.
bool RunChooser(TChooseDB& Chooser, const std::function<void(TChooseDB&)>& Action,
                bool& StayedOpen) {
    StayedOpen = false;
    // Set up before ShowModal, which does not return until the chooser is closed. The references
    // captured here stay valid because this function is still waiting in ShowModal when the action
    // runs.
    Testing::WhenModalOpens([&](QWidget& Modal) {
        QCOMPARE(&Modal, static_cast<QWidget*>(&Chooser));
        Action(Chooser);
        // Without this reject, an action that leaves the chooser open would block the test for
        // good. StayedOpen lets the caller tell this forced cancel from one that the action made
        // itself, as both make ShowModal return false.
        if (Chooser.isVisible()) {
            StayedOpen = true;
            Chooser.reject();
        }
    });
    return Chooser.ShowModal();
}

// Opens Target entry by entry, as a user would: up through the entries above the
// folder shown to the nearest one that holds Target, then down through its folders.
void OpenEntriesTo(TChooseDB& Chooser, const QString& Target) {
    const auto Holds = [&](const QString& Folder) {
        return Target == Folder || Target.startsWith(JoinPath(Folder, QString()));
    };
    while (!Holds(Chooser.Directory())) {
        const QString Shown = Chooser.Directory();
        const QString Parent = NormalFolder(JoinPath(Shown, QStringLiteral("..")));
        QVERIFY2(Parent != Shown, qPrintable("no folder above " + Shown + " holds " + Target));
        const QString Name = QFileInfo(Parent).fileName();
        DoubleClickEntry(Chooser, Name.isEmpty() ? Parent : Name);
    }
    const QString Below = Target.mid(JoinPath(Chooser.Directory(), QString()).size());
    for (const QString& Name : Below.split(QDir::separator(), Qt::SkipEmptyParts)) {
        DoubleClickEntry(Chooser, Name);
    }
}

std::string StoredStart(const TFolderTree& Tree, const char* Role) {
    return Tree.Settings.ReadString("StartFolder", Role, "<none>");
}

} // namespace

class TChooseDBTests : public QObject {
    Q_OBJECT
private slots:
    void Layout();
    void CentredOverItsOwner();
    void EachRoleOpensAtItsStartFolder();
    void NothingStoredOpensAtTheDefaultFolder_data();
    void NothingStoredOpensAtTheDefaultFolder();
    void StoredFolderThatIsGoneIsReported();
    void DatabaseFolderClosesWithOkAtOnce_data();
    void DatabaseFolderClosesWithOkAtOnce();
    void DatabaseBelowAVolumeRootStoresTheRoot();
    void StartFolderThatCannotBeStoredStopsNoChoice();
    void DatabaseAtAVolumeRoot();
    void StartFolderThatIsADatabaseStillOpens();
    void FolderNamedLikeTheDefinitionFileIsNoDatabase();
    void VolumeChangeShowsTheVolumeRoot();
    void FolderThatVanishedIsReportedAndTheListStays();
    void CancelGivesNoFileAndWritesNothing_data();
    void CancelGivesNoFileAndWritesNothing();
    void TheDriveBoxListsTheMachinesDrives();
};

void TChooseDBTests::Layout() {
    TFolderTree Tree;
    TChooseDB Chooser(nullptr, "destination", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Chooser.windowTitle(), QString("Choose Database : destination"));
    QCOMPARE(Chooser.size(), QSize(342, 292));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(Chooser.minimumSize(), Chooser.maximumSize());
    QCOMPARE(Chooser.property(HelpContextProperty), QVariant(90));
    QCOMPARE(Chooser.font().pointSize(), 8);
    QVERIFY(!(Chooser.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(Chooser.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Chooser.windowFlags() & Qt::WindowCloseButtonHint);

    struct TComponent {
        const char* Name;
        const char* Class;
        QRect Geometry;
        QString Caption;
    };
    // The order of the rows counts: their names are also the expected tab order further down.
    const TComponent Components[] = {
        {"FolderOutline", "QListWidget", {8, 48, 225, 225}, ""},
        {"DriveCombo", "QComboBox", {168, 24, 57, 19}, ""},
        {"CancelBut", "QPushButton", {256, 112, 75, 25}, "Cancel"},
    };
    QStringList Names;
    for (const TComponent& Component : Components) {
        Names << Component.Name;
        auto* Widget = Chooser.findChild<QWidget*>(Component.Name);
        QVERIFY2(Widget != nullptr, Component.Name);
        QCOMPARE(Widget->metaObject()->className(), Component.Class);
        QCOMPARE(Widget->geometry(), Component.Geometry);
        if (auto* Button = qobject_cast<QPushButton*>(Widget)) {
            QCOMPARE(Button->text(), Component.Caption);
        }
    }
    QCOMPARE(Testing::TabOrder(Chooser, Names), Names);
    QCOMPARE(Chooser.findChildren<QPushButton*>().size(), 1);
    QCOMPARE(Outline(Chooser).visualItemRect(Outline(Chooser).item(0)).height(), 16);
}

// The position is worked out from the owner's frame, title bar included. With a frame of 540 by
// 480, the dialog of 342 by 292 would lie 99 pixels to the right of the frame's corner and 94
// below it.
void TChooseDBTests::CentredOverItsOwner() {
    TFolderTree Tree;
    QWidget Owner;
    Owner.setGeometry(100, 50, 540, 480);
    Owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Owner));
    const QRect Outer = Owner.frameGeometry();
    TChooseDB Chooser(&Owner, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Chooser.pos(),
             QPoint(Outer.x() + (Outer.width() - 342) / 2, Outer.y() + (Outer.height() - 292) / 2));
}

void TChooseDBTests::EachRoleOpensAtItsStartFolder() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("data/Quorvale/")));
    Tree.Settings.WriteString("StartFolder", "destination", FromQ(Tree.At("vol/")));

    TChooseDB Source(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Source.Directory(), Tree.At("data/Quorvale"));
    const QStringList Expected =
        ChainTo(Tree.At("data/Quorvale")) + QStringList{"Empty", "Heritage", "Parish"};
    QCOMPARE(Entries(Source), Expected);
    QCOMPARE(Outline(Source).currentItem()->text(), QString("Quorvale"));
    QCOMPARE(Drives(Source).currentText(), Tree.SystemRoot);

    TChooseDB Destination(nullptr, "destination", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Destination.Directory(), Tree.At("vol"));
    QCOMPARE(Entries(Destination), (QStringList{Tree.At("vol"), "Family", "Other"}));
    QCOMPARE(Drives(Destination).currentText(), Tree.At("vol"));
    QVERIFY(Tree.Errors.Texts.empty());
}

void TChooseDBTests::NothingStoredOpensAtTheDefaultFolder_data() {
    QTest::addColumn<bool>("DefaultExists");
    QTest::addColumn<bool>("StoredEmpty");
    QTest::newRow("no default folder") << false << false;
    QTest::newRow("default folder") << true << false;
    QTest::newRow("an empty stored folder counts as none") << true << true;
}

void TChooseDBTests::NothingStoredOpensAtTheDefaultFolder() {
    QFETCH(bool, DefaultExists);
    QFETCH(bool, StoredEmpty);
    TFolderTree Tree;
    // In the home folder that the test gives, or on Windows "C:\Quorvale", which a
    // test prefix of Wine does not have.
    const QString Default = DefaultStartFolder();
    if (QFileInfo::exists(Default)) {
        QSKIP("the default start folder is there already on this machine");
    }
    const auto RemoveDefault = qScopeGuard([&] { QDir(Default).removeRecursively(); });
    if (DefaultExists) {
        QDir(Default).mkpath("Mine");
    }
    if (StoredEmpty) {
        Tree.Settings.WriteString("StartFolder", "source", "");
    }
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Chooser.Directory(), DefaultExists ? Default : Tree.Home());
    QVERIFY(Tree.Errors.Texts.empty());
    QCOMPARE(StoredStart(Tree, "source"), std::string(StoredEmpty ? "" : "<none>"));
}

void TChooseDBTests::StoredFolderThatIsGoneIsReported() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("gone/")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Tree.Errors.Texts,
             std::vector<std::string>{"Cannot open file " + FromQ(Tree.At("gone")) +
                                      ": No such file or directory"});
    QCOMPARE(Chooser.Directory(), Tree.Home());
    QCOMPARE(Outline(Chooser).currentItem()->text(), QFileInfo(Tree.Home()).fileName());
}

void TChooseDBTests::DatabaseFolderClosesWithOkAtOnce_data() {
    QTest::addColumn<bool>("WithEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TChooseDBTests::DatabaseFolderClosesWithOkAtOnce() {
    QFETCH(bool, WithEnter);
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("data/Quorvale/")));
    // A value for the other role, there to show that a choice changes only the start folder of its
    // own role. The path need not exist, because no destination chooser is made here.
    Tree.Settings.WriteString("StartFolder", "destination", "/elsewhere/");
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    bool StayedOpen = false;
    const bool Ok = RunChooser(
        Chooser,
        [&](TChooseDB& Shown) {
            if (WithEnter) {
                // Return acts on the current entry, so the row has to be made current before the
                // key is sent.
                Outline(Shown).setCurrentRow(RowOf(Shown, "Parish"));
                QTest::keyClick(&Outline(Shown), Qt::Key_Return);
            } else {
                DoubleClickEntry(Shown, "Parish");
            }
        },
        StayedOpen);
    QVERIFY(Ok);
    QVERIFY(!StayedOpen);
    QCOMPARE(Chooser.FileName(), FromQ(Tree.At("data/Quorvale/Parish/control.ged")));
    // What is stored is the folder that holds the database, not the database's own folder:
    // choosing data/Quorvale/Parish keeps data/Quorvale/, so the next chooser shows Parish beside
    // its neighbours.
    QCOMPARE(StoredStart(Tree, "source"), FromQ(Tree.At("data/Quorvale/")));
    QCOMPARE(StoredStart(Tree, "destination"), std::string("/elsewhere/"));
    QVERIFY(Tree.Errors.Texts.empty());
}

// Goes up and down again: from vol/Other the entry of the volume root leads to vol, and Family
// below it is a database. Its parent is the root, so vol/ is stored.
void TChooseDBTests::DatabaseBelowAVolumeRootStoresTheRoot() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "destination", FromQ(Tree.At("vol/Other/")));
    {
        TChooseDB Chooser(nullptr, "destination", Tree.Settings, Tree.Errors, Tree.Volumes);
        bool StayedOpen = false;
        QVERIFY(RunChooser(
            Chooser,
            [&](TChooseDB& Shown) {
                DoubleClickEntry(Shown, Tree.At("vol"));
                DoubleClickEntry(Shown, "Family");
            },
            StayedOpen));
        QCOMPARE(Chooser.FileName(), FromQ(Tree.At("vol/Family/control.ged")));
    }
    QCOMPARE(StoredStart(Tree, "destination"), FromQ(Tree.At("vol/")));
    TChooseDB Next(nullptr, "destination", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Next.Directory(), Tree.At("vol"));
    QCOMPARE(Entries(Next), (QStringList{Tree.At("vol"), "Family", "Other"}));
    QVERIFY(Tree.Errors.Texts.empty());
}

void TChooseDBTests::StartFolderThatCannotBeStoredStopsNoChoice() {
    TFolderTree Tree;
    Tree.Folder.WriteFile("blocker", "");
    const std::string Unwritable = FromQ(Tree.At("blocker/Orvinder.INI"));
    TSettings Settings(Unwritable, Tree.Errors);
    for (const char* Database : {"Heritage", "Parish"}) {
        TChooseDB Chooser(nullptr, "source", Settings, Tree.Errors, Tree.Volumes);
        bool StayedOpen = false;
        QVERIFY(RunChooser(
            Chooser,
            [&](TChooseDB& Shown) {
                // From the home folder, where a chooser with nothing stored opens.
                OpenEntriesTo(Shown, Tree.At("data/Quorvale/" + QString(Database)));
            },
            StayedOpen));
        QCOMPARE(Chooser.FileName(),
                 FromQ(Tree.At("data/Quorvale/" + QString(Database) + "/control.ged")));
    }
    QCOMPARE(Tree.Errors.Texts, std::vector<std::string>{"Unable to write to " + Unwritable});
}

// Picking a volume whose root holds control.ged chooses that database at once, with no
// double-click. A root has no parent on its volume, so the root itself is stored as the start
// folder.
void TChooseDBTests::DatabaseAtAVolumeRoot() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("vol/")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    bool StayedOpen = false;
    QVERIFY(RunChooser(
        Chooser,
        [&](TChooseDB& Shown) {
            Drives(Shown).setCurrentIndex(Drives(Shown).findText(Tree.At("rootdb")));
        },
        StayedOpen));
    QCOMPARE(Chooser.Directory(), Tree.At("rootdb"));
    QCOMPARE(Chooser.FileName(), FromQ(Tree.At("rootdb/control.ged")));
    QCOMPARE(StoredStart(Tree, "source"), FromQ(Tree.At("rootdb/")));
}

// A chooser that starts in a database folder must not close by itself, or the user could never
// pick another one. It opens at Heritage and waits for a change of folder.
void TChooseDBTests::StartFolderThatIsADatabaseStillOpens() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("data/Quorvale/Heritage/")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    // The parent is stored while the dialog is made.
    QCOMPARE(StoredStart(Tree, "source"), FromQ(Tree.At("data/Quorvale/")));
    bool StayedOpen = false;
    // Noted inside the action, because the chooser is closed by the time RunChooser returns.
    bool OpenAfterSecondOpening = false;
    QVERIFY(RunChooser(
        Chooser,
        [&](TChooseDB& Shown) {
            // Opening the folder already shown is no change, so it does not choose it.
            DoubleClickEntry(Shown, "Heritage");
            OpenAfterSecondOpening = Shown.isVisible();
            // Leaving for the parent and coming back makes Heritage a change of folder, and this
            // time it is chosen.
            DoubleClickEntry(Shown, "Quorvale");
            DoubleClickEntry(Shown, "Heritage");
        },
        StayedOpen));
    QVERIFY(OpenAfterSecondOpening);
    QVERIFY(!StayedOpen);
    QCOMPARE(Chooser.FileName(), FromQ(Tree.At("data/Quorvale/Heritage/control.ged")));
}

// The entry control.ged in odd is a folder, so odd is opened like any plain folder and the chooser
// stays up. The start folder keeps its stored value, because nothing was chosen.
void TChooseDBTests::FolderNamedLikeTheDefinitionFileIsNoDatabase() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    bool StayedOpen = false;
    QVERIFY(!RunChooser(
        Chooser, [&](TChooseDB& Shown) { DoubleClickEntry(Shown, "odd"); }, StayedOpen));
    QVERIFY(StayedOpen);
    QCOMPARE(Chooser.Directory(), Tree.At("odd"));
    QCOMPARE(StoredStart(Tree, "source"), FromQ(Tree.At("")));
}

// The volume vol has no control.ged at its root, so switching to it only shows its folders.
// RunChooser returns false because it had to cancel the open chooser.
void TChooseDBTests::VolumeChangeShowsTheVolumeRoot() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("data/")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    QCOMPARE(Drives(Chooser).count(), 3);
    bool StayedOpen = false;
    QVERIFY(!RunChooser(
        Chooser,
        [&](TChooseDB& Shown) {
            Drives(Shown).setCurrentIndex(Drives(Shown).findText(Tree.At("vol")));
        },
        StayedOpen));
    QVERIFY(StayedOpen);
    QCOMPARE(Chooser.Directory(), Tree.At("vol"));
    QCOMPARE(Entries(Chooser), (QStringList{Tree.At("vol"), "Family", "Other"}));
}

void TChooseDBTests::FolderThatVanishedIsReportedAndTheListStays() {
    TFolderTree Tree;
    Tree.Settings.WriteString("StartFolder", "source", FromQ(Tree.At("data/Quorvale/")));
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    // Removed after the chooser has read the folder, so its list still has an entry for something
    // that is gone.
    std::filesystem::remove(Tree.Folder.Path() / "data/Quorvale/Empty");
    bool StayedOpen = false;
    QVERIFY(!RunChooser(
        Chooser, [&](TChooseDB& Shown) { DoubleClickEntry(Shown, "Empty"); }, StayedOpen));
    QVERIFY(StayedOpen);
    QCOMPARE(Tree.Errors.Texts,
             std::vector<std::string>{"Cannot open file " + FromQ(Tree.At("data/Quorvale/Empty")) +
                                      ": No such file or directory"});
    // The failed opening leaves both the folder and the list as they were, with the vanished entry
    // still in it, so the user can go on from the same place.
    QCOMPARE(Chooser.Directory(), Tree.At("data/Quorvale"));
    QVERIFY(Entries(Chooser).contains("Empty"));
}

void TChooseDBTests::CancelGivesNoFileAndWritesNothing_data() {
    QTest::addColumn<bool>("WithEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Esc") << true;
}

// This test stores no start folder itself, so a missing settings file at the end shows that
// neither opening nor cancelling the chooser wrote one.
void TChooseDBTests::CancelGivesNoFileAndWritesNothing() {
    QFETCH(bool, WithEscape);
    TFolderTree Tree;
    TChooseDB Chooser(nullptr, "source", Tree.Settings, Tree.Errors, Tree.Volumes);
    bool StayedOpen = false;
    QVERIFY(!RunChooser(
        Chooser,
        [&](TChooseDB& Shown) {
            if (WithEscape) {
                QTest::keyClick(&Shown, Qt::Key_Escape);
            } else {
                QTest::mouseClick(Shown.findChild<QPushButton*>("CancelBut"), Qt::LeftButton);
            }
        },
        StayedOpen));
    QVERIFY(!StayedOpen);
    QVERIFY(!QFileInfo::exists(Tree.At("Orvinder.INI")));
}

// On Windows every drive letter in use, ready or not, each as its root, in the order
// of the letters; elsewhere the mounted volumes, the root folder among them. Either
// way the volume of the test's own folder is one of them.
void TChooseDBTests::TheDriveBoxListsTheMachinesDrives() {
    TFolderTree Tree;
    const std::vector<QString> Roots = TMountedVolumes().Roots();
    QVERIFY(std::is_sorted(Roots.begin(), Roots.end()));
    QVERIFY(std::adjacent_find(Roots.begin(), Roots.end()) == Roots.end());
    const std::vector<std::string> Drives = DriveRoots();
#ifdef Q_OS_WIN
    std::vector<QString> Expected;
    for (const std::string& Drive : Drives) {
        QVERIFY2(QRegularExpression("^[A-Z]:\\\\$").match(ToQ(Drive)).hasMatch(), Drive.c_str());
        Expected.push_back(ToQ(Drive));
    }
    QCOMPARE(Roots, Expected);
    QCOMPARE(VolumeRootOf(Roots, Tree.At("data")), Tree.Root.left(3).toUpper());
#else
    QVERIFY(Drives.empty());
    QVERIFY(std::find(Roots.begin(), Roots.end(), QString("/")) != Roots.end());
    QVERIFY(QDir(VolumeRootOf(Roots, Tree.At("data"))).exists());
#endif
}

} // namespace Orvinder

// Supplies main with a QApplication, which widgets need, and runs the one test class. The moc file
// is included because a class with Q_OBJECT defined in a .cpp file needs its generated code in the
// same translation unit.
QTEST_MAIN(Orvinder::TChooseDBTests)
#include "ChooseDBTests.moc"
