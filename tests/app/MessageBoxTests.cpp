// Message boxes of the core's messages, the default error report and the handler wrapper.
#include "AppTestSupport.h"
#include "ErrorReport.h"
#include "HelpSystem.h"
#include "MessageBoxes.h"
#include "definitions/GedErrors.h"
#include "dialogs/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <stdexcept>

// Opens real message boxes and reads them from inside their own modal loop. A test first registers
// a callback through SeeAndAnswer, then makes the call that opens the box and blocks; the callback
// fills a TSeenBox and presses a key, and the checks run once the call has returned. The handler
// wrapper is tested without a box, with error reports that record the texts or throw. The three
// declarations make the enums usable as column types, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Orvinder::TMessageType)
Q_DECLARE_METATYPE(Orvinder::TButtons)
Q_DECLARE_METATYPE(Orvinder::TAnswer)

namespace Orvinder {

namespace {

// What a test saw of the box that opened.
struct TSeenBox {
    bool Seen = false;
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    QMessageBox::StandardButton Escape = QMessageBox::NoButton;
    int ButtonCount = 0;
    QVariant HelpContext;
    QPoint Position;
    QPoint CentredPosition;
};

// Looks at the next box that opens, then answers it with Key.
void SeeAndAnswer(TSeenBox& Seen, Qt::Key Key) {
    // Has to be registered before the box opens, because the opening call does not return until
    // the box is answered. Seen is captured by reference and must outlive the box; Key is copied.
    Testing::WhenModalOpens([&Seen, Key](QWidget& Modal) {
        auto* Box = qobject_cast<QMessageBox*>(&Modal);
        // QVERIFY returns from this lambda alone. Seen.Seen is set after it, so a modal of another
        // type leaves the flag false and the test's own check of it fails as well.
        QVERIFY(Box != nullptr);
        Seen.Seen = true;
        Seen.Caption = Box->windowTitle();
        Seen.Text = Box->text();
        Seen.Icon = Box->icon();
        Seen.Buttons = Box->standardButtons();
        Seen.Default = Box->standardButton(Box->defaultButton());
        Seen.Escape = Box->standardButton(Box->escapeButton());
        // Counted apart from the standard flags, so that a custom button, which standardButtons()
        // does not report, is noticed too.
        Seen.ButtonCount = static_cast<int>(Box->buttons().size());
        Seen.HelpContext = Box->property(HelpContextProperty);
        Seen.Position = Box->pos();
        const QRect Screen = QGuiApplication::primaryScreen()->geometry();
        const QSize Outer = Box->frameGeometry().size();
        // The centre is worked out from the outer size, frame included. On a screen of 800 x 600
        // at (0, 0), a box of 300 x 100 belongs at (250, 250).
        Seen.CentredPosition = {Screen.x() + (Screen.width() - Outer.width()) / 2,
                                Screen.y() + (Screen.height() - Outer.height()) / 2};
        // Comes last because the key ends the box: whatever a test wants to know must have been
        // read by now.
        QTest::keyClick(Box, Key);
    });
}

// A small active window in the screen's corner: a box that is centred over its
// parent instead of the screen shows up elsewhere.
class TCornerWindow {
public:
    TCornerWindow() {
        Window.setGeometry(0, 0, 120, 90);
        Window.show();
        Window.activateWindow();
        // A QVERIFY here would leave the constructor and not the test, so the outcome of the wait
        // is kept in Ready and the test checks it before it opens a box.
        Ready = QTest::qWaitForWindowActive(&Window);
    }
    bool Ready = false;

private:
    QWidget Window;
};

} // namespace

class TMessageBoxTests : public QObject {
    Q_OBJECT
private slots:
    void BoxesOfEveryKind_data();
    void BoxesOfEveryKind();
    void ReapplyButton();
    void ErrorReportBox();
    void HandlerWrapperReportsEveryError_data();
    void HandlerWrapperReportsEveryError();
    void HandlerThatEndsNormallyReportsNothing();
    void FailingReportStopsNothing();
};

void TMessageBoxTests::BoxesOfEveryKind_data() {
    QTest::addColumn<TMessageType>("Type");
    QTest::addColumn<TButtons>("Buttons");
    QTest::addColumn<int>("Context");
    QTest::addColumn<int>("Key");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<int>("Icon");
    QTest::addColumn<int>("Shown");
    QTest::addColumn<int>("Default");
    QTest::addColumn<int>("Escape");
    QTest::addColumn<TAnswer>("Answer");

    using enum TMessageType;
    const int Ok = QMessageBox::Ok;
    const int Cancel = QMessageBox::Cancel;
    const int Yes = QMessageBox::Yes;
    const int No = QMessageBox::No;
    QTest::newRow("warning, Esc") << Warning << TButtons::Ok << 110 << int(Qt::Key_Escape)
                                  << "Warning" << int(QMessageBox::Warning) << Ok << Ok << Ok
                                  << TAnswer::Ok;
    QTest::newRow("error, Enter") << Error << TButtons::Ok << 120 << int(Qt::Key_Return) << "Error"
                                  << int(QMessageBox::Critical) << Ok << Ok << Ok << TAnswer::Ok;
    QTest::newRow("information") << Information << TButtons::Ok << 0 << int(Qt::Key_Return)
                                 << "Information" << int(QMessageBox::Information) << Ok << Ok << Ok
                                 << TAnswer::Ok;
    QTest::newRow("yes or no, Enter")
        << Confirmation << TButtons::YesNo << 100 << int(Qt::Key_Return) << "Confirm"
        << int(QMessageBox::Question) << (Yes | No) << Yes << No << TAnswer::Yes;
    QTest::newRow("yes or no, Esc")
        << Confirmation << TButtons::YesNo << 100 << int(Qt::Key_Escape) << "Confirm"
        << int(QMessageBox::Question) << (Yes | No) << Yes << No << TAnswer::No;
    QTest::newRow("OK or Cancel, Enter")
        << Confirmation << TButtons::OkCancel << 100 << int(Qt::Key_Return) << "Confirm"
        << int(QMessageBox::Question) << (Ok | Cancel) << Ok << Cancel << TAnswer::Ok;
    QTest::newRow("OK or Cancel, Esc")
        << Confirmation << TButtons::OkCancel << 100 << int(Qt::Key_Escape) << "Confirm"
        << int(QMessageBox::Question) << (Ok | Cancel) << Ok << Cancel << TAnswer::Cancel;
    // Re-apply is a button of its own beside the standard two.
    QTest::newRow("OK, Re-apply or Cancel, Enter")
        << Confirmation << TButtons::OkReapplyCancel << 100 << int(Qt::Key_Return) << "Confirm"
        << int(QMessageBox::Question) << (Ok | Cancel) << Ok << Cancel << TAnswer::Ok;
    QTest::newRow("OK, Re-apply or Cancel, Esc")
        << Confirmation << TButtons::OkReapplyCancel << 100 << int(Qt::Key_Escape) << "Confirm"
        << int(QMessageBox::Question) << (Ok | Cancel) << Ok << Cancel << TAnswer::Cancel;
}

void TMessageBoxTests::BoxesOfEveryKind() {
    QFETCH(TMessageType, Type);
    QFETCH(TButtons, Buttons);
    QFETCH(int, Context);
    QFETCH(int, Key);
    QFETCH(QString, Caption);
    QFETCH(int, Icon);
    QFETCH(int, Shown);
    QFETCH(int, Default);
    QFETCH(int, Escape);
    QFETCH(TAnswer, Answer);

    const TCornerWindow Corner;
    QVERIFY(Corner.Ready);
    TSeenBox Seen;
    SeeAndAnswer(Seen, static_cast<Qt::Key>(Key));
    TMessageBoxDialogs Dialogs;
    const TAnswer Result = Dialogs.ShowMessage("Record PERSON \xc3\xa9", Type, Buttons, Context);
    QVERIFY(Seen.Seen);
    QCOMPARE(Seen.Caption, Caption);
    QCOMPARE(Seen.Text, QString::fromUtf8("Record PERSON \xc3\xa9"));
    QCOMPARE(int(Seen.Icon), Icon);
    QCOMPARE(int(Seen.Buttons), Shown);
    QCOMPARE(Seen.ButtonCount, Buttons == TButtons::Ok                ? 1
                               : Buttons == TButtons::OkReapplyCancel ? 3
                                                                      : 2);
    QCOMPARE(int(Seen.Default), Default);
    QCOMPARE(int(Seen.Escape), Escape);
    QCOMPARE(Seen.HelpContext, QVariant(Context));
    QCOMPARE(Seen.Position, Seen.CentredPosition);
    QCOMPARE(Result, Answer);
}

// The question about another program's change: its third button answers Re-apply,
// and neither Enter nor Esc reaches it.
void TMessageBoxTests::ReapplyButton() {
    const TCornerWindow Corner;
    QVERIFY(Corner.Ready);
    QStringList Texts;
    bool Clicked = false;
    Testing::WhenModalOpens([&](QWidget& Modal) {
        auto* Box = qobject_cast<QMessageBox*>(&Modal);
        QVERIFY(Box != nullptr);
        for (const QAbstractButton* Button : Box->buttons()) {
            Texts << Button->text().remove('&');
        }
        auto* Reapply = Box->findChild<QPushButton*>("ReapplyBut");
        QVERIFY(Reapply != nullptr);
        QVERIFY(Box->defaultButton() != Reapply);
        QVERIFY(Box->escapeButton() != Reapply);
        QTest::mouseClick(Reapply, Qt::LeftButton);
        Clicked = true;
    });
    TMessageBoxDialogs Dialogs;
    const TAnswer Answer =
        Dialogs.Show(Messages::ChangedByAnotherProgram, {"/home/ann/Parish/control.ged"});
    QVERIFY(Clicked);
    Texts.sort();
    QCOMPARE(Texts, (QStringList{"Cancel", "OK", "Re-apply"}));
    QCOMPARE(Answer, TAnswer::Reapply);
}

// The default report has the program's name as its caption instead of a message type's, and
// carries help context 120, the number the error row above passes in itself.
void TMessageBoxTests::ErrorReportBox() {
    const TCornerWindow Corner;
    QVERIFY(Corner.Ready);
    TSeenBox Seen;
    SeeAndAnswer(Seen, Qt::Key_Escape);
    TMessageBoxErrorReport Errors;
    Errors.ShowError("Open file /x/control.ged: No such file or directory");
    QVERIFY(Seen.Seen);
    QCOMPARE(Seen.Caption, QString("Orvinder"));
    QCOMPARE(Seen.Text, QString("Open file /x/control.ged: No such file or directory"));
    QCOMPARE(Seen.Icon, QMessageBox::Critical);
    QCOMPARE(Seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(Seen.ButtonCount, 1);
    QCOMPARE(Seen.HelpContext, QVariant(120));
    QCOMPARE(Seen.Position, Seen.CentredPosition);
}

// Text is what kinds 0, 2 and 3 throw and what the report must receive unchanged. Kind 1 is thrown
// from numbers: TListIndexError(5, 2) has to build the text with index 5 and 2 lines by itself.
void TMessageBoxTests::HandlerWrapperReportsEveryError_data() {
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Text");
    QTest::newRow("input/output error") << 0 << "Open file /x: Permission denied";
    QTest::newRow("list index error") << 1 << "List index out of bounds (5), list has 2 lines";
    QTest::newRow("any standard exception") << 2 << "bad thing";
    QTest::newRow("out of range") << 3 << "No tree node 9";
}

void TMessageBoxTests::HandlerWrapperReportsEveryError() {
    QFETCH(int, Kind);
    QFETCH(QString, Text);
    Testing::TRecordedErrors Errors;
    bool PastThrow = false;
    const bool Ended = RunHandler(Errors, [&] {
        switch (Kind) {
        case 0:
            throw TInputOutputError(Text.toStdString());
        case 1:
            throw TListIndexError(5, 2);
        case 2:
            throw std::runtime_error(Text.toStdString());
        default:
            throw std::out_of_range(Text.toStdString());
        }
        // Every case above throws, so this is reached only if a throw did not leave the handler.
        PastThrow = true;
    });
    QVERIFY(!Ended);
    QVERIFY(!PastThrow);
    // Comparing the whole list also proves that the error was reported once and not repeated.
    QCOMPARE(Errors.Texts, std::vector<std::string>{Text.toStdString()});
}

void TMessageBoxTests::HandlerThatEndsNormallyReportsNothing() {
    Testing::TRecordedErrors Errors;
    int Runs = 0;
    // The result true stands for a handler that ended normally; the counter shows that it really
    // ran, and once.
    QVERIFY(RunHandler(Errors, [&] { ++Runs; }));
    QCOMPARE(Runs, 1);
    QVERIFY(Errors.Texts.empty());
}

void TMessageBoxTests::FailingReportStopsNothing() {
    class TThrowingErrors final : public TErrorReport {
    public:
        void ShowError(const std::string&) override { throw std::runtime_error("no box"); }
    } Errors;
    // The report throws while the first error is being handled. RunHandler must stop that second
    // exception too and still return false; if it escaped, the test would fail.
    QVERIFY(!RunHandler(Errors, [] { throw std::runtime_error("first"); }));
}

} // namespace Orvinder

// Supplies main with the QApplication that widgets need. The include after it brings in the
// generated code of the Q_OBJECT class, which is declared in a source file and not in a header.
QTEST_MAIN(Orvinder::TMessageBoxTests)
#include "MessageBoxTests.moc"
