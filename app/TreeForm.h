// TTreeForm: the main window, a view over the copy session.
#pragma once

#include "ChooseDB.h"
#include "DifferencesDialog.h"
#include "ErrorReport.h"
#include "HelpSystem.h"
#include "PressProgressDialog.h"
#include "SessionHandlers.h"
#include "Settings.h"
#include "TreeImages.h"
#include "TreeModel.h"
#include "copying/CopySession.h"
#include "dialogs/Dialogs.h"
#include "plans/Reapply.h"
#include "saving/FileSystem.h"
#include "saving/VersionStore.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QMenu;
class QPoint;
class QTreeView;

namespace Orvinder {

class TSourcePane;
class TWindowActions;
class TWindowPlacement;

// What the window uses and does not own.
struct TTreeFormServices {
    TDialogs& Dialogs;
    TErrorReport& Errors;
    TChooserFactory& Choosers;
    TFileSystem& Files;
    THelpSystem* Help = nullptr;
};

// The main window: the coordinator of the session it owns and of the parts that show
// it. Every rule lives in the TCopySession; each command (TWindowActions) calls the
// session through a handler run inside the error report, and then the window shows
// the session's state: the actions' enabled states, the count labels, the source
// pane (TSourcePane) and the destination tree, scrolled to what a copy revealed; the
// destination tree's menu holds "Restore Previous Version..." (TRestoreDialog).
// Where the window stands is TWindowPlacement's, where its controls stand
// WindowLayout's, and a database dropped on a tree TDatabaseDrops'.
class TTreeForm final : public QWidget {
    Q_OBJECT
public:
    static constexpr int OuterWidth = 540;
    static constexpr int OuterHeight = 480;

    TTreeForm(const std::string& SettingsPath, const TTreeFormServices& Services);
    ~TTreeForm() override;

    // The databases named on the command line (a folder or its definition file),
    // read as choices that the chooser returned OK for.
    void OpenDatabases(const QStringList& Arguments);

    const TCopySession& Session() const { return *CopySession; }

    // Saves keep the files they replace in the history in Folder
    // (WindowHistoryFolder), which "Restore Previous Version..." shows; until this is
    // called, no history is kept or shown.
    void KeepHistoryIn(std::string Folder) { HistoryFolder = std::move(Folder); }

protected:
    void closeEvent(QCloseEvent* Event) override;
    // The key of "Differences..." while it is unavailable beeps, as F8 does past the
    // last difference.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ConnectCommands();
    void ShowSession();

    void ChooseSourceClick();
    void ChooseDestinationClick();
    // The session takes the database chosen for that side, and the toggles are reset.
    void ChooseSource(const std::string& FileName);
    void ChooseDestination(const std::string& FileName);
    // A file or folder dropped on a tree: chosen for that side when it is a database,
    // else refused with the error that names what a database is, before any question.
    void DatabaseDropped(bool OnSource, const std::string& Path);
    // "Copy >>": the press of every selected node, its progress in a dialog, and after
    // a press of several that ended early a word of how far it got.
    void Press();
    // "Differences...": the Differences dialog of the current node.
    void OpenDifferences();
    // What the Differences dialog shows of Node, found at Path, as it stands now.
    TDifferencesShown DescribeDifferences(TTreeNode Node, const std::string& Path);
    // Whether the press of Node alone could copy it, the selection left as it is.
    bool CopyableAlone(TTreeNode Node);
    // The Differences dialog's "Copy >>": Node selected alone, then the press.
    void CopyAlone(TTreeNode Node);
    void Undo();
    void Redo();
    // "Review...": the review of the save, and after a replay its copies left out;
    // opened anew when a save inside it replays again.
    void Review();
    // "Save Changes": the save, then the review of a replay when the user answered
    // Re-apply.
    void SaveAndReview();
    // The save: a word when nothing needed writing; on Re-apply, the session's copies
    // made again on the file as it is now (Replayed), to be reviewed before they are
    // saved.
    void Save();
    // The history that saves keep versions in, as many of each as the settings file
    // says; none without a folder for it.
    std::optional<TVersionStore> History() const;
    // "Restore Previous Version...": the dialog of the destination's versions.
    void RestorePreviousVersion();
    void ShowDestinationMenu(const QPoint& Position);
    void ShowHelp();
    // Whether the window may close: its place is written first, whatever the answer.
    bool MayClose();

    TTreeFormServices Services;
    std::optional<std::string> HistoryFolder;
    // The session's dialogs: the window's, with a press's progress paused for each.
    TQuestionsOverProgress PressDialogs;
    std::unique_ptr<TCopySession> CopySession;
    std::unique_ptr<TSettings> IniFile;
    TTreeImages TreeImages;
    TSessionHandlers Handlers;
    TWindowActions* Actions;
    // After the session, which holds their trees, and after the images.
    std::unique_ptr<TSourcePane> SourcePane;
    QTreeView* DestTree;
    std::unique_ptr<TTreeModel> DestModel;
    QMenu* DestMenu;
    QLabel* RepStats;
    QLabel* TblStats;
    TWindowPlacement* Placement = nullptr;
    bool RevealPending = false;
    // A replay that the review has yet to show.
    std::optional<TReapplied> Replayed;
};

} // namespace Orvinder
