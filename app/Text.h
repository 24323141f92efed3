// Conversions between the core's byte strings and Qt's strings.
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace Orvinder {

// Definition files carry bytes with no code page: shown as UTF-8 when they are
// valid UTF-8, else byte for byte as Latin-1, so that no byte is lost in display.
inline QString ToQString(std::string_view Bytes) {
    const auto Size = static_cast<qsizetype>(Bytes.size());
    if (QByteArrayView(Bytes.data(), Size).isValidUtf8()) {
        return QString::fromUtf8(Bytes.data(), Size);
    }
    return QString::fromLatin1(Bytes.data(), Size);
}

// File names go through the system's file-name encoding both ways.
inline QString PathToQString(std::string_view Path) {
    return QFile::decodeName(QByteArray(Path.data(), static_cast<qsizetype>(Path.size())));
}

inline std::string PathFromQString(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

} // namespace Orvinder
