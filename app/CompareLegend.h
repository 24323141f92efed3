// TCompareLegend: the one-line key to the marks of the source tree.
#pragma once

#include "CompareMarks.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <array>

namespace Orvinder {

// One entry of the legend as a toggle: checked while the source tree shows the
// nodes of its status. The legend draws the entry; the toggle only takes the click
// or the key, draws the focus frame and tells assistive technology its name.
class TLegendToggle final : public QAbstractButton {
    Q_OBJECT
public:
    TLegendToggle(TCompareStatus Status, QWidget* Parent);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// Each status's emblem and word in its colour, in one line on the window's own
// background: "new", "differs", "same", "no owner", "no script". It draws the emblems as the
// tree does, with colours worked out anew for its own background. Where the words
// would not fit its width in the window's font, it sets them a little narrower,
// then closer together. Each entry is a toggle (TLegendToggle), on at first; an
// entry turned off is drawn struck through. What a toggle hides, and when the
// legend shows, is the window's business.
class TCompareLegend final : public QWidget {
    Q_OBJECT
public:
    explicit TCompareLegend(QWidget* Parent = nullptr);

    // The toggle of Status, and every toggle on again.
    TLegendToggle& Toggle(TCompareStatus Status) const {
        return *Toggles[static_cast<std::size_t>(Status)];
    }
    void TurnAllOn();

    // The width of what it draws, which fits its own width when it can.
    int ContentWidth() const;
    QSize sizeHint() const override;
    // The colours it draws in, for its own background.
    const TStatusStyle& Style() const { return Look; }

signals:
    // The user turned the toggle of Status on or off.
    void Toggled(TCompareStatus Status, bool On);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Restyle();
    // Lays each toggle over its entry as drawn.
    void PlaceToggles();
    int Gap() const { return Space; }
    int WidthFor(const QFont& Font, int Space) const;

    TStatusStyle Look;
    std::array<TLegendToggle*, AllStatuses.size()> Toggles{};
    QFont TextFont;
    // The room between entries: less than at first only where the narrowest font
    // does not fit.
    int Space = FullSpace;
    static constexpr int FullSpace = 9;
};

} // namespace Orvinder
