// TCompareLegend: the one-line key to the marks of the source tree.
#pragma once

#include "CompareMarks.h"

#include <QString>
#include <QWidget>

namespace Orvinder {

// Each status's emblem and word in its colour, in one line on the window's own
// background: "new", "differs", "same", "no owner". It draws the emblems as the
// tree does, with colours worked out anew for its own background. Where the words
// would not fit its width in the window's font, it sets them a little narrower,
// then closer together. When it shows is the window's business.
class TCompareLegend final : public QWidget {
    Q_OBJECT
public:
    explicit TCompareLegend(QWidget* Parent = nullptr);

    // The width of what it draws, which fits its own width when it can.
    int ContentWidth() const;
    QSize sizeHint() const override;
    // The colours it draws in, for its own background.
    const TStatusStyle& Style() const { return Look; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Restyle();
    int Gap() const { return Tight ? 5 : 9; }
    int WidthFor(const QFont& Font, int Space) const;

    TStatusStyle Look;
    QFont TextFont;
    bool Tight = false;
};

} // namespace Orvinder
