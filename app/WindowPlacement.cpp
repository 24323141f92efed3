// The main window's position, size and maximised state, read from and written to the settings file.
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace Orvinder {

namespace {

// Never so small that a control would be cut off.
constexpr int SmallestWidth = 513;
constexpr int SmallestHeight = 449;

} // namespace

TWindowPlacement::TWindowPlacement(QWidget& Window, TSettings& Settings, QSize Least,
                                   QSpacerItem& Margins)
    : QObject(&Window), Window(Window), Settings(Settings), Least(Least), Margins(Margins),
      MarginsWithoutFrame(Margins.sizeHint()), Wanted(Least), Normal(Least) {
    Window.setMinimumSize(Least);
    Window.resize(Least);
    Window.installEventFilter(this);
}

void TWindowPlacement::Restore() {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const QSize Display = Screen != nullptr ? Screen->geometry().size() : QSize();
    const int Left = Settings.ReadInteger(SettingsKeys::Form, SettingsKeys::Left,
                                          (Display.width() - Least.width()) / 2);
    const int Top = Settings.ReadInteger(SettingsKeys::Form, SettingsKeys::Top,
                                         (Display.height() - Least.height()) / 2);
    Window.move(Left, Top);
    // The size as read, never below the least; the frame is taken off once known.
    const int Width = Settings.ReadInteger(SettingsKeys::Form, SettingsKeys::Width, Least.width());
    const int Height =
        Settings.ReadInteger(SettingsKeys::Form, SettingsKeys::Height, Least.height());
    Wanted = QSize(std::max(Width, Least.width()), std::max(Height, Least.height()));
    Window.resize(Wanted);
    Normal = Wanted;
    if (Settings.ReadInteger(SettingsKeys::Form, SettingsKeys::Maximised, 0) != 0) {
        Window.setWindowState(Window.windowState() | Qt::WindowMaximized);
    }
}

void TWindowPlacement::Remember() {
    Settings.WriteInteger(SettingsKeys::Form, SettingsKeys::Left, Window.pos().x());
    Settings.WriteInteger(SettingsKeys::Form, SettingsKeys::Top, Window.pos().y());
    const bool Maximised = Window.isMaximized();
    const QSize Outer = Maximised ? Normal : Window.size() + Frame;
    Settings.WriteInteger(SettingsKeys::Form, SettingsKeys::Width, Outer.width());
    Settings.WriteInteger(SettingsKeys::Form, SettingsKeys::Height, Outer.height());
    Settings.WriteInteger(SettingsKeys::Form, SettingsKeys::Maximised, Maximised ? 1 : 0);
}

bool TWindowPlacement::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == &Window && Event->type() == QEvent::Show && !Fitted) {
        Fitted = true;
        // The frame's size is known only once the window system has framed the window.
        QTimer::singleShot(0, this, [this] { FitOuterSize(); });
    }
    if (Watched == &Window && Event->type() == QEvent::Resize &&
        (Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
        Normal = Window.size() + Frame;
    }
    return QObject::eventFilter(Watched, Event);
}

void TWindowPlacement::FitOuterSize() {
    if (Window.isMaximized()) {
        return;
    }
    Frame = Window.frameGeometry().size() - Window.size();
    if (Frame.width() > 0 || Frame.height() > 0) {
        Margins.changeSize(std::max(MarginsWithoutFrame.width() - Frame.width(), 8),
                           std::max(MarginsWithoutFrame.height() - Frame.height(), 8),
                           QSizePolicy::Maximum, QSizePolicy::Maximum);
        Window.layout()->invalidate();
        Window.setMinimumSize(std::max(Least.width() - Frame.width(), SmallestWidth),
                              std::max(Least.height() - Frame.height(), SmallestHeight));
        Window.resize(std::max(Wanted.width() - Frame.width(), SmallestWidth),
                      std::max(Wanted.height() - Frame.height(), SmallestHeight));
    }
}

} // namespace Orvinder
