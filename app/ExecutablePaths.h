// Files that live beside the program: its settings file and its help file.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace Orvinder {

// The executable's path with its extension replaced by Extension (".INI", ".qch");
// a name without an extension gets Extension added.
inline QString BesideExecutable(const QString& ExecutablePath, const QString& Extension) {
    const QFileInfo Executable(ExecutablePath);
    const QString BaseName = Executable.completeBaseName().isEmpty()
                                 ? Executable.fileName()
                                 : Executable.completeBaseName();
    return Executable.absoluteDir().filePath(BaseName + Extension);
}

} // namespace Orvinder
