// Help as the program wires it: the real window, its message boxes and its chooser,
// F1 through the application's filter, and the help window.
#include "AppTestSupport.h"
#include "ChooseDBase.h"
#include "HelpKeyFilter.h"
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "MessageBoxes.h"
#include "TreeViews.h"
#include "saving/FileSystem.h"
#include "support/GedBuilder.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Orvinder;
using namespace Orvinder::Testing;

class TWindowHelpTests final : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void F1InTheMainWindowShowsItsTopic();
    void HelpButtonShowsTheDefaultTopic();
    void F1InTheChooserShowsItsTopic();
    void F1InAMessageBoxShowsTheTopicOfItsContext();
    void ClosingTheWindowClosesHelp();

private:
    void OpenWindow();
    bool HelpWindowVisible() const {
        return Help->Help().Window() != nullptr && Help->Help().Window()->isVisible();
    }

    std::unique_ptr<TTempFolder> Folder;
    std::unique_ptr<THelpUnderTest> Help;
    std::unique_ptr<THelpKeyFilter> Filter;
    TMessageBoxDialogs Dialogs;
    TRecordedErrors Errors;
    TMountedVolumes Volumes;
    std::unique_ptr<TChooseDBFactory> Choosers;
    TPosixFileSystem Files;
    std::unique_ptr<TTreeForm> Window;
};

void TWindowHelpTests::init() {
    QStandardPaths::setTestModeEnabled(true);
    Folder = std::make_unique<TTempFolder>();
    Help = std::make_unique<THelpUnderTest>();
    Filter = std::make_unique<THelpKeyFilter>(Help->Help());
    qApp->installEventFilter(Filter.get());
    Choosers = std::make_unique<TChooseDBFactory>(Errors, Volumes);
    Errors.Texts.clear();
}

void TWindowHelpTests::cleanup() {
    Window.reset();
    qApp->removeEventFilter(Filter.get());
    Filter.reset();
    Help.reset();
    Folder.reset();
}

void TWindowHelpTests::OpenWindow() {
    // The choosers open in a folder of the test's that holds no database.
    const std::string Start = (Folder->Path() / "Databases").string() + "/";
    Folder->WriteFile("Databases/Empty/readme.txt", "no database here");
    const std::string Settings =
        Folder->WriteFile("orvinder.INI", "[StartFolder]\r\nsource=" + Start + "\r\n");
    Window = std::make_unique<TTreeForm>(
        Settings, TTreeFormServices{Dialogs, Errors, *Choosers, Files, &Help->Help()});
    Window->show();
    Window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
}

void TWindowHelpTests::F1InTheMainWindowShowsItsTopic() {
    OpenWindow();
    QTest::keyClick(Window.get(), Qt::Key_F1);
    QCOMPARE(Help->PageName(), QStringLiteral("main-window.html"));
    QVERIFY(HelpWindowVisible());
    QVERIFY(Help->Warnings().isEmpty());
}

void TWindowHelpTests::HelpButtonShowsTheDefaultTopic() {
    OpenWindow();
    auto* Button = Window->findChild<QPushButton*>("HelpBut");
    QVERIFY(Button != nullptr);
    QTest::mouseClick(Button, Qt::LeftButton);
    QCOMPARE(Help->PageName(), QStringLiteral("index.html"));
}

void TWindowHelpTests::F1InTheChooserShowsItsTopic() {
    OpenWindow();
    QString Shown;
    WhenModalOpens([&](QWidget& Chooser) {
        QTest::keyClick(&Chooser, Qt::Key_F1);
        Shown = Help->PageName();
        QMetaObject::invokeMethod(&Chooser, "reject", Qt::QueuedConnection);
    });
    QTest::mouseClick(Window->findChild<QPushButton*>("GetSrcBut"), Qt::LeftButton);
    QCOMPARE(Shown, QStringLiteral("choosing-a-database.html"));
    QVERIFY(Errors.Texts.empty());
}

void TWindowHelpTests::F1InAMessageBoxShowsTheTopicOfItsContext() {
    OpenWindow();
    const std::string Database = Folder->WriteFile("Same/control.ged", FileBytes({"0 HEAD"}));
    QString Shown;
    WhenModalOpens([&](QWidget& Box) {
        QTest::keyClick(&Box, Qt::Key_F1);
        Shown = Help->PageName();
        QTest::keyClick(&Box, Qt::Key_Escape);
    });
    // The same database on both sides brings the warning "Destination may not be
    // same as Source".
    Window->OpenDatabases({QString::fromStdString(Database), QString::fromStdString(Database)});
    QCOMPARE(Shown, QStringLiteral("warnings.html"));
}

void TWindowHelpTests::ClosingTheWindowClosesHelp() {
    OpenWindow();
    QTest::keyClick(Window.get(), Qt::Key_F1);
    QVERIFY(HelpWindowVisible());
    QVERIFY(Window->close());
    QVERIFY(!HelpWindowVisible());
}

QTEST_MAIN(TWindowHelpTests)
#include "WindowHelpTests.moc"
