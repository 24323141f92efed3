// The program's entry: the application, the command line and the main window.
#include "ChooseDBase.h"
#include "ErrorReport.h"
#include "HelpKeyFilter.h"
#include "HelpSystem.h"
#include "HookHelpSystem.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "Text.h"
#include "TreeViews.h"
#include "saving/FileSystem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <memory>

int main(int ArgumentCount, char* Arguments[]) {
    using namespace Orvinder;

    QApplication Application(ArgumentCount, Arguments);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(ORVINDER_VERSION));
    // Lets the desktop match the window with its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(ORVINDER_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvinder/images/orvinder.svg")));

    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral("Copies definitions from one Quorvale database to another."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(
        QStringLiteral("source"),
        QStringLiteral("The source database: its folder or its control.ged."),
        QStringLiteral("[SOURCE"));
    Parser.addPositionalArgument(QStringLiteral("destination"),
                                 QStringLiteral("The destination database, the same way."),
                                 QStringLiteral("[DESTINATION]]"));
    Parser.process(Application);
    const QStringList Databases = Parser.positionalArguments();
    if (Databases.size() > 2) {
        Parser.showHelp(2);
    }

    TMessageBoxDialogs Dialogs;
    TMessageBoxErrorReport Errors;
    TMountedVolumes Volumes;
    TChooseDBFactory Choosers(Errors, Volumes);
    TPosixFileSystem Files;

    // Help reads the help file beside the executable or in the installed data
    // folder; F1 reaches it through a filter on the application, since shortcuts
    // are blocked while a box is modal.
    std::unique_ptr<THelpSystem> Help = std::make_unique<THookHelpSystem>(
        THookHelpSystem::HelpFilesFor(QApplication::applicationFilePath()));
    THelpKeyFilter HelpKeys(*Help);
    Application.installEventFilter(&HelpKeys);

    const QString SettingsPath =
        SettingsFilePath(QApplication::applicationFilePath(),
                         qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    TTreeForm Window(PathFromQString(SettingsPath),
                     TTreeFormServices{Dialogs, Errors, Choosers, Files, Help.get()});
    Window.show();
    Window.OpenDatabases(Databases);
    return QApplication::exec();
}
