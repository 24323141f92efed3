// The help window: reused, navigable, brought to the front, closed; and help that is missing.
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "HookHelpSystem.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

using namespace Orvinder;
using namespace Orvinder::Testing;

namespace {

// The form in which THelpUnderTest records a message: the caption, a colon and a blank, then the
// text.
const QString NotInstalled = QStringLiteral("Orvinder: Orvinder Help is not installed on this PC.");

// Qt's list of top-level widgets includes hidden ones, and a closed help window may still exist,
// so the list is narrowed to what the user would see.
QWidgetList VisibleWindows() {
    QWidgetList Visible;
    for (QWidget* Widget : QApplication::topLevelWidgets()) {
        if (Widget->isVisible()) {
            Visible.push_back(Widget);
        }
    }
    return Visible;
}

// A copy of the built help file at Path.
void CopyHelpFile(const QString& Path) {
    // QFile::copy makes no folders and does not overwrite, so the folder is made first and Path
    // must not exist yet. A failure here returns from this helper only; the calling test goes on.
    QVERIFY(QDir().mkpath(QFileInfo(Path).absolutePath()));
    QVERIFY(QFile::copy(BuiltHelpFile(), Path));
}

} // namespace

class THelpWindowTests final : public QObject {
    Q_OBJECT
private slots:
    void init() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test, and a window left on the screen makes that test fail.
    void cleanup() { QCOMPARE(VisibleWindows(), QWidgetList()); }

    void OneWindowReused();
    void BackAndForward();
    void BroughtToFront();
    void CloseAllClosesTheWindow();
    void EscAndCtrlWCloseTheWindow_data();
    void EscAndCtrlWCloseTheWindow();
    void MissingHelpGivesTheMessageOnly_data();
    void MissingHelpGivesTheMessageOnly();
    void HelpFileRemovedWhileRunning();
    void HelpFileOfAnotherCopyOfTheProgram();
    void NotInstalledBox();
    void HelpFileBesideTheExecutable_data();
    void HelpFileBesideTheExecutable();
    void HelpFilesOfTheExecutable_data();
    void HelpFilesOfTheExecutable();
    void HelpFileInTheInstalledDataFolder();
};

void THelpWindowTests::OneWindowReused() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::MainWindow);
    THelpWindow* First = Under.Help().Window();
    QVERIFY(First != nullptr);
    QVERIFY(First->isVisible());
    Under.Help().ShowContext(HelpContexts::Errors);
    Under.Help().ShowDefaultTopic();
    // Comparing the pointers shows that the later requests changed the page of the same window and
    // did not make a second one.
    QCOMPARE(Under.Help().Window(), First);
    QCOMPARE(Under.PageName(), QStringLiteral("index.html"));
    QCOMPARE(VisibleWindows(), QWidgetList{First});
    Under.Help().CloseAll();
}

void THelpWindowTests::BackAndForward() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::MainWindow);
    THelpWindow& Window = *Under.Help().Window();
    // With a single page in the history there is nowhere to go in either direction.
    QVERIFY(!Window.BackButton().isEnabled());
    QVERIFY(!Window.ForwardButton().isEnabled());
    Under.Help().ShowContext(HelpContexts::Chooser);
    Under.Help().ShowContext(HelpContexts::Questions);
    // The history is now main window, chooser, questions. Two clicks on Back lead to its start,
    // where Back is disabled again, and one click on Forward returns to the chooser.
    QVERIFY(Window.BackButton().isEnabled());

    QTest::mouseClick(&Window.BackButton(), Qt::LeftButton);
    QCOMPARE(Under.PageName(), QStringLiteral("choosing-a-database.html"));
    QTest::mouseClick(&Window.BackButton(), Qt::LeftButton);
    QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));
    QVERIFY(!Window.BackButton().isEnabled());
    QVERIFY(Window.ForwardButton().isEnabled());
    QTest::mouseClick(&Window.ForwardButton(), Qt::LeftButton);
    QCOMPARE(Under.PageName(), QStringLiteral("choosing-a-database.html"));
    // The caption has to follow moves through the history too, not just requests from the program.
    QCOMPARE(Window.windowTitle(), QStringLiteral("Choosing a database - Orvinder Help"));

    // A link on a page leads to another page of the help file.
    Under.Help().ShowDefaultTopic();
    // Resolves a relative address against the current page, as following a link would do, and so
    // does not depend on the full address of the help pages.
    Window.Browser().setSource(Window.Browser().source().resolved(QUrl("errors.html")));
    QCOMPARE(Under.PageName(), QStringLiteral("errors.html"));
    QVERIFY(Under.PageText().contains(QStringLiteral("Cannot replace existing Group or Record")));
    Under.Help().CloseAll();
}

