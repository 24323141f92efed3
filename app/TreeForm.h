// TTreeForm: the main window, a view over the copy session.
#pragma once

#include "ChooseDB.h"
#include "CompareMarks.h"
#include "DifferencesDialog.h"
#include "ErrorReport.h"
#include "HelpSystem.h"
#include "PressProgressDialog.h"
#include "Settings.h"
#include "SourceFilter.h"
#include "TreeImages.h"
#include "TreeModel.h"
#include "copying/CopySession.h"
#include "dialogs/Dialogs.h"
#include "saving/FileSystem.h"
#include "saving/VersionStore.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QShortcut;
class QSpacerItem;
class QModelIndex;
class QTreeView;

namespace Orvinder {

class TCompareLegend;

// What the window uses and does not own.
struct TTreeFormServices {
    TDialogs& Dialogs;
    TErrorReport& Errors;
    TChooserFactory& Choosers;
    TFileSystem& Files;
    THelpSystem* Help = nullptr;
};

// The main window: the two trees, the buttons and the count labels, placed from
// and remembered in the settings file. Every rule (the same-file rule, the flags,
// the copy command, the questions) lives in the TCopySession it owns; each handler
// calls the session and then shows the session's state. Every handler runs inside
// the default error report, so no exception reaches the event loop. Each tree view
// shows its core tree through a TTreeModel, which follows the tree as the session
// rebuilds it; the user's expand, collapse and selection go to the core tree.
// While a source and a destination are chosen, the source tree shows each node's
// status against the destination (TCompareMarks, from the session's comparison,
// taken anew whenever the session says it may have changed) and a legend of the
// marks lies under it, whose entries are toggles. The source view shows the tree
// through one TSourceFilter, for the find field and the toggles; every index the
// view hands over is mapped to the core's node. The source view takes many nodes
// at once (Ctrl+click, Shift+click, Ctrl+A), all handed to the session, whose one
// press copies them, its progress shown in a dialog when it takes long; the current
// node stays the tree's selected node. A menu on the source tree holds
// "Differences..." (also Ctrl+D: the Differences dialog of the current node),
// "Copy >>", "Select All New" and "Select All Differing". F8 and Shift+F8 step from
// difference to difference. The destination tree's menu holds "Restore Previous
// Version..." (TRestoreDialog). Qt's layouts place the controls: at the outer size of
// 540 x 480 each stands where the first release put it, and in a larger window the
// trees take the room, the controls keeping their place beside their trees. A
// database dropped on a tree chooses it for that side.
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
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    bool FormClose();
    void GetSrcButClick();
    void GetDestButClick();
    // The source view's current node or selection changed, or a node was clicked:
    // the session is told every selected node and judges them again.
    void SourceSelectionChanged();
    // "Copy >>": the press of every selected node, its progress in a dialog.
    void CopyButtonClick();
    // The source tree's menu at Position in its viewport, its actions enabled as
    // they apply now.
    void ShowSourceMenu(const QPoint& Position);
    // "Differences..." and Ctrl+D: the Differences dialog of the current node when it
    // has a status; a beep else.
    void OpenDifferences();
    // What the Differences dialog shows of Node, found at Path, as it stands now.
    TDifferencesShown DescribeDifferences(TTreeNode Node, const std::string& Path);
    // Whether the press of Node alone could copy it, the selection left as it is.
    bool CopyableAlone(TTreeNode Node);
    // The Differences dialog's "Copy >>": Node selected alone, then the press.
    void CopyAlone(TTreeNode Node);
    // "Select All New", "Select All Differing": every node of that status that the
    // filter shows, in place of the selection, with their parents opened.
    void SelectAllOf(TCompareStatus Status);
    void SaveButClick();
    // The history that saves keep versions in, as many of each as the settings file
    // says; none without a folder for it.
    std::optional<TVersionStore> History() const;
    // "Restore Previous Version...": the dialog of the destination's versions.
    void RestorePreviousVersion();
    void HelpButClick();
    void QuitButClick();
    void UndoButClick();
    void RedoButClick();
    void ReviewButClick();
    void TreeChange(TTree& Tree, const QModelIndex& Index, bool Expanded);
    void ConnectTree(QTreeView& View, QAbstractItemModel& Shown, TTreeModel& Model, TTree& Tree);
    void BuildLayout();
    // The find field's text changed: the source shows only what contains it.
    void FindChanged(const QString& Text);
    void ToggleChanged(TCompareStatus Status, bool On);
    // Every toggle on again, as after a choice of either database.
    void ResetToggles();
    // The session takes the database chosen for that side, and the toggles are reset.
    void ChooseSource(const std::string& FileName);
    void ChooseDestination(const std::string& FileName);
    // Runs Change on the filter, then has the view open the shown nodes that the core
    // has open, all at once rather than as each row comes back.
    template <typename TChange>
    void ChangeFilter(TChange&& Change);
    // The view opens the shown nodes that the core has open, after the filter changed.
    void FollowExpanded();
    // Runs Open, which opens or closes many source nodes, with the model quiet.
    template <typename TOpen>
    void OpenQuietly(TOpen&& Open);
    // The source view's row of Node; invalid while the filter hides it.
    QModelIndex SourceRow(TTreeNode Node) const;
    // Opens every shown node that has shown children (while a text is found).
    void ExpandShown();
    // Closes what the find opened, once it is cleared.
    void RestoreExpanded();
    // F8 (Forward) and Shift+F8: the next or previous node marked new or differs.
    void StepToDifference(bool Forward);
    // The tooltip of "Copy >>" for Copyable of Selected nodes.
    static QString CopyTip(int Copyable, int Selected);
    // The source nodes the view has selected, in no set order.
    std::vector<TTreeNode> SelectedSourceNodes() const;
    // The status the marks show for a source node, worked out when it may be.
    std::optional<TCompareStatus> MarkedStatus(TTreeNode Node);
    // The status by which the toggles filter a source node.
    std::optional<TCompareStatus> FilterStatus(TTreeNode Node);
    // The definition file of a database in Data, dropped from a file manager.
    static std::optional<std::string> DroppedDatabase(const QMimeData* Data);
    void DatabaseDropped(bool OnSource, const std::string& FileName);

