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

// Each status's word, untranslated: the legend shows it through tr(), and the name of
// its toggle is made of it as it stands.
const char* UntranslatedWord(TCompareStatus Status) {
    switch (Status) {
    case TCompareStatus::New:
        return QT_TRANSLATE_NOOP("TCompareLegend", "new");
    case TCompareStatus::Differs:
        return QT_TRANSLATE_NOOP("TCompareLegend", "differs");
    case TCompareStatus::Same:
        return QT_TRANSLATE_NOOP("TCompareLegend", "same");
    case TCompareStatus::NoOwner:
        return QT_TRANSLATE_NOOP("TCompareLegend", "no owner");
    case TCompareStatus::NoScript:
        return QT_TRANSLATE_NOOP("TCompareLegend", "no script");
    }
    return "";
}

// The legend's word of a status, as it shows it.
QString LegendWord(TCompareStatus Status) {
    return TCompareLegend::tr(UntranslatedWord(Status));
}

// The sign of the emblem, in the toggle's text.
QString EmblemSign(TCompareStatus Status) {
    switch (Status) {
    case TCompareStatus::New:
        return QStringLiteral("+");
    case TCompareStatus::Differs:
        return QStringLiteral("*");
    case TCompareStatus::Same:
        return QStringLiteral("=");
    case TCompareStatus::NoOwner:
        return QStringLiteral("\u2298");
    case TCompareStatus::NoScript:
        return QStringLiteral("\u29c4");
    }
    return {};
}

} // namespace

TLegendToggle::TLegendToggle(TCompareStatus Status, QWidget* Parent) : QAbstractButton(Parent) {
    setObjectName(QStringLiteral("Show ") + QLatin1String(UntranslatedWord(Status)));
    // The emblem's sign and the word, as a sighted user reads it.
    setText(EmblemSign(Status) + QLatin1Char(' ') + LegendWord(Status));
    setAccessibleName(TCompareLegend::tr("Show %1").arg(LegendWord(Status)));
    setToolTip(TCompareLegend::tr("Show the source entries marked %1").arg(LegendWord(Status)));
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
    setAccessibleName(tr("Marks: %1").arg(Words.join(QStringLiteral(", "))));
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
