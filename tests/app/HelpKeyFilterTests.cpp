// F1 routing: the topic of the modal box or window in front, and help beside a modal box.
#include "HelpKeyFilter.h"
#include "HelpTestSupport.h"
#include "HelpWindow.h"
#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace Orvinder;
using namespace Orvinder::Testing;

namespace {

// A top-level window with a line edit in it, and the help context given (none
// when Context is empty).
std::unique_ptr<QWidget> WindowWithContext(std::optional<int> Context) {
    // The caller owns the window. The layout and the line edit are its children and are deleted
    // with it.
    auto Window = std::make_unique<QWidget>();
    auto* Layout = new QVBoxLayout(Window.get());
    auto* Edit = new QLineEdit(Window.get());
    Edit->setObjectName("Edit");
    Layout->addWidget(Edit);
    // Without a context the property stays unset, which is a different case from
    // HelpContexts::None: unset lets the search go on to the parent, None ends it.
    if (Context) {
        Window->setProperty(HelpContextProperty, *Context);
    }
    return Window;
}

// Waits for activation, which the window system may grant only after show has returned. A failed
// QVERIFY returns from this helper and not from the test that called it, so the test runs on
// although it is already marked as failed.
void ShowActive(QWidget& Window) {
    Window.show();
    Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
}

} // namespace

// For each test a fresh filter is put on the application and sends its requests to Recorder, where
// the test reads the contexts asked for as strings. The last test swaps in a filter over a real
// help system, to see the pages themselves and the way the help window works beside a modal box.
class THelpKeyFilterTests final : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void F1InWindow_data();
    void F1InWindow();
    void OtherKeysPassOn_data();
    void OtherKeysPassOn();
    void F1InModalMessageBox_data();
    void F1InModalMessageBox();
    void F1InModalDialogWithoutContextTakesItsOwners();
    void ContextOfNestedWidgets();
    void HelpBesideModalBoxIsNotBlocked();

private:
    // Declared before Filter, which is made over it: members are destroyed in reverse order, so
    // the filter goes first.
    TRecordedHelpRequests Recorder;
    std::unique_ptr<THelpKeyFilter> Filter;
};

void THelpKeyFilterTests::init() {
    // Test mode sends the standard locations to folders for tests, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // One test object serves all the tests, so requests left by the test before would otherwise be
    // counted again.
    Recorder.Requests.clear();
    Filter = std::make_unique<THelpKeyFilter>(Recorder);
    // A filter on the application object sees an event before the widget it is meant for,
    // whichever window that widget is in.
    qApp->installEventFilter(Filter.get());
}

void THelpKeyFilterTests::cleanup() {
    // Qt ignores the removal of a filter that is not installed, so a test that has already taken
    // this one off can end here too.
    qApp->removeEventFilter(Filter.get());
    Filter.reset();
}

void THelpKeyFilterTests::F1InWindow_data() {
    QTest::addColumn<std::optional<int>>("Context");
    QTest::addColumn<QStringList>("Requests");
    // The recorder keeps contexts as decimal strings, so MainWindow is expected as "80" and
    // Chooser as "90". The last two rows expect no request, one because the context is None and
    // one because there is no context.
    QTest::newRow("main window") << std::optional<int>(HelpContexts::MainWindow)
                                 << QStringList{"80"};
    QTest::newRow("chooser") << std::optional<int>(HelpContexts::Chooser) << QStringList{"90"};
    QTest::newRow("no help of its own") << std::optional<int>(HelpContexts::None) << QStringList{};
    QTest::newRow("no context") << std::optional<int>() << QStringList{};
}

// The key goes to the line edit that has the focus; the window's context applies.
void THelpKeyFilterTests::F1InWindow() {
    QFETCH(std::optional<int>, Context);
    QFETCH(QStringList, Requests);
    const auto Window = WindowWithContext(Context);
    ShowActive(*Window);
    auto* Edit = Window->findChild<QLineEdit*>("Edit");
    Edit->setFocus();
    // The key is sent to the native window and not to the widget, so that Qt routes it to the
    // focus as it would a real key. The line edit has no context itself, and the filter has to
    // find the one on the window above it.
    QTest::keyClick(Window->windowHandle(), Qt::Key_F1);
    QCOMPARE(Recorder.Requests, Requests);
}

// F1 counts only without modifiers. The columns hold plain integers, which the test casts back to
// Qt's key and modifier types.
void THelpKeyFilterTests::OtherKeysPassOn_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier);
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("Help key") << int(Qt::Key_Help) << int(Qt::NoModifier);
}

