// Files that belong to the program: beside the executable, or in its installed data folder.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace Orvinder {

// The name of the executable at ExecutablePath with its extension replaced by
// Extension (".INI", ".qch"); a name without an extension gets Extension added.
inline QString ExecutableFileName(const QString& ExecutablePath, const QString& Extension) {
    const QFileInfo Executable(ExecutablePath);
    const QString BaseName = Executable.completeBaseName().isEmpty()
                                 ? Executable.fileName()
                                 : Executable.completeBaseName();
    return BaseName + Extension;
}

// That name in the executable's own folder.
inline QString BesideExecutable(const QString& ExecutablePath, const QString& Extension) {
    return QFileInfo(ExecutablePath)
        .absoluteDir()
        .filePath(ExecutableFileName(ExecutablePath, Extension));
}

// The data folder of an installed program: "../share/orvinder" from the
// executable's folder, as the install puts "bin/orvinder" and
// "share/orvinder/orvinder.qch" under one prefix.
inline QString InstalledDataFolder(const QString& ExecutablePath) {
    const QDir Folder = QFileInfo(ExecutablePath).absoluteDir();
    return QDir::cleanPath(Folder.filePath(QStringLiteral("../share/orvinder")));
}

// The executable's name with Extension in that data folder.
inline QString InInstalledDataFolder(const QString& ExecutablePath, const QString& Extension) {
    return QDir(InstalledDataFolder(ExecutablePath))
        .filePath(ExecutableFileName(ExecutablePath, Extension));
}

// The uninstaller that the Windows installer puts beside the programs it installs.
inline constexpr const char* WindowsUninstaller = "Uninstall.exe";

// Whether the executable was installed rather than unpacked or built: its data folder
// is there, or, on Windows, the installer's uninstaller stands beside it.
inline bool IsInstalled(const QString& ExecutablePath) {
    if (QFileInfo(InstalledDataFolder(ExecutablePath)).isDir()) {
        return true;
    }
#ifdef Q_OS_WIN
    return QFileInfo(ExecutablePath).absoluteDir().exists(QLatin1String(WindowsUninstaller));
#else
    return false;
#endif
}

} // namespace Orvinder
