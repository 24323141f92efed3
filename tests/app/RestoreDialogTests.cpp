// "Restore Previous Version...": the window's history folder and orvinder-cli's, the dialog's
// list and diff, and a version restored, undone, made again and saved.
#include "AppTestSupport.h"
#include "DiffView.h"
#include "ErrorReport.h"
#include "RestoreDialog.h"
#include "TreeForm.h"
#include "platform/Platform.h"
#include "saving/VersionStore.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

namespace Orvinder {

using Testing::FileBytes;
using Testing::ReadWholeFile;
using Strings = std::vector<std::string>;

namespace {

const Strings RestoreSource = {"0 HEAD", "0 @ALPHA@ RECORD", "1 FIELD text", "0 @GAMMA@ GROUP",
                               "1 FIELD date"};
const Strings RestoreDest = {"0 HEAD", "0 @OLD@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE"};

// The window with a history in a folder of the test's own, after two saves: one
// copying GAMMA, one copying ALPHA.
struct TRestoreRig : Testing::TFormRig {
    // Settings, when given, is the settings file's text before the window opens.
    explicit TRestoreRig(const std::string& Settings = "") {
        if (!Settings.empty()) {
            Folder.WriteFile("orvinder.INI", Settings);
        }
        Open(false);
        Window->KeepHistoryIn(HistoryFolder);
        Show();
        ChooseSource(Database("Source", RestoreSource));
        Destination = Database("Dest", RestoreDest);
        ChooseDestination(Destination);
    }

    void CopyAndSave(const QString& Path) {
        const QModelIndex Index = Testing::IndexAt(*Tree("SourceTree").model(), Path);
        QVERIFY2(Index.isValid(), qPrintable(Path));
        Tree("SourceTree").setCurrentIndex(Index);
        Click("CopyButton");
        Click("SaveBut");
    }

    std::vector<TVersion> Versions() {
        return TVersionStore(HistoryFolder).Versions(Files, Destination);
    }

    // Opens the dialog from the destination tree's menu and hands it to Inside.
    void InDialog(const std::function<void(TRestoreDialog&)>& Inside) {
        bool Opened = false;
        Testing::WhenModalOpens([&](QWidget& Modal) {
            Opened = true;
            auto* Dialog = qobject_cast<TRestoreDialog*>(&Modal);
            QVERIFY(Dialog != nullptr);
            Inside(*Dialog);
            if (Dialog->isVisible()) {
                Dialog->reject();
            }
        });
        Find<QAction>("RestoreAction").trigger();
        QVERIFY(Opened);
    }

