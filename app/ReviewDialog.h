// TReviewDialog: "Review Changes", what "Save Changes" is about to write, shown before it does.
#pragma once

#include "ErrorReport.h"
#include "Settings.h"
#include "plans/Plan.h"
#include "plans/Reapply.h"
#include "saving/Review.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Orvinder {

// A modal dialog over a review made by the caller: one line for each press since
// the destination was read or saved, and after a replay onto another program's
// version a line "Left out: NODE (REASON)" for each copy it could not make again;
// the data files the save will make or report, and the diff of the definition file
// in a fixed-width font, added and removed lines coloured as well as marked by
// their sign. "Save Changes" calls the save the caller gives (the main window's own
// handler) and closes the dialog once that save says so (nothing is left unsaved,
// or the caller reviews anew); "Close" and Esc close it. "Save Plan..." writes the plan of the
// presses under review to a file chosen in a file chooser, which proposes
// "plan.json" in the folder last chosen for a plan (kept in the settings file), or
// else in the folder that holds the source database; the plan names its source as
// PlanSourceFor has it, and a plan file that cannot be written is shown by the
// error report. It reads and changes no database itself.
class TReviewDialog final : public QDialog {
    Q_OBJECT
public:
    // Save runs the main window's "Save Changes" and tells whether the dialog stays
    // open. Plan is what "Save Plan..." writes.
    TReviewDialog(QWidget* Owner, const TReview& Review, const std::vector<TLeftOutCopy>& LeftOut,
                  TPlan Plan, TSettings& Settings, TErrorReport& Errors,
                  std::function<bool()> Save);

private:
    void SavePlan();

    std::function<bool()> Save;
    TPlan Plan;
    TSettings& Settings;
    TErrorReport& Errors;
};

} // namespace Orvinder
