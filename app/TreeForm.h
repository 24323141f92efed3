// TTreeForm: the main window, a view over the copy session.
#pragma once

#include "ChooseDB.h"
#include "CompareMarks.h"
#include "ErrorReport.h"
#include "HelpSystem.h"
#include "Settings.h"
#include "TreeImages.h"
#include "TreeModel.h"
#include "copying/CopySession.h"
#include "dialogs/Dialogs.h"
#include "saving/FileSystem.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QShortcut;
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
// marks lies under it.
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

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    bool FormClose();
    void GetSrcButClick();
    void GetDestButClick();
    void SourceTreeSelect(TTreeNode Node);
    void SourceTreeClick();
    void CopyButtonClick();
    void SaveButClick();
    void HelpButClick();
    void QuitButClick();
    void UndoButClick();
    void RedoButClick();
    void ReviewButClick();
    void TreeChange(TTree& Tree, const QModelIndex& Index, bool Expanded);
    void ConnectTree(QTreeView& View, TTreeModel& Model, TTree& Tree);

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

    // After the session, which holds their trees, and after the images.
    std::unique_ptr<TTreeModel> SourceModel;
    std::unique_ptr<TTreeModel> DestModel;
    bool RevealPending = false;
    // The session's comparison generation that the marks show.
    unsigned ShownComparison = 0;
    bool OuterSizeFitted = false;
};

} // namespace Orvinder