void THelpKeyFilterTests::OtherKeysPassOn() {
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    const auto Window = WindowWithContext(HelpContexts::MainWindow);
    ShowActive(*Window);
    QTest::keyClick(Window->windowHandle(), Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
    QCOMPARE(Recorder.Requests, QStringList());
}

void THelpKeyFilterTests::F1InModalMessageBox_data() {
    QTest::addColumn<int>("Context");
    QTest::newRow("question") << HelpContexts::Questions;
    QTest::newRow("warning") << HelpContexts::Warnings;
    QTest::newRow("error") << HelpContexts::Errors;
}

// The main window is active when the box opens over it; the box's context wins.
void THelpKeyFilterTests::F1InModalMessageBox() {
    QFETCH(int, Context);
    const auto Window = WindowWithContext(HelpContexts::MainWindow);
    ShowActive(*Window);
    // The box is on the stack and also a child of Window. Being declared later it is destroyed
    // first and leaves its parent, so the parent does not delete it a second time.
    QMessageBox Box(QMessageBox::Question, "Confirm", "Abandon changes?",
                    QMessageBox::Yes | QMessageBox::No, Window.get());
    Box.setProperty(HelpContextProperty, Context);
    // The modality must be set before the box is shown, as a change on a visible window has no
    // effect until it is shown again. Using show and not exec lets the test go on while the box is
    // open.
    Box.setWindowModality(Qt::ApplicationModal);
    Box.show();
    QCOMPARE(QApplication::activeModalWidget(), &Box);
    QTest::keyClick(Box.button(QMessageBox::No), Qt::Key_F1);
    QCOMPARE(Recorder.Requests, QStringList{QString::number(Context)});
    // F1 was taken: the box did not see it as an answer and is still open.
    QVERIFY(Box.isVisible());
}

void THelpKeyFilterTests::F1InModalDialogWithoutContextTakesItsOwners() {
    const auto Window = WindowWithContext(HelpContexts::MainWindow);
    ShowActive(*Window);
    QDialog Dialog(Window.get());
    auto* Cancel = new QPushButton("Cancel", &Dialog);
    Dialog.setModal(true);
    Dialog.show();
    // Neither the button nor the dialog has a context, so the search climbs from the button
    // through the dialog to the window that owns it and gives 80.
    QTest::keyClick(Cancel, Qt::Key_F1);
    QCOMPARE(Recorder.Requests, QStringList{"80"});

    // The property is set while the dialog is open. The second key press gives 90, which shows
    // that the context is looked up at each press and not remembered.
    Dialog.setProperty(HelpContextProperty, HelpContexts::Chooser);
    QTest::keyClick(Cancel, Qt::Key_F1);
    QCOMPARE(Recorder.Requests, (QStringList{"80", "90"}));
}

void THelpKeyFilterTests::ContextOfNestedWidgets() {
    // The outer widget is declared first, so that the children on the stack are destroyed before
    // their parent.
    QWidget Outer;
    Outer.setProperty(HelpContextProperty, HelpContexts::MainWindow);
    QWidget Middle(&Outer);
    QWidget Inner(&Middle);
    // Neither Inner nor Middle has the property yet, so the value comes from two levels up.
    QCOMPARE(HelpContextOf(&Inner), std::optional<int>(HelpContexts::MainWindow));
    // None is an answer in itself: it ends the search at Middle and hides the context of Outer.
    Middle.setProperty(HelpContextProperty, HelpContexts::None);
    QCOMPARE(HelpContextOf(&Inner), std::optional<int>(HelpContexts::None));
    // Setting an invalid QVariant removes a dynamic property, so Middle is again without a
    // context.
    Middle.setProperty(HelpContextProperty, QVariant());
    Inner.setProperty(HelpContextProperty, HelpContexts::Errors);
    QCOMPARE(HelpContextOf(&Inner), std::optional<int>(HelpContexts::Errors));
    QCOMPARE(HelpContextOf(nullptr), std::optional<int>());
    QWidget Alone;
    QCOMPARE(HelpContextOf(&Alone), std::optional<int>());
}

// With the real help system: F1 in the main window, then F1 in a modal box shows the
// box's topic, and the help window still takes keys while the box waits.
void THelpKeyFilterTests::HelpBesideModalBoxIsNotBlocked() {
    // The recording filter is taken off first, so that F1 is handled by the filter over the real
    // help system.
    qApp->removeEventFilter(Filter.get());
    THelpUnderTest Under;
    // Declared after Under, so that the filter is destroyed before the help system it refers to.
    THelpKeyFilter RealFilter(Under.Help());
    qApp->installEventFilter(&RealFilter);

    const auto Window = WindowWithContext(HelpContexts::MainWindow);
    ShowActive(*Window);
    QTest::keyClick(Window->windowHandle(), Qt::Key_F1);
    QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));

    QMessageBox Box(QMessageBox::Warning, "Warning", "Too many Reports", QMessageBox::Ok,
                    Window.get());
    Box.setProperty(HelpContextProperty, HelpContexts::Warnings);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.show();
    // The native window must be on the screen before a key can be sent to its handle.
    QVERIFY(QTest::qWaitForWindowExposed(&Box));
    QTest::keyClick(Box.windowHandle(), Qt::Key_F1);
    QCOMPARE(Under.PageName(), QStringLiteral("warnings.html"));
    QCOMPARE(Under.Warnings(), QStringList());

    // Alt+Left in the page goes back, which only happens when the box does not block it.
    THelpWindow& Help = *Under.Help().Window();
    // The box must still be the active modal widget at this point, or the key press below would
    // prove nothing about blocking.
    QVERIFY(QApplication::activeModalWidget() == &Box);
    // The history now holds main-window.html and then warnings.html, so one step back must give
    // main-window.html.
    QTest::keyClick(Help.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(Under.PageName(), QStringLiteral("main-window.html"));

    Box.close();
    Under.Help().CloseAll();
    // RealFilter is a local object, so it is taken off the application before it goes out of
    // scope.
    qApp->removeEventFilter(&RealFilter);
}

QTEST_MAIN(THelpKeyFilterTests)
#include "HelpKeyFilterTests.moc"
