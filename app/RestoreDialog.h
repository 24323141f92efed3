// TRestoreDialog: "Restore Previous Version...", the destination's history and a version brought
// back.
#pragma once

#include "ErrorReport.h"
#include "copying/CopySession.h"
#include "definitions/ObjectList.h"
#include "saving/FileSystem.h"
#include "saving/VersionStore.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace Orvinder {

class TDiffView;

// The folder of the history as the window finds it: "history" in Qt's application
// data folder (QStandardPaths::AppDataLocation) of the program, which is the folder
// ProgramDataFolder names for orvinder-cli.
std::string WindowHistoryFolder();

// A modal dialog over the versions that saves kept of the session's destination,
// newest first, one row each with its number, time, lines and summary. The version
// selected is read through Files and shown, in the one diff view of the program,
// as the unified diff of the destination's lines as they stand ("-") against its
// own ("+"). "Restore" makes the destination's lines those of the selected version
// as one step of the session's history (which Undo takes back) and closes the
// dialog; nothing is written until the user saves. "Close" and Esc close it and
// change nothing. A version that cannot be read, or not whole, is shown as its error
// in place of the diff, and cannot be restored.
class TRestoreDialog final : public QDialog {
    Q_OBJECT
public:
    TRestoreDialog(QWidget* Owner, TCopySession& Session, const TVersionStore& History,
                   TFileSystem& Files, TErrorReport& Errors);

private:
    void VersionSelected();
    void Restore();

    TCopySession& Session;
    TFileSystem& Files;
    TErrorReport& Errors;
    std::vector<TVersion> Versions;
    // The selected version's lines, while they could be read.
    std::optional<TObjectList> Selected;
    int SelectedRow = -1;

    QTreeWidget* List;
    TDiffView* Diff;
    QPushButton* RestoreBut;
};

} // namespace Orvinder
