// The font of the program's windows.
#pragma once

#include <QFont>
#include <QGuiApplication>

namespace Orvinder {

// The system's user-interface font at 8 point, the size every fixed caption was laid
// out for. On Windows that is the font the system gives its own dialogs (Segoe UI
// on current versions), which Qt takes as the application's font; elsewhere the
// system's sans-serif. The screen's scale applies to it as to every size in the
// window.
inline QFont WindowFont(int PointSize = 8) {
#ifdef Q_OS_WIN
    QFont Font = QGuiApplication::font();
    Font.setPointSize(PointSize);
#else
    QFont Font(QStringLiteral("Sans Serif"), PointSize);
    Font.setStyleHint(QFont::SansSerif);
#endif
    return Font;
}

} // namespace Orvinder
