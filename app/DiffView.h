// TDiffView: a unified diff shown read-only in a fixed-width font, its lines coloured by their
// sign.
#pragma once

#include <QPlainTextEdit>

class QSyntaxHighlighter;

namespace Orvinder {

// The one view of a diff in the program's dialogs (the review's definition file and
// the differences of one entry): the lines as given, unwrapped, in the system's
// fixed-width font; header lines ("---", "+++") bold, added lines green, removed
// lines red and hunk headers ("@@") blue, each on a background of its own so that
// they read the same in a light and a dark palette. A plain message shown in place
// of a diff (there is none, or it cannot be told) gets no colours. It makes no
// diff itself.
class TDiffView final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDiffView(QWidget* Parent);

    // Shows Text: the diff's lines when Coloured, else a message in their place.
    void Show(const QString& Text, bool Coloured);

private:
    QSyntaxHighlighter* Highlighter;
};

} // namespace Orvinder
