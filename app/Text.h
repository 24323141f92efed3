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

// File names go through the core's path encoding both ways: on Windows UTF-8,
// which the core turns into UTF-16 at each call (Qt's file-name encoding would be
// the ANSI code page there, which cannot hold every name); elsewhere the
// system's file-name encoding.
inline QString PathToQString(std::string_view Path) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(Path.data(), static_cast<qsizetype>(Path.size()));
#else
    return QFile::decodeName(QByteArray(Path.data(), static_cast<qsizetype>(Path.size())));
#endif
}

inline std::string PathFromQString(const QString& Path) {
#ifdef Q_OS_WIN
    return Path.toUtf8().toStdString();
#else
    return QFile::encodeName(Path).toStdString();
#endif
}

} // namespace Orvinder