void THelpWindowTests::BroughtToFront() {
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::MainWindow);
    THelpWindow& Window = *Under.Help().Window();
    // A request must bring a minimised window back, or the user would press F1 and see nothing
    // happen.
    Window.showMinimized();
    QVERIFY(Window.isMinimized());
    Under.Help().ShowContext(HelpContexts::Warnings);
    QVERIFY(!Window.isMinimized());
    QVERIFY(Window.isVisible());
    // Activation may come only after ShowContext has returned, so the test waits for it and does
    // not ask at once.
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Under.Help().CloseAll();
}

void THelpWindowTests::CloseAllClosesTheWindow() {
    THelpUnderTest Under;
    // Closing before anything was shown must neither fail nor make a window.
    Under.Help().CloseAll();
    QVERIFY(Under.Help().Window() == nullptr);

    Under.Help().ShowContext(HelpContexts::MainWindow);
    THelpWindow* Window = Under.Help().Window();
    Under.Help().CloseAll();
    // The pointer is still used after CloseAll: the window is hidden, not deleted. The next
    // request shows the same object again.
    QVERIFY(!Window->isVisible());
    QCOMPARE(VisibleWindows(), QWidgetList());

    Under.Help().ShowContext(HelpContexts::Chooser);
    QCOMPARE(Under.Help().Window(), Window);
    QVERIFY(Window->isVisible());
    Under.Help().CloseAll();
}

void THelpWindowTests::EscAndCtrlWCloseTheWindow_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<int>("Tab");
    const struct {
        const char* Where;
        int Tab;
    } Places[] = {{"on the page", -1}, {"in the contents", 0}, {"in the index field", 1}};
    for (const auto& Place : Places) {
        QTest::newRow(qPrintable(QStringLiteral("Esc ") + Place.Where))
            << int(Qt::Key_Escape) << int(Qt::NoModifier) << Place.Tab;
        QTest::newRow(qPrintable(QStringLiteral("Ctrl+W ") + Place.Where))
            << int(Qt::Key_W) << int(Qt::ControlModifier) << Place.Tab;
    }
}

// The keys close the window wherever its focus is; the next topic opens it again.
void THelpWindowTests::EscAndCtrlWCloseTheWindow() {
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(int, Tab);
    THelpUnderTest Under;
    Under.Help().ShowContext(HelpContexts::MainWindow);
    THelpWindow& Window = *Under.Help().Window();
    QWidget* Target = &Window.Browser();
    if (Tab >= 0) {
        Window.Panel().setCurrentIndex(Tab);
        Target = Tab == 0 ? static_cast<QWidget*>(&Window.Contents()) : &Window.IndexField();
    }
    Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Target->setFocus();
    QVERIFY(Target->hasFocus());
    // Another key closes nothing.
    QTest::keyClick(Target, Qt::Key_W);
    QVERIFY(Window.isVisible());
    QTest::keyClick(Target, static_cast<Qt::Key>(Key), Qt::KeyboardModifiers(Modifiers));
    QVERIFY(!Window.isVisible());
    Under.Help().ShowContext(HelpContexts::Errors);
    QVERIFY(Window.isVisible());
    QCOMPARE(Under.PageName(), QStringLiteral("errors.html"));
    Under.Help().CloseAll();
}

void THelpWindowTests::MissingHelpGivesTheMessageOnly_data() {
    QTest::addColumn<QString>("Kind");
    // Each name is both the row's name and the value by which the test chooses what to put in
    // place of the help file.
    for (const char* Kind : {"missing", "empty", "not a help file", "folder",
                             "another program's help", "collection cannot be made"}) {
        QTest::newRow(Kind) << QString::fromLatin1(Kind);
    }
}

