// The diff view: its font and the colours of its lines.
#include "DiffView.h"

#include <QFontDatabase>
#include <QSyntaxHighlighter>

namespace Orvinder {

namespace {

class TDiffHighlighter final : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& Text) override {
        if (Text.isEmpty()) {
            return;
        }
        QTextCharFormat Format;
        if (Text.startsWith(QLatin1String("+++")) || Text.startsWith(QLatin1String("---"))) {
            Format.setFontWeight(QFont::Bold);
        } else if (Text.startsWith('+')) {
            Format.setForeground(QColor(0x05, 0x5d, 0x20));
            Format.setBackground(QColor(0xda, 0xfb, 0xe1));
        } else if (Text.startsWith('-')) {
            Format.setForeground(QColor(0x82, 0x07, 0x1e));
            Format.setBackground(QColor(0xff, 0xeb, 0xe9));
        } else if (Text.startsWith(QLatin1String("@@"))) {
            Format.setForeground(QColor(0x05, 0x50, 0xae));
            Format.setBackground(QColor(0xdd, 0xf4, 0xff));
        } else {
            return;
        }
        setFormat(0, static_cast<int>(Text.size()), Format);
    }
};

} // namespace

TDiffView::TDiffView(QWidget* Parent)
    : QPlainTextEdit(Parent), Highlighter(new TDiffHighlighter(this)) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TDiffView::Show(const QString& Text, bool Coloured) {
    // Off while the text is set, so that a message is never coloured as a diff.
    Highlighter->setDocument(nullptr);
    setPlainText(Text);
    if (Coloured) {
        Highlighter->setDocument(document());
    }
}

} // namespace Orvinder
