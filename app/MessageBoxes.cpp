// Modal message boxes for the core's questions and for errors.
#include "MessageBoxes.h"

#include "HelpSystem.h"
#include "Text.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace Orvinder {

// Puts the core's questions and error texts into modal Qt boxes and waits for the answer.
// ShowMessage and ShowError both build a TCentredMessageBox on the stack, take its parent from
// BoxParent, set its buttons and run exec; showing the box then triggers the showEvent override,
// which moves it to the middle of the screen. ShowMessage finally maps the clicked button back to
// a TAnswer.
TCentredMessageBox::TCentredMessageBox(Icon BoxIcon, const QString& Caption, const QString& Text,
                                       int HelpContext, QWidget* Parent)
    : QMessageBox(BoxIcon, Caption, Text, NoButton, Parent) {
    setProperty(HelpContextProperty, HelpContext);
}

void TCentredMessageBox::showEvent(QShowEvent* Event) {
    QMessageBox::showEvent(Event);
    // Runs after the base class has handled the event, since the frame size is needed here. On a
    // 1920 x 1080 screen at (0, 0), a 400 x 200 box goes to (760, 440); adding Area.x() and
    // Area.y() keeps this right when the screen does not start at the origin.
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
        const QRect Area = Screen->geometry();
        const QSize Outer = frameGeometry().size();
        move(Area.x() + (Area.width() - Outer.width()) / 2,
             Area.y() + (Area.height() - Outer.height()) / 2);
    }
}

namespace {

// The window a box opened now belongs to: the open modal dialog, else the active window.
QWidget* BoxParent() {
    // A modal dialog comes first so that a box opened from inside it becomes its child and stays
    // above it. With no active window either, the result is null and the box has no parent.
    if (QWidget* Modal = QApplication::activeModalWidget()) {
        return Modal;
    }
    return QApplication::activeWindow();
}

QMessageBox::Icon IconOf(TMessageType Type) {
    switch (Type) {
    case TMessageType::Warning:
        return QMessageBox::Warning;
    case TMessageType::Error:
        return QMessageBox::Critical;
    case TMessageType::Information:
        return QMessageBox::Information;
    case TMessageType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TAnswer TMessageBoxDialogs::ShowMessage(const std::string& Text, TMessageType Type,
                                        TButtons Buttons, int HelpContext) {
    TCentredMessageBox Box(IconOf(Type), ToQString(CaptionOf(Type)), ToQString(Text), HelpContext,
                           BoxParent());
    const QAbstractButton* Reapply = nullptr;
    switch (Buttons) {
    case TButtons::Ok:
        Box.setStandardButtons(QMessageBox::Ok);
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Ok);
        break;
    case TButtons::OkCancel:
        Box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Cancel);
        break;
    case TButtons::YesNo:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Box.setDefaultButton(QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::No);
        break;
    case TButtons::OkReapplyCancel: {
        Box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        // A button of its own beside OK and Cancel, placed where the platform puts
        // an action of a dialog.
        QPushButton* Button = Box.addButton(tr("Re-apply"), QMessageBox::ActionRole);
        Button->setObjectName(QStringLiteral("ReapplyBut"));
        Reapply = Button;
        Box.setDefaultButton(QMessageBox::Ok);
        Box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    }
    Box.exec();
    if (Reapply != nullptr && Box.clickedButton() == Reapply) {
        return TAnswer::Reapply;
    }
    switch (Box.standardButton(Box.clickedButton())) {
    case QMessageBox::Ok:
        return TAnswer::Ok;
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        return TAnswer::Cancel;
    }
}

void TMessageBoxErrorReport::ShowError(const std::string& Text) {
    TCentredMessageBox Box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                           ToQString(Text), HelpContexts::Errors, BoxParent());
    Box.setStandardButtons(QMessageBox::Ok);
    Box.setDefaultButton(QMessageBox::Ok);
    Box.setEscapeButton(QMessageBox::Ok);
    Box.exec();
}

} // namespace Orvinder
