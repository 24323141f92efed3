// TDifferencesDialog: "Differences", how one source entry differs from its counterpart in the
// destination.
#pragma once

#include "differences/EntryDiff.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace Orvinder {

class TDiffView;

// What the dialog shows of its entry as it stands: the status in words, the diff's
// lines (or a message in their place), whether "Copy >>" can copy the entry and the
// tooltip that says why not, or what it does.
struct TDifferencesShown {
    QString Status;
    QString Text;
    // Text is a diff, to be coloured; else a message.
    bool IsDiff = false;
    bool Copyable = false;
    QString CopyTip;
};

// What the dialog shows of the source entry at Path from its differences against the
// destination (nothing for an entry without a status), the databases named by their
// root texts: the status in StatusTip's words; the diff under its header, or a
// message where there are no lines to show. "Copy >>" copies only what it can change:
// an entry that is new or differs and that the press of it alone would copy
// (CopyableAlone); for any other its tooltip says why it cannot, in the words of
// Refusal (CopyRefusal's) where the entry is not the same already.
TDifferencesShown DescribeEntry(const std::optional<TEntryDiff>& Diff, std::string_view Source,
                                std::string_view Destination, const std::string& Path,
                                bool CopyableAlone, std::string_view Refusal);

// A modal dialog over one source entry, captioned "Differences - " and the entry's
// path from its category down ("Differences - Records/PERSON"): the status in words
// on top, then the diff in the program's diff view (TDiffView). "Copy >>" runs the
// copy the caller gives (the main window's press of that entry alone), then shows
// the entry anew as the caller now describes it; "Close" and Esc close it. It
// works nothing out itself: the caller describes the entry and makes the copy.
class TDifferencesDialog final : public QDialog {
    Q_OBJECT
public:
    // Describe: the entry as it stands, asked when the dialog opens and after each
    // copy. Copy: the main window's press of the entry alone.
    TDifferencesDialog(QWidget* Owner, const QString& Path,
                       std::function<TDifferencesShown()> Describe, std::function<void()> Copy);

private:
    void ShowEntry();

    std::function<TDifferencesShown()> Describe;
    std::function<void()> Copy;
    QLabel* Status;
    TDiffView* Diff;
    QPushButton* CopyBut;
};

} // namespace Orvinder
