// TPressProgressDialog: a press's progress in Qt's progress dialog, with its Cancel.
#pragma once

#include "copying/PressProgress.h"
#include "dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QtGlobal>
#include <functional>

namespace Orvinder {

// What a press of "Copy >>" tells of its progress, shown in a window-modal
// QProgressDialog captioned "Copying": "Entry n of N" over the path of the node in
// hand, a bar and Cancel. The dialog shows itself only once the press has run for
// half a second (or is sure to), by the clock it is given, so that a short press
// shows nothing; once shown it lets the event loop run at each node, so that its
// Cancel can be clicked. Cancel ends the press before the next node: the node in
// hand is copied to the end. It copies nothing itself. Make one for each press.
class TPressProgressDialog final : public TPressProgress {
    Q_DECLARE_TR_FUNCTIONS(TPressProgressDialog)

public:
    static constexpr int ShowAfterMilliseconds = 500;
    // Milliseconds from any start, never going back.
    using TClock = std::function<qint64()>;

    // The press starts now, by Clock: the system's steady clock, or a test's.
    explicit TPressProgressDialog(QWidget* Owner, TClock Clock = SteadyClock);
    static qint64 SteadyClock();
    // Whether a press that has run Elapsed milliseconds, Done of its Count nodes done,
    // has run half a second, or is sure to: past the first few milliseconds, the
    // nodes left would take that long at the pace so far.
    static bool LongEnough(qint64 Elapsed, int Done, int Count);

    bool Next(int Index, int Count, const std::string& Path) override;
    // A question of the press opens: the dialog hides, so that it never shows over
    // the question; the next node shows it again, the press having run long by then.
    void Pause();

    // "Entry 2 of 5" (Number counts from 1) and the path on a line of its own.
    static QString LabelText(int Number, int Of, const std::string& Path);

private:
    QProgressDialog Dialog;
    TClock Clock;
    qint64 Started;
    bool Cancelled = false;
};

// The window's dialogs, passed on as they are, with the progress of the press under
// way paused while each question or message is open.
class TQuestionsOverProgress final : public TDialogs {
public:
    explicit TQuestionsOverProgress(TDialogs& Dialogs) : Dialogs(Dialogs) {}

    // The progress of the press under way; null between presses.
    void SetProgress(TPressProgressDialog* Under) { Progress = Under; }

    TAnswer ShowMessage(const std::string& Text, TMessageType Type, TButtons Buttons,
                        int HelpContext) override;

private:
    TDialogs& Dialogs;
    TPressProgressDialog* Progress = nullptr;
};

} // namespace Orvinder
