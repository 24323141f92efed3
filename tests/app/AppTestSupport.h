// Stand-ins for the window's services, a rig for the main window, tree walks and helpers for
// modal windows in Qt tests.
#pragma once

#include "ChooseDB.h"
#include "ErrorReport.h"
#include "HelpSystem.h"
#include "TreeForm.h"
#include "TreeModel.h"
#include "platform/Platform.h"
#include "saving/HostFileSystem.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "trees/Tree.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvinder::Testing {

// Text as a file that the program makes holds it: with the host's line ends, CR LF
// on Windows.
inline std::string WithHostLineEnds(const std::string& Text) {
#ifdef Q_OS_WIN
    return QString::fromStdString(Text).replace("\n", "\r\n").toStdString();
#else
    return Text;
#endif
}

// Records the text of every error report instead of showing a box.
class TRecordedErrors final : public TErrorReport {
public:
    void ShowError(const std::string& Text) override { Texts.push_back(Text); }
    std::vector<std::string> Texts;
};

// Choosers that return scripted results: a file name for OK, nothing for Cancel.
class TScriptedChoosers final : public TChooserFactory {
public:
    struct TRequest {
        std::string Role;
        QWidget* Owner;
        bool operator==(const TRequest&) const = default;
    };

    void Result(std::optional<std::string> FileName) { Results.push_back(std::move(FileName)); }

    std::unique_ptr<TDatabaseChooser> CreateChooser(QWidget* Owner, const std::string& Role,
                                                    TSettings& Settings) override;

    std::vector<TRequest> Requests;
    // Choosers made and not yet released.
    int Alive = 0;
    bool AllResultsUsed() const { return Results.empty(); }

private:
    class TChooser;
    std::deque<std::optional<std::string>> Results;
};

// Counts what the window asks of help.
class TRecordingHelp final : public THelpSystem {
public:
    void ShowDefaultTopic() override { ++DefaultTopics; }
    void ShowContext(int HelpContext) override { Contexts.push_back(HelpContext); }
    void CloseAll() override { ++CloseAlls; }
    int DefaultTopics = 0;
    int CloseAlls = 0;
    std::vector<int> Contexts;
};

// The main window with scripted services in a temporary folder of its own, and the
// databases it reads written in that folder. It checks no model: the rigs built on it
// put their own model testers over the trees they look at.
struct TFormRig {
    // Makes the window, with the recording help or, without WithHelp, with none.
    void Open(bool WithHelp);
    // Shows the window made and waits until it is on the screen.
    void Show();

    // Writes a database "Name/control.ged" and gives the definition file's path.
    std::string Database(const std::string& Name, const std::vector<std::string>& Lines);

    // The window's component called Name; fails the test when there is none.
    template <typename TWidget = QWidget>
    TWidget& Find(const char* Name) {
        auto* Widget = Window->findChild<TWidget*>(Name);
        if (Widget == nullptr) {
            QTest::qFail(qPrintable(QString("no component ") + Name), __FILE__, __LINE__);
        }
        return *Widget;
    }
    QPushButton& Button(const char* Name) { return Find<QPushButton>(Name); }
    QTreeView& Tree(const char* Name) { return Find<QTreeView>(Name); }
    QString Label(const char* Name) { return Find<QLabel>(Name).text(); }

    void Click(const char* Name);
    // The chooser of each side gives FileName, as when the user picks it.
    void ChooseSource(const std::string& FileName);
    void ChooseDestination(const std::string& FileName);

    TTempFolder Folder;
    TScriptedDialogs Dialogs;
    TRecordedErrors Errors;
    TScriptedChoosers Choosers;
    THostFileSystem Files;
    TRecordingHelp Help;
    std::string SettingsPath = PathString(Folder.Path() / "orvinder.INI");
    std::unique_ptr<TTreeForm> Window;
};

// The node of Model reached from its root by texts joined with "/" (the first child
// with each text), or an invalid index.
QModelIndex IndexAt(const QAbstractItemModel& Model, const QString& Path);

// Model written out as Testing::TreeLines writes the core tree: two spaces a level, the
// text, the node's data value in Tree, and "+" where Expanded says the node is open (the
// core's flag or the view's state). Checks that each index's parent and node agree with
// the model.
std::vector<std::string> TreeModelLines(const TTreeModel& Model, const TTree& Tree,
                                        const std::function<bool(const QModelIndex&)>& Expanded);

// Runs Action on the next modal window that opens (a message box or a dialog),
// from inside its own event loop, as soon as it is open; fails the test when none
// opens within half a minute.
void WhenModalOpens(std::function<void(QWidget& Modal)> Action);

// The widgets named in Names in the order of Window's focus chain, from the first of them.
QStringList TabOrder(QWidget& Window, const QStringList& Names);

QString ToQ(const std::string& Text);
std::string FromQ(const QString& Text);

} // namespace Orvinder::Testing