    // Runs Handler inside the error report, then shows the session's state.
    template <typename THandler>
    void Handle(THandler&& Handler);
    void ShowSession();
    void ShowComparison();
    // The source nodes of the rows in sight.
    std::vector<TTreeNode> NodesInSight() const;
    // The marks may have changed: the source tree draws them again.
    void MarksChanged();
    // Hands the status of a source node to the marks, when it may be worked out.
    void LearnStatus(TTreeNode Node);
    // The value of Role for a source node, with its status mark.
    QVariant MarkData(TTreeNode Node, int Role, const QVariant& Standard);
    void ColourMarks();
    void ShowDestinationSelection(bool Visible);
    void FitOuterSize();

    TTreeFormServices Services;
    std::optional<std::string> HistoryFolder;
    // The session's dialogs: the window's, with a press's progress paused for each.
    TQuestionsOverProgress PressDialogs;
    std::unique_ptr<TCopySession> CopySession;
    std::unique_ptr<TSettings> IniFile;
    TTreeImages TreeImages;
    TCompareMarks Marks;

    QTreeView* SourceTree;
    QTreeView* DestTree;
    QPushButton* CopyButton;
    QPushButton* GetSrcBut;
    QPushButton* GetDestBut;
    QPushButton* SaveBut;
    QLabel* Source;
    QLabel* Destination;
    QPushButton* HelpBut;
    QPushButton* QuitBut;
    QLabel* Reports;
    QLabel* Tables;
    QLabel* RepStats;
    QLabel* TblStats;
    QPushButton* UndoBut;
    QPushButton* RedoBut;
    QPushButton* ReviewBut;
    QShortcut* UndoKey;
    QShortcut* RedoKey;
    QShortcut* RedoKeyY;
    TCompareLegend* CompareLegend;
    QLineEdit* FindField;
    QShortcut* FindKey;
    QShortcut* NextKey;
    QShortcut* PreviousKey;
    QShortcut* DifferencesKey;
    QMenu* SourceMenu;
    QAction* DifferencesAction;
    QAction* CopyAction;
    QAction* SelectNewAction;
    QAction* SelectDifferingAction;
    QMenu* DestMenu;
    QAction* RestoreAction;

    // After the session, which holds their trees, and after the images.
    std::unique_ptr<TTreeModel> SourceModel;
    std::unique_ptr<TTreeModel> DestModel;
    std::unique_ptr<TSourceFilter> SourceFilter;
    // The source nodes open before the find began, in the tree of that generation.
    std::vector<TTreeNode> ExpandedBeforeFind;
    unsigned ExpandedBeforeFindGeneration = 0;
    // The source tree's generation the find last opened nodes of.
    unsigned FoundGeneration = 0;
    // While the filter changes: the rows it shows again are opened after the change.
    bool Filtering = false;
    // The outer size to take once the window is framed, and the one it had.
    QSize WantedOuterSize{OuterWidth, OuterHeight};
    QSize Frame;
    // The outer size of the window while neither maximised nor full screen.
    QSize NormalOuterSize{OuterWidth, OuterHeight};
    // The room right of the destination tree and under the controls.
    QSpacerItem* Margins = nullptr;
    bool RevealPending = false;
    // The session's comparison generation that the marks show.
    unsigned ShownComparison = 0;
    bool OuterSizeFitted = false;
    // How many source nodes the view has selected, as last handed to the session.
    int SelectedCount = 0;
};

} // namespace Orvinder