    Testing::TTempFolder DataFolder;
    std::string HistoryFolder = TVersionStore::HistoryFolderIn(PathString(DataFolder.Path()));
    std::string Destination;
};

QTreeWidget& VersionList(QWidget& Dialog) {
    return *Dialog.findChild<QTreeWidget*>("Versions");
}
QString DiffText(QWidget& Dialog) {
    return Dialog.findChild<TDiffView*>("Diff")->toPlainText();
}
QPushButton& RestoreButton(QWidget& Dialog) {
    return *Dialog.findChild<QPushButton*>("RestoreBut");
}

} // namespace

class TRestoreDialogTests : public QObject {
    Q_OBJECT
private slots:
    void WindowAndCommandLineFindOneHistoryFolder();
    void DialogListsTheVersionsAndTheDiffOfTheSelectedOne();
    void RestoreIsAStepThatUndoTakesBackAndSaveWrites();
    void WithoutVersionsNothingCanBeRestored();
    void VersionNotReadWholeCannotBeRestored();
    void SettingsFileSetsHowManyVersionsAreKept();
};

// Qt's application data folder of the program named as main() names it, and the one
// orvinder-cli finds without Qt, with and without XDG_DATA_HOME.
void TRestoreDialogTests::WindowAndCommandLineFindOneHistoryFolder() {
    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
#ifdef Q_OS_WIN
    // Windows names the user's application data folder itself, in APPDATA too, and
    // Qt asks the system rather than the environment.
    const std::optional<std::string> DataFolder = ProgramDataFolder();
    QVERIFY(DataFolder.has_value());
    QCOMPARE(WindowHistoryFolder(), TVersionStore::HistoryFolderIn(*DataFolder));
#else
    Testing::TTempFolder Home;
    const QByteArray SavedHome = qgetenv("HOME");
    const QByteArray SavedData = qgetenv("XDG_DATA_HOME");
    for (const bool WithDataHome : {true, false}) {
        if (WithDataHome) {
            qputenv("XDG_DATA_HOME", QByteArray::fromStdString(PathString(Home.Path() / "data")));
        } else {
            qunsetenv("XDG_DATA_HOME");
            qputenv("HOME", QByteArray::fromStdString(PathString(Home.Path())));
        }
        const std::optional<std::string> DataFolder = ProgramDataFolder();
        QVERIFY(DataFolder.has_value());
        QCOMPARE(WindowHistoryFolder(), TVersionStore::HistoryFolderIn(*DataFolder));
        QVERIFY(WindowHistoryFolder().starts_with(PathString(Home.Path())));
    }
    qputenv("HOME", SavedHome);
    qputenv("XDG_DATA_HOME", SavedData);
    if (SavedData.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    }
#endif
}

void TRestoreDialogTests::DialogListsTheVersionsAndTheDiffOfTheSelectedOne() {
    TRestoreRig Rig;
    Rig.CopyAndSave("Groups/GAMMA");
    Rig.CopyAndSave("Records/ALPHA");
    QCOMPARE(Rig.Versions().size(), std::size_t(2));
    Rig.InDialog([&](TRestoreDialog& Dialog) {
        // The dialog's own words.
        QCOMPARE(Dialog.windowTitle(), QStringLiteral("Restore Previous Version"));
        QStringList Labels;
        for (const QLabel* Label : Dialog.findChildren<QLabel*>()) {
            Labels << Label->text();
        }
        QCOMPARE(Labels, QStringList{"Versions of " + Testing::ToQ(Rig.Destination) +
                                     " that saves replaced, newest first:"});
        QStringList Buttons;
        for (const char* Name : {"RestoreBut", "CloseBut"}) {
            Buttons << Dialog.findChild<QPushButton*>(Name)->text();
        }
        QCOMPARE(Buttons, (QStringList{"Restore", "Close"}));
        QTreeWidget& List = VersionList(Dialog);
        QStringList Headers;
        for (int Column = 0; Column < List.columnCount(); ++Column) {
            Headers << List.headerItem()->text(Column);
        }
        QCOMPARE(Headers, (QStringList{"No.", "Time", "Lines", "What that save did"}));
        QCOMPARE(List.topLevelItemCount(), 2);
        QCOMPARE(List.topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(List.topLevelItem(0)->text(2), QStringLiteral("6"));
        QCOMPARE(List.topLevelItem(0)->text(3), QStringLiteral("Copied record ALPHA"));
        QCOMPARE(List.topLevelItem(1)->text(2), QStringLiteral("4"));
        QCOMPARE(List.topLevelItem(1)->text(3), QStringLiteral("Copied group GAMMA"));
        QCOMPARE(List.topLevelItem(1)->text(1),
                 Testing::ToQ(VersionTimeText(Rig.Versions()[1].Time)));
        // The newest is selected first: the destination as it stands has ALPHA more.
        QCOMPARE(DiffText(Dialog),
                 Testing::ToQ("--- " + Rig.Destination + "\n+++ " + Rig.Versions()[0].File +
                              "\n@@ -1,8 +1,6 @@\n 0 HEAD \n 0 @OLD@ RECORD \n 1 FIELD text\n"
                              "-0 @ALPHA@ RECORD \n-1 FIELD text\n 0 @GAMMA@ GROUP \n"
                              " 1 FIELD date\n 0 @SEX@ CHOICE "));
        QVERIFY(RestoreButton(Dialog).isEnabled());
        List.setCurrentItem(List.topLevelItem(1));
        QVERIFY(DiffText(Dialog).contains(QStringLiteral("\n-0 @GAMMA@ GROUP \n")));
        QVERIFY(RestoreButton(Dialog).isEnabled());
    });
    QVERIFY2(!Rig.Window->Session().Modified(), "Close changes nothing");
}

void TRestoreDialogTests::RestoreIsAStepThatUndoTakesBackAndSaveWrites() {
    TRestoreRig Rig;
    Rig.CopyAndSave("Groups/GAMMA");
    Rig.CopyAndSave("Records/ALPHA");
    const std::string Saved = ReadWholeFile(FileSystemPath(Rig.Destination));
    const std::vector<TVersion> Before = Rig.Versions();
    const std::string Oldest = ReadWholeFile(FileSystemPath(Before[1].File));
    TObjectList OldestLines;
    ReadDefinitionText(Oldest, OldestLines);

    Rig.InDialog([&](TRestoreDialog& Dialog) {
        VersionList(Dialog).setCurrentItem(VersionList(Dialog).topLevelItem(1));
        QTest::mouseClick(&RestoreButton(Dialog), Qt::LeftButton);
        QVERIFY(!Dialog.isVisible());
    });
    const TCopySession& Session = Rig.Window->Session();
    QCOMPARE(Testing::Dump(Session.DestLines()), Testing::Dump(OldestLines));
    QVERIFY(Rig.Button("SaveBut").isEnabled());
    QVERIFY(Rig.Button("UndoBut").isEnabled());
    // Nothing is written yet.
    QCOMPARE(ReadWholeFile(FileSystemPath(Rig.Destination)), Saved);
    QCOMPARE(Session.ChangeSummary(), Strings{RestoredSummary(Before[1])});

    Rig.Click("UndoBut");
    QCOMPARE(WriteLines(Session.DestLines()), Saved);
    QVERIFY(!Rig.Button("SaveBut").isEnabled());
    Rig.Click("RedoBut");
    QCOMPARE(Testing::Dump(Session.DestLines()), Testing::Dump(OldestLines));

    Rig.Click("SaveBut");
    QCOMPARE(ReadWholeFile(FileSystemPath(Rig.Destination)), WriteLines(OldestLines));
    const std::vector<TVersion> After = Rig.Versions();
    QCOMPARE(After.size(), std::size_t(3));
    QCOMPARE(ReadWholeFile(FileSystemPath(After[0].File)), Saved);
    QCOMPARE(After[0].Summary, Strings{RestoredSummary(Before[1])});
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY(Rig.Dialogs.Shown().empty());
}

void TRestoreDialogTests::WithoutVersionsNothingCanBeRestored() {
    TRestoreRig Rig;
    Rig.InDialog([&](TRestoreDialog& Dialog) {
        QCOMPARE(VersionList(Dialog).topLevelItemCount(), 0);
        QVERIFY(!RestoreButton(Dialog).isEnabled());
        QVERIFY(DiffText(Dialog).startsWith(QStringLiteral("No version of this destination")));
    });
    // A version that the destination holds already cannot be restored either: the
    // original, once a restore of it is saved.
    Rig.CopyAndSave("Groups/GAMMA");
    Rig.InDialog(
        [&](TRestoreDialog& Dialog) { QTest::mouseClick(&RestoreButton(Dialog), Qt::LeftButton); });
    Rig.Click("SaveBut");
    Rig.InDialog([&](TRestoreDialog& Dialog) {
        QCOMPARE(VersionList(Dialog).topLevelItemCount(), 2);
        VersionList(Dialog).setCurrentItem(VersionList(Dialog).topLevelItem(1));
        QCOMPARE(DiffText(Dialog),
                 QStringLiteral("The destination holds the lines of this version already."));
        QVERIFY(!RestoreButton(Dialog).isEnabled());
    });
}

// A version edited by hand so that a line no longer parses: its lines as read would
// save without the rest, so the dialog says why and offers no Restore.
void TRestoreDialogTests::VersionNotReadWholeCannotBeRestored() {
    TRestoreRig Rig;
    Rig.CopyAndSave("Groups/GAMMA");
    const std::string Version = Rig.Versions()[0].File;
    Rig.DataFolder.WriteFile(
        PathString(std::filesystem::relative(FileSystemPath(Version), Rig.DataFolder.Path())),
        "0 HEAD\r\ntyped by hand\r\n0 @OLD@ RECORD\r\n1 FIELD text\r\n");
    Rig.InDialog([&](TRestoreDialog& Dialog) {
        QCOMPARE(DiffText(Dialog),
                 QStringLiteral("This version cannot be read whole: line 2 is not a definition "
                                "line (\"typed by hand\"). Restoring it here would lose what "
                                "follows that line, so it cannot be restored."));
        QVERIFY(!RestoreButton(Dialog).isEnabled());
    });
    QVERIFY(!Rig.Window->Session().Modified());
    QVERIFY(Rig.Errors.Texts.empty());
}

void TRestoreDialogTests::SettingsFileSetsHowManyVersionsAreKept() {
    TRestoreRig Rig("[History]\r\nVersions=1\r\n");
    QCOMPARE(Rig.SettingsPath, PathString(Rig.Folder.Path() / "orvinder.INI"));
    Rig.CopyAndSave("Groups/GAMMA");
    const std::string AfterGamma = ReadWholeFile(FileSystemPath(Rig.Destination));
    Rig.CopyAndSave("Records/ALPHA");
    const std::vector<TVersion> Kept = Rig.Versions();
    QCOMPARE(Kept.size(), std::size_t(1));
    QCOMPARE(ReadWholeFile(FileSystemPath(Kept[0].File)), AfterGamma);

    TRestoreRig None("[History]\r\nVersions=0\r\n");
    None.CopyAndSave("Groups/GAMMA");
    QVERIFY(None.Versions().empty());
    QVERIFY(!std::filesystem::exists(FileSystemPath(None.HistoryFolder)));
}

} // namespace Orvinder

QTEST_MAIN(Orvinder::TRestoreDialogTests)
#include "RestoreDialogTests.moc"