// The row "missing" matches none of the branches, so nothing is made at the path. In the other
// rows something stands there, and the outcome must be the same message and no window.
void THelpWindowTests::MissingHelpGivesTheMessageOnly() {
    QFETCH(QString, Kind);
    QTemporaryDir Folder;
    const QString HelpFile = Folder.filePath("orvinder.qch");
    QString Collection;
    // Opening the file for writing already creates it, which is all the row "empty" needs. The
    // file is closed at the end of the block, so its content is on disk before the help system
    // looks at it.
    if (Kind == "empty" || Kind == "not a help file") {
        QFile File(HelpFile);
        QVERIFY(File.open(QIODevice::WriteOnly));
        if (Kind == "not a help file") {
            File.write("0 HEAD\r\n0 @NAME@ GROUP \r\n");
        }
    } else if (Kind == "folder") {
        // A folder under the help file's name: the path exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(HelpFile));
    } else if (Kind == "another program's help") {
        QVERIFY(QFile::copy(ForeignHelpFile(), HelpFile));
    } else if (Kind == "collection cannot be made") {
        // Here the help file itself is good. The collection path runs through "file", which is a
        // plain file, so the folder for the collection cannot be made.
        CopyHelpFile(HelpFile);
        QFile Blocker(Folder.filePath("file"));
        QVERIFY(Blocker.open(QIODevice::WriteOnly));
        Collection = Folder.filePath("file/help.qhc");
    }

    // Collection is empty in the other rows, which selects the one in the scratch folder.
    THelpUnderTest Under(HelpFile, Collection);
    Under.Help().ShowDefaultTopic();
    QCOMPARE(Under.Warnings(), QStringList{NotInstalled});
    Under.Help().ShowContext(HelpContexts::MainWindow);
    // The message comes once for each request, not once for each run.
    QCOMPARE(Under.Warnings(), (QStringList{NotInstalled, NotInstalled}));
    Under.Help().CloseAll();
    QCOMPARE(Under.Warnings().size(), 2);
    QVERIFY(Under.Help().Window() == nullptr);
    QCOMPARE(VisibleWindows(), QWidgetList());
}

void THelpWindowTests::HelpFileRemovedWhileRunning() {
    QTemporaryDir Folder;
    const QString HelpFile = Folder.filePath("orvinder.qch");
    CopyHelpFile(HelpFile);
    THelpUnderTest Under(HelpFile);
    Under.Help().ShowContext(HelpContexts::MainWindow);
    QCOMPARE(Under.Warnings(), QStringList());

    // The file goes while its page is on the screen. The next request must notice this and give
    // the message, although the help system has already read from that file.
    QVERIFY(QFile::remove(HelpFile));
    Under.Help().ShowContext(HelpContexts::Errors);
    QCOMPARE(Under.Warnings(), QStringList{NotInstalled});
    // The window stays as it was.
    QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));
    Under.Help().CloseAll();
}

// Two copies of the program, each with its own help file, share the user's
// collection; each shows the pages of its own help file.
void THelpWindowTests::HelpFileOfAnotherCopyOfTheProgram() {
    QTemporaryDir Folder;
    // The folder "shared" does not exist yet; making it is left to the help system.
    const QString Collection = Folder.filePath("shared/help.qhc");
    const QString Older = Folder.filePath("older/orvinder.qch");
    const QString Newer = Folder.filePath("newer/orvinder.qch");
    QVERIFY(QDir().mkpath(Folder.filePath("older")));
    QVERIFY(QFile::copy(OlderHelpFile(), Older));
    CopyHelpFile(Newer);
    // The second round goes back to the older file after the collection was last used with the
    // newer one, so the change is tested in both directions.
    for (int Round = 0; Round < 2; ++Round) {
        {
            // The inner block ends the first help system before the next one opens the same
            // collection.
            THelpUnderTest Under(Older, Collection);
            Under.Help().ShowContext(HelpContexts::MainWindow);
            QCOMPARE(Under.Warnings(), QStringList());
            // The same context leads to another page in the older file, so the page name tells
            // which of the two files was used.
            QCOMPARE(Under.PageName(), QStringLiteral("older.html"));
            Under.Help().CloseAll();
        }
        THelpUnderTest Under(Newer, Collection);
        Under.Help().ShowContext(HelpContexts::MainWindow);
        QCOMPARE(Under.Warnings(), QStringList());
        QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));
        Under.Help().CloseAll();
    }
}

