// The legend of the source tree's marks: emblems and words in the status colours.
#include "CompareLegend.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

namespace Orvinder {

namespace {

// The emblem's side, as the tree draws it, and the room between an emblem and its
// word, in pixels.
constexpr int EmblemSize = static_cast<int>(TMarkDelegate::EmblemSize);
constexpr int EmblemGap = 3;

// The legend's words, in the order it shows them.
QString LegendWord(TCompareStatus Status) {
    switch (Status) {
    case TCompareStatus::New:
        return QStringLiteral("new");
    case TCompareStatus::Differs:
        return QStringLiteral("differs");
    case TCompareStatus::Same:
        return QStringLiteral("same");
    case TCompareStatus::NoOwner:
        return QStringLiteral("no owner");
    case TCompareStatus::NoScript:
        return QStringLiteral("no script");
    }
    return {};
}

// The toggle's text: the emblem's sign and the word, as a sighted user reads it.
QString ToggleText(TCompareStatus Status) {
    switch (Status) {
    case TCompareStatus::New:
        return QStringLiteral("+ new");
    case TCompareStatus::Differs:
        return QStringLiteral("* differs");
    case TCompareStatus::Same:
        return QStringLiteral("= same");
    case TCompareStatus::NoOwner:
        return QStringLiteral("\u2298 no owner");
    case TCompareStatus::NoScript:
        return QStringLiteral("\u29c4 no script");
    }
    return {};
}

} // namespace

TLegendToggle::TLegendToggle(TCompareStatus Status, QWidget* Parent) : QAbstractButton(Parent) {
    setObjectName(QStringLiteral("Show ") + LegendWord(Status));
    setText(ToggleText(Status));
    setAccessibleName(QStringLiteral("Show ") + LegendWord(Status));
    setToolTip(QStringLiteral("Show the source entries marked ") + LegendWord(Status));
    setCheckable(true);
    setChecked(true);
    setFocusPolicy(Qt::TabFocus);
}

void TLegendToggle::paintEvent(QPaintEvent*) {
    // The legend under it draws the entry.
    if (hasFocus()) {
        QStylePainter Painter(this);
        QStyleOptionFocusRect Option;
        Option.initFrom(this);
        Painter.drawPrimitive(QStyle::PE_FrameFocusRect, Option);
    }
}

TCompareLegend::TCompareLegend(QWidget* Parent)
    : QWidget(Parent),
      Look(palette().color(QPalette::Window), palette().color(QPalette::WindowText)) {
    QStringList Words;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        Words << LegendWord(Status);
    }
    setAccessibleName(QStringLiteral("Marks: ") + Words.join(QStringLiteral(", ")));
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        auto* Toggle = new TLegendToggle(Status, this);
        Toggles[static_cast<std::size_t>(Status)] = Toggle;
        connect(Toggle, &QAbstractButton::clicked, this, [this, Status](bool On) {
            update();
            emit Toggled(Status, On);
        });
    }
    Restyle();
}

void TCompareLegend::TurnAllOn() {
    for (TLegendToggle* Toggle : Toggles) {
        Toggle->setChecked(true);
    }
    update();
}

void TCompareLegend::PlaceToggles() {
    const QFontMetrics Metrics(TextFont);
    int Left = 0;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        const int Width = EmblemSize + EmblemGap + Metrics.horizontalAdvance(LegendWord(Status));
        Toggle(Status).setGeometry(Left, 0, Width, height());
        Left += Width + Gap();
    }
}

int TCompareLegend::WidthFor(const QFont& Font, int Space) const {
    const QFontMetrics Metrics(Font);
    int Width = 0;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        Width += EmblemSize + EmblemGap + Metrics.horizontalAdvance(LegendWord(Status));
    }
    return Width + Space * (static_cast<int>(TStatusStyle::Statuses.size()) - 1);
}

int TCompareLegend::ContentWidth() const {
    return WidthFor(TextFont, Gap());
}

QSize TCompareLegend::sizeHint() const {
    return {ContentWidth(), std::max(EmblemSize, QFontMetrics(TextFont).height())};
}

void TCompareLegend::Restyle() {
    Look = TStatusStyle(palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    // The widest setting of the font that fits, as the window's fixed buttons fit
    // their captions; where even the narrowest does not, less room between entries,
    // as much as is left but never under two pixels.
    TextFont = font();
    Space = FullSpace;
    for (const int Stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (WidthFor(TextFont, Space) <= width()) {
            break;
        }
        TextFont.setStretch(Stretch);
    }
    if (WidthFor(TextFont, Space) > width()) {
        const int Gaps = static_cast<int>(TStatusStyle::Statuses.size()) - 1;
        Space = std::clamp((width() - WidthFor(TextFont, 0)) / Gaps, 2, FullSpace);
    }
    PlaceToggles();
    update();
}

void TCompareLegend::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::FontChange) {
        Restyle();
    }
    QWidget::changeEvent(Event);
}

void TCompareLegend::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Restyle();
}

void TCompareLegend::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setFont(TextFont);
    const QFontMetrics Metrics(TextFont);
    int Left = 0;
    for (const TCompareStatus Status : TStatusStyle::Statuses) {
        Look.PaintEmblem(
            Painter, QRectF(Left, (height() - EmblemSize) / 2.0, EmblemSize, EmblemSize), Status);
        Left += EmblemSize + EmblemGap;
        const QString Word = LegendWord(Status);
        Painter.setPen(Look.Colour(Status));
        Painter.drawText(QRect(Left, 0, Metrics.horizontalAdvance(Word), height()),
                         Qt::AlignLeft | Qt::AlignVCenter, Word);
        if (!Toggle(Status).isChecked()) {
            // Struck through: its nodes are hidden.
            const int Middle = height() / 2;
            Painter.drawLine(Left - EmblemGap - EmblemSize, Middle,
                             Left + Metrics.horizontalAdvance(Word), Middle);
        }
        Left += Metrics.horizontalAdvance(Word) + Gap();
    }
}

} // namespace Orvinder
