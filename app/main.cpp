// The program's entry: the application, the command line and the main window.
#include "ChooseDB.h"
#include "ErrorReport.h"
#include "HelpKeyFilter.h"
#include "HelpSystem.h"
#include "HookHelpSystem.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "RestoreDialog.h"
#include "Text.h"
#include "TreeForm.h"
#include "TreeImages.h"
#include "saving/HostFileSystem.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <memory>

namespace {

// The window program's own words, for a translation to replace.
QString Words(const char* Text) {
    return QCoreApplication::translate("CommandLine", Text);
}

// The options and arguments the program takes.
void DescribeCommandLine(QCommandLineParser& Parser) {
    Parser.setApplicationDescription(
        Words("Copies definitions from one Quorvale database to another."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(QStringLiteral("source"),
                                 Words("The source database: its folder or its control.ged."),
                                 QStringLiteral("[SOURCE"));
    Parser.addPositionalArgument(QStringLiteral("destination"),
                                 Words("The destination database, the same way."),
                                 QStringLiteral("[DESTINATION]]"));
}

// Whether the arguments ask only for the help text or the version, which need no
// display: a terminal without one must still be able to show them.
bool AsksForTextOnly(int ArgumentCount, char* Arguments[]) {
    for (int Index = 1; Index < ArgumentCount; ++Index) {
        const QByteArray Argument(Arguments[Index]);
        if (Argument == "--") {
            return false;
        }
        if (Argument == "-h" || Argument == "-?" || Argument == "--help" ||
            Argument == "--help-all" || Argument == "-v" || Argument == "--version") {
            return true;
        }
    }
    return false;
}

// Qt prints the name and the version for --version, on a terminal or, on Windows
// without one, in a message box; the licence line goes under the version so that it
// is printed in either place too.
void NameApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(Orvinder::ApplicationTitle));
    QCoreApplication::setApplicationVersion(
        QStringLiteral(ORVINDER_VERSION "\n" ORVINDER_LICENCE_LINE));
}

} // namespace

int main(int ArgumentCount, char* Arguments[]) {
    using namespace Orvinder;
    if (AsksForTextOnly(ArgumentCount, Arguments)) {
        // The parser prints the text and ends the program.
        QCoreApplication Application(ArgumentCount, Arguments);
        NameApplication();
        QCommandLineParser Parser;
        DescribeCommandLine(Parser);
        Parser.process(Application);
    }

    QApplication Application(ArgumentCount, Arguments);
    NameApplication();
    // Lets the desktop match the window with its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(ORVINDER_DESKTOP_ID));
    QApplication::setWindowIcon(ProgramIcon());

    QCommandLineParser Parser;
    DescribeCommandLine(Parser);
    Parser.process(Application);
    const QStringList Databases = Parser.positionalArguments();
    if (Databases.size() > 2) {
        Parser.showHelp(2);
    }

    TMessageBoxDialogs Dialogs;
    TMessageBoxErrorReport Errors;
    TMountedVolumes Volumes;
    TChooseDBFactory Choosers(Errors, Volumes);
    THostFileSystem Files;

    // Help reads the help file beside the executable or in the installed data
    // folder; F1 reaches it through a filter on the application, since shortcuts
    // are blocked while a box is modal.
    std::unique_ptr<THelpSystem> Help = std::make_unique<THookHelpSystem>(
        THookHelpSystem::HelpFilesFor(QApplication::applicationFilePath()));
    THelpKeyFilter HelpKeys(*Help);
    Application.installEventFilter(&HelpKeys);

#ifdef Q_OS_WIN
    const QString UserConfiguration = qEnvironmentVariable("APPDATA");
#else
    const QString UserConfiguration = qEnvironmentVariable("XDG_CONFIG_HOME");
#endif
    const QString SettingsPath =
        SettingsFilePath(QApplication::applicationFilePath(), UserConfiguration, QDir::homePath());
    TTreeForm Window(PathFromQString(SettingsPath),
                     TTreeFormServices{Dialogs, Errors, Choosers, Files, Help.get()});
    Window.KeepHistoryIn(WindowHistoryFolder());
    Window.show();
    Window.OpenDatabases(Databases);
    return QApplication::exec();
}
