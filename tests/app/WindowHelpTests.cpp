// Help as the program wires it: the real window, its message boxes and its chooser,
// F1 through the application's filter, and the help window.
#include "AppTestSupport.h"
#include "ChooseDB.h"
#include "HelpKeyFilter.h"
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "MessageBoxes.h"
#include "TreeForm.h"
#include "saving/HostFileSystem.h"
#include "support/GedBuilder.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QHelpContentWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>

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
    void F1InAMessageBoxSelectsItsTopicInTheContents();
    void ChangedDefinitionFileIsAskedAboutInABox();
    void F1InTheReviewShowsItsTopic();
    void ClosingTheWindowClosesHelp();

private:
    void OpenWindow();
    // Opens a source with the group A and the destination Dest, and copies A across.
    void CopyGroupA(const std::string& Dest);
    // Help that has no window yet counts as not visible.
    bool HelpWindowVisible() const {
        return Help->Help().Window() != nullptr && Help->Help().Window()->isVisible();
    }

    // The members behind pointers are made anew by init for each test; the plain ones live as long
    // as the test object and keep their content between tests.
    std::unique_ptr<TTempFolder> Folder;
    std::unique_ptr<THelpUnderTest> Help;
    std::unique_ptr<THelpKeyFilter> Filter;
    TMessageBoxDialogs Dialogs;
    TRecordedErrors Errors;
    TMountedVolumes Volumes;
    std::unique_ptr<TChooseDBFactory> Choosers;
    THostFileSystem Files;
    // Holds on to the services above, so it is declared last and goes first.
    std::unique_ptr<TTreeForm> Window;
};

void TWindowHelpTests::init() {
    // Sends the standard locations to test folders, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    Folder = std::make_unique<TTempFolder>();
    Help = std::make_unique<THelpUnderTest>();
    Filter = std::make_unique<THelpKeyFilter>(Help->Help());
    // Installed on the application object, the filter sees key events before the widgets they are
    // meant for, those of modal windows included.
    qApp->installEventFilter(Filter.get());
    Choosers = std::make_unique<TChooseDBFactory>(Errors, Volumes);
    // Errors outlives a single test, so texts left by an earlier one would fail the checks for an
    // empty list.
    Errors.Texts.clear();
}

// Takes things down in the reverse order of their use: the window has a pointer to the help, and
// the filter refers to it too, so both go before it. Choosers stays until the next init replaces
// it, when no window uses it any more.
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
    // The window reads its start folder from this settings file, so the chooser does not depend on
    // the machine the test runs on.
    const std::string Settings =
        Folder->WriteFile("orvinder.INI", "[StartFolder]\r\nsource=" + Start + "\r\n");
    Window = std::make_unique<TTreeForm>(
        Settings, TTreeFormServices{Dialogs, Errors, *Choosers, Files, &Help->Help()});
    Window->show();
    Window->activateWindow();
    // Waits for the window system to make the window active, which happens some time after the
    // request.
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
}

