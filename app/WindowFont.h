// The font of the program's windows.
#pragma once

#include <QFont>

namespace Orvinder {

// The system's sans-serif at 8 point, the size every fixed caption was laid out for.
inline QFont WindowFont(int PointSize = 8) {
    QFont Font(QStringLiteral("Sans Serif"), PointSize);
    Font.setStyleHint(QFont::SansSerif);
    return Font;
}

} // namespace Orvinder