void THelpWindowTests::NotInstalledBox() {
    // In the other tests the message is recorded and no box is made, so the box is checked here by
    // itself, without being shown.
    const std::unique_ptr<QMessageBox> Box = THookHelpSystem::CreateHelpNotInstalledBox(
        QStringLiteral("Orvinder"), QStringLiteral("Orvinder Help is not installed on this PC."));
    QCOMPARE(Box->windowTitle(), QStringLiteral("Orvinder"));
    QCOMPARE(Box->text(), QStringLiteral("Orvinder Help is not installed on this PC."));
    QCOMPARE(Box->icon(), QMessageBox::Warning);
    QCOMPARE(Box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // The context None keeps F1 in this box from asking for help, which has just been found
    // missing.
    QCOMPARE(Box->property(HelpContextProperty), QVariant(HelpContexts::None));
}

namespace {

// An absolute path as this system writes it: on Windows a path from the root
// names a drive too.
QString OnDrive(const QString& Path) {
#ifdef Q_OS_WIN
    return QStringLiteral("C:") + Path;
#else
    return Path;
#endif
}

} // namespace

void THelpWindowTests::HelpFileBesideTheExecutable_data() {
    QTest::addColumn<QString>("Executable");
    QTest::addColumn<QString>("HelpFile");
    QTest::newRow("no extension") << OnDrive("/opt/orvinder/bin/orvinder")
                                  << OnDrive("/opt/orvinder/bin/orvinder.qch");
    QTest::newRow("extension") << OnDrive("/opt/orvinder/Orvinder.exe")
                               << OnDrive("/opt/orvinder/Orvinder.qch");
    QTest::newRow("dots in the name") << OnDrive("/opt/orvinder-1.0/orvinder.test.bin")
                                      << OnDrive("/opt/orvinder-1.0/orvinder.test.qch");
}

void THelpWindowTests::HelpFileBesideTheExecutable() {
    QFETCH(QString, Executable);
    QFETCH(QString, HelpFile);
    QCOMPARE(THookHelpSystem::HelpFileFor(Executable), HelpFile);
}

void THelpWindowTests::HelpFilesOfTheExecutable_data() {
    QTest::addColumn<QString>("Executable");
    QTest::addColumn<QStringList>("HelpFiles");
    QTest::newRow("installed") << OnDrive("/usr/bin/orvinder")
                               << QStringList{OnDrive("/usr/bin/orvinder.qch"),
                                              OnDrive("/usr/share/orvinder/orvinder.qch")};
    QTest::newRow("extension") << OnDrive("/opt/orvinder/Orvinder.exe")
                               << QStringList{OnDrive("/opt/orvinder/Orvinder.qch"),
                                              OnDrive("/opt/share/orvinder/Orvinder.qch")};
    QTest::newRow("folder with ..")
        << OnDrive("/home/user/../opt/bin/orvinder")
        << QStringList{OnDrive("/home/opt/bin/orvinder.qch"),
                       OnDrive("/home/opt/share/orvinder/orvinder.qch")};
}

void THelpWindowTests::HelpFilesOfTheExecutable() {
    QFETCH(QString, Executable);
    QFETCH(QStringList, HelpFiles);
    QCOMPARE(THookHelpSystem::HelpFilesFor(Executable), HelpFiles);
}

// An installed program has its help file in the data folder; a help file beside
// the executable, when there is a readable one, comes first. Both are looked for
// at every request.
void THelpWindowTests::HelpFileInTheInstalledDataFolder() {
    QTemporaryDir Prefix;
    const QString Executable = Prefix.filePath("bin/orvinder");
    const QString Beside = Prefix.filePath("bin/orvinder.qch");
    const QString Installed = Prefix.filePath("share/orvinder/orvinder.qch");
    // The bin folder is made here because the files put into it later are made with QFile, which
    // makes no folders. CopyHelpFile makes the data folder itself.
    QVERIFY(QDir().mkpath(Prefix.filePath("bin")));
    CopyHelpFile(Installed);
    THelpUnderTest Under(THookHelpSystem::HelpFilesFor(Executable));

    Under.Help().ShowContext(HelpContexts::MainWindow);
    QCOMPARE(Under.Warnings(), QStringList());
    QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));

    // The same help system and the same context now give the older page, so the new file was found
    // without a restart.
    QVERIFY(QFile::copy(OlderHelpFile(), Beside));
    Under.Help().ShowContext(HelpContexts::MainWindow);
    QCOMPARE(Under.PageName(), QStringLiteral("older.html"));

    // An empty file beside the executable is no help file; the installed one is used.
    QVERIFY(QFile::remove(Beside));
    {
        // The block closes the file at once and leaves it with a length of zero.
        QFile Empty(Beside);
        QVERIFY(Empty.open(QIODevice::WriteOnly));
    }
    Under.Help().ShowContext(HelpContexts::Chooser);
    QCOMPARE(Under.Warnings(), QStringList());
    QCOMPARE(Under.PageName(), QStringLiteral("choosing-a-database.html"));

    // What remains is the empty file beside the executable. It exists but is of no use, so the
    // request ends with the message.
    QVERIFY(QFile::remove(Installed));
    Under.Help().ShowContext(HelpContexts::MainWindow);
    QCOMPARE(Under.Warnings(), QStringList{NotInstalled});
    Under.Help().CloseAll();
}

// A QApplication is needed here, as the tests show windows and click buttons.
QTEST_MAIN(THelpWindowTests)
#include "HelpWindowTests.moc"