// The copy stays in memory: the file Dest is not written until the Save button is used.
void TWindowHelpTests::CopyGroupA(const std::string& Dest) {
    const std::string Source = Folder->WriteFile(
        "Source/control.ged", FileBytes({"0 HEAD", "0 @A@ GROUP", "1 FIELD text"}));
    Window->OpenDatabases({QString::fromStdString(Source), QString::fromStdString(Dest)});
    // Widgets are found by object name, so renaming one in the window breaks these tests at run
    // time and not when they are compiled.
    auto* SourceTree = Window->findChild<QTreeView*>("SourceTree");
    QVERIFY(SourceTree != nullptr);
    const QAbstractItemModel& Model = *SourceTree->model();
    // Searches the whole tree for the exact text: A sits below the root and the category Groups,
    // so the search must be recursive, and -1 asks for every hit so that a second one would be
    // noticed.
    const QModelIndexList Found =
        Model.match(Model.index(0, 0), Qt::DisplayRole, QStringLiteral("A"), -1,
                    Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(Found.size(), 1);
    // The Copy button works on the current node, so the node has to be chosen before the click.
    SourceTree->setCurrentIndex(Found.front());
    QTest::mouseClick(Window->findChild<QPushButton*>("CopyButton"), Qt::LeftButton);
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
    // The button leads to the start page, while F1 in the same window leads to the window's own
    // topic.
    QTest::mouseClick(Button, Qt::LeftButton);
    QCOMPARE(Help->PageName(), QStringLiteral("index.html"));
}

void TWindowHelpTests::F1InTheChooserShowsItsTopic() {
    OpenWindow();
    QString Shown;
    // Has to come before the click on GetSrcBut, which does not return until the chooser is
    // closed.
    WhenModalOpens([&](QWidget& Chooser) {
        QTest::keyClick(&Chooser, Qt::Key_F1);
        Shown = Help->PageName();
        // Called by name because the callback gets a plain QWidget, and queued so that the chooser
        // closes after the callback has returned.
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
        // The box is open at this point, so F1 has to work although the main window is blocked.
        QTest::keyClick(&Box, Qt::Key_F1);
        Shown = Help->PageName();
        // Closes the box; without it OpenDatabases would not return.
        QTest::keyClick(&Box, Qt::Key_Escape);
    });
    // The same database on both sides brings the warning "Destination may not be
    // same as Source".
    Window->OpenDatabases({QString::fromStdString(Database), QString::fromStdString(Database)});
    QCOMPARE(Shown, QStringLiteral("warnings.html"));
}

// The contents beside the page show the box's topic selected, in front of the tab the
// reader had chosen, also when the contents are read only after the window opened.
void TWindowHelpTests::F1InAMessageBoxSelectsItsTopicInTheContents() {
    OpenWindow();
    QTest::keyClick(Window.get(), Qt::Key_F1);
    THelpWindow& HelpWindow = *Help->Help().Window();
    QVERIFY(QTest::qWaitFor(
        [&] { return SelectedInContents(HelpWindow) == QStringLiteral("The main window"); }));
    HelpWindow.Panel().setCurrentIndex(1);

    const std::string Database = Folder->WriteFile("Same/control.ged", FileBytes({"0 HEAD"}));
    QString Selected;
    int Tab = -1;
    WhenModalOpens([&](QWidget& Box) {
        QTest::keyClick(&Box, Qt::Key_F1);
        // Only the comparison below reports a selection that did not come.
        [[maybe_unused]] const bool InTime = QTest::qWaitFor(
            [&] { return SelectedInContents(HelpWindow) == QStringLiteral("Warnings"); });
        Selected = SelectedInContents(HelpWindow);
        Tab = HelpWindow.Panel().currentIndex();
        QTest::keyClick(&Box, Qt::Key_Escape);
    });
    Window->OpenDatabases({QString::fromStdString(Database), QString::fromStdString(Database)});
    QCOMPARE(Help->PageName(), QStringLiteral("warnings.html"));
    QCOMPARE(Selected, QStringLiteral("Warnings"));
    QCOMPARE(Tab, HelpWindow.Panel().indexOf(HelpWindow.Contents().parentWidget()));
    QCOMPARE(HelpWindow.Panel().tabText(Tab), QStringLiteral("Contents"));
}

// The question before saving over another program's change, as the user sees it:
// F1 explains it, Esc cancels the save.
void TWindowHelpTests::ChangedDefinitionFileIsAskedAboutInABox() {
    OpenWindow();
    const std::string Dest = Folder->WriteFile(
        "Dest/control.ged",
        FileBytes({"0 HEAD", "0 @PERSON@ RECORD", "1 FIELD text", "0 @SEX@ CHOICE"}));
    CopyGroupA(Dest);
    auto* SaveBut = Window->findChild<QPushButton*>("SaveBut");
    // The copied group is an unsaved change, which is what enables saving.
    QVERIFY(SaveBut->isEnabled());

    const std::string OtherProgramsFile = FileBytes({"0 HEAD", "0 @B@ GROUP"});
    // Replaces the file after the window has read it, with a different content, as another program
    // would.
    Folder->WriteFile("Dest/control.ged", OtherProgramsFile);
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QVariant Context;
    QString Shown;
    WhenModalOpens([&](QWidget& Modal) {
        auto* Box = qobject_cast<QMessageBox*>(&Modal);
        QVERIFY(Box != nullptr);
        Caption = Box->windowTitle();
        Text = Box->text();
        Buttons = Box->standardButtons();
        // The help context travels as a property on the box; read here because the box may be gone
        // once the click returns.
        Context = Box->property(HelpContextProperty);
        QTest::keyClick(Box, Qt::Key_F1);
        Shown = Help->PageName();
        // Escape stands for Cancel, the box's way out.
        QTest::keyClick(Box, Qt::Key_Escape);
    });
    QTest::mouseClick(SaveBut, Qt::LeftButton);

    QCOMPARE(Caption, QStringLiteral("Confirm"));
    QCOMPARE(Text, QString::fromStdString(Dest) +
                       " has been changed by another program since Orvinder read it. Save "
                       "anyway? Its present content will be kept as the back-up.");
    QCOMPARE(Buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(Context, QVariant(HelpContexts::Questions));
    QCOMPARE(Shown, QStringLiteral("questions.html"));
    // After Cancel the other program's bytes are untouched and no back-up has been made, so the
    // save stopped before it wrote anything.
    QCOMPARE(ReadWholeFile(Dest), OtherProgramsFile);
    QVERIFY(!std::filesystem::exists(Folder->Path() / "Dest" / "control.gbk"));
    QVERIFY2(SaveBut->isEnabled(), "Cancel keeps the copies unsaved");
    QVERIFY(Errors.Texts.empty());
}

void TWindowHelpTests::F1InTheReviewShowsItsTopic() {
    OpenWindow();
    CopyGroupA(Folder->WriteFile("Dest/control.ged", FileBytes({"0 HEAD", "0 @SEX@ CHOICE"})));

    QString Title;
    QString Shown;
    // Starts as false, so the check below also fails if no modal window ever opened.
    bool StillOpen = false;
    WhenModalOpens([&](QWidget& Modal) {
        Title = Modal.windowTitle();
        QTest::keyClick(&Modal, Qt::Key_F1);
        Shown = Help->PageName();
        // Read after F1 and before Escape, which is the one moment that tells whether help closed
        // the review.
        StillOpen = Modal.isVisible();
        QTest::keyClick(&Modal, Qt::Key_Escape);
    });
    QTest::mouseClick(Window->findChild<QPushButton*>("ReviewBut"), Qt::LeftButton);
    QCOMPARE(Title, QStringLiteral("Review Changes"));
    QCOMPARE(Shown, QStringLiteral("review.html"));
    QVERIFY2(StillOpen, "F1 leaves the review open");
    QVERIFY(Errors.Texts.empty());
}

void TWindowHelpTests::ClosingTheWindowClosesHelp() {
    OpenWindow();
    QTest::keyClick(Window.get(), Qt::Key_F1);
    QVERIFY(HelpWindowVisible());
    // Nothing has been copied, so there is no unsaved change to hold the window open.
    QVERIFY(Window->close());
    QVERIFY(!HelpWindowVisible());
}

QTEST_MAIN(TWindowHelpTests)
#include "WindowHelpTests.moc"
