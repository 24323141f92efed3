// Databases in folders whose names hold letters outside the system's ANSI code page
// (Cyrillic and Japanese, which no Western code page has), reached the three ways a
// user reaches them: as arguments, dropped on a tree, and in the chooser.
#include "AppTestSupport.h"
#include "ChooseDB.h"
#include "Settings.h"
#include "Text.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace Orvinder {

using Testing::FromQ;
using Testing::ToQ;

namespace {

// The folder that holds both databases, and the databases' own names.
const std::string Parent = "Базы データ";
const std::string SourceName = "Приход";
const std::string DestinationName = "教区";

// A window over two databases below Parent, each with a group the other lacks.
struct TForeignRig : Testing::TFormRig {
    TForeignRig() {
        Source = Database(Parent + "/" + SourceName, {"0 HEAD", "0 @NAME@ GROUP", "1 FIELD text"});
        Destination = Database(Parent + "/" + DestinationName, {"0 HEAD", "0 @PLACE@ RECORD"});
        Open(false);
        Show();
    }
    // Parent, and a database in it, as the window is given them.
    QString ParentFolder() const {
        return ToQ(PathString(TFormRig::Folder.Path() / FileSystemPath(Parent)));
    }
    QString Folder(const std::string& Name) const {
        return ParentFolder() + QDir::separator() + ToQ(Name);
    }
    QString RootText(const char* TreeName) {
        return Tree(TreeName).model()->index(0, 0).data().toString();
    }

    std::string Source;
    std::string Destination;
};

void Drop(QWidget& Target, const QString& Path) {
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(Path)});
    QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Target, &Enter);
    QVERIFY2(Enter.isAccepted(), "a database folder is taken");
    QDropEvent Dropped(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Target, &Dropped);
}

} // namespace

class TForeignLetterPathTests : public QObject {
    Q_OBJECT
private slots:
    void DatabasesGivenAsArguments();
    void DatabasesDroppedOnTheTrees();
    void DatabaseChosenInTheChooser();
};

void TForeignLetterPathTests::DatabasesGivenAsArguments() {
    TForeignRig Rig;
    Rig.Window->OpenDatabases({Rig.Folder(SourceName), Rig.Folder(DestinationName)});
    QCOMPARE(Rig.Window->Session().SourceFile(), Rig.Source);
    QCOMPARE(Rig.Window->Session().DestFile(), Rig.Destination);
    QCOMPARE(Rig.RootText("SourceTree"), ToQ(SourceName));
    QCOMPARE(Rig.RootText("DestTree"), ToQ(DestinationName));
    QVERIFY(Rig.Errors.Texts.empty());
    QVERIFY(Rig.Dialogs.Shown().empty());
}

void TForeignLetterPathTests::DatabasesDroppedOnTheTrees() {
    TForeignRig Rig;
    Drop(*Rig.Tree("SourceTree").viewport(), Rig.Folder(SourceName));
    Drop(*Rig.Tree("DestTree").viewport(),
         Rig.Folder(DestinationName) + QStringLiteral("/control.ged"));
    QCOMPARE(Rig.Window->Session().SourceFile(), Rig.Source);
    QCOMPARE(Rig.Window->Session().DestFile(), Rig.Destination);
    QCOMPARE(Rig.RootText("SourceTree"), ToQ(SourceName));
    QCOMPARE(Rig.RootText("DestTree"), ToQ(DestinationName));
    QVERIFY(Rig.Errors.Texts.empty());
}

// The chooser opens at the folder last used, which the settings file holds in the
// program's own form, and chooses the database there by its entry.
void TForeignLetterPathTests::DatabaseChosenInTheChooser() {
    TForeignRig Rig;
    const QString Start = JoinPath(NormalFolder(Rig.ParentFolder()), QString());
    TSettings Settings(Rig.SettingsPath, Rig.Errors);
    Settings.WriteString(SettingsKeys::StartFolder, SourceRole, PathFromQString(Start));
    const TMountedVolumes Volumes;
    TChooseDB Chooser(Rig.Window.get(), SourceRole, Settings, Rig.Errors, Volumes);
    QCOMPARE(Chooser.Directory(), NormalFolder(Rig.ParentFolder()));
    auto& Outline = *Chooser.findChild<QListWidget*>("FolderOutline");
    QCOMPARE(Outline.currentItem()->text(), ToQ(Parent));
    QVERIFY(!Outline.findItems(ToQ(SourceName), Qt::MatchExactly).isEmpty());

    Testing::WhenModalOpens([&](QWidget&) {
        QListWidgetItem* Entry = Outline.findItems(ToQ(SourceName), Qt::MatchExactly).constFirst();
        Outline.setCurrentItem(Entry);
        QTest::keyClick(&Outline, Qt::Key_Return);
    });
    QVERIFY(Chooser.ShowModal());
    QCOMPARE(Chooser.FileName(), Rig.Source);
    QCOMPARE(Settings.ReadString(SettingsKeys::StartFolder, SourceRole, ""),
             PathFromQString(Start));
    QVERIFY(Rig.Errors.Texts.empty());
}

} // namespace Orvinder

QTEST_MAIN(Orvinder::TForeignLetterPathTests)
#include "ForeignLetterPathTests.moc"
