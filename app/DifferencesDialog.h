// TDifferencesDialog: "Differences", how one source entry differs from its counterpart in the
// destination.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace Orvinder {

class TDiffView;

// What the dialog shows of its entry as it stands: the status in words, the diff's
// lines (or a message in their place) and whether "Copy >>" can copy the entry.
struct TDifferencesShown {
    QString Status;
    QString Text;
    // Text is a diff, to be coloured; else a message.
    bool IsDiff = false;
    bool Copyable = false;
};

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
