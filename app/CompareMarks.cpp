// The colours, emblems and tooltips of the source nodes' statuses against the destination.
#include "CompareMarks.h"

#include "Text.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace Orvinder {

namespace {

// WCAG 2's relative luminance of a colour of the sRGB space.
double Luminance(const QColor& Colour) {
    const auto Linear = [](double Channel) {
        return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    const QColor Rgb = Colour.toRgb();
    return 0.2126 * Linear(Rgb.redF()) + 0.7152 * Linear(Rgb.greenF()) +
           0.0722 * Linear(Rgb.blueF());
}

bool IsLight(const QColor& Background) {
    return ContrastRatio(Background, Qt::black) >= ContrastRatio(Background, Qt::white);
}

// A colour of the hue and saturation (of the HSL model) that reads on Background:
// from the given lightness (mirrored on a dark background) darker on a light
// background, lighter on a dark one, until it has the contrast. Black or white
// at the end, the most that any colour can have.
QColor Readable(int Hue, int Saturation, int Lightness, const QColor& Background) {
    const bool Light = IsLight(Background);
    for (int Value = Light ? Lightness : 255 - Lightness; Value >= 0 && Value <= 255;
         Value += Light ? -1 : 1) {
        const QColor Colour = QColor::fromHsl(Hue, Saturation, Value);
        if (ContrastRatio(Colour, Background) >= TStatusStyle::LeastContrast) {
            return Colour.toRgb();
        }
    }
    return Light ? QColor(Qt::black) : QColor(Qt::white);
}

// The text colour moved towards the background as far as the contrast allows, at
// most half way: greyed, and still readable. The text colour itself where even
// that does not read.
QColor Greyed(const QColor& Text, const QColor& Background) {
    const QColor From = Text.toRgb();
    const QColor To = Background.toRgb();
    for (int Percent = 50; Percent > 0; Percent -= 2) {
        const auto Mix = [&](float A, float B) { return A + (B - A) * Percent / 100.0F; };
        const QColor Colour =
            QColor::fromRgbF(Mix(From.redF(), To.redF()), Mix(From.greenF(), To.greenF()),
                             Mix(From.blueF(), To.blueF()));
        if (ContrastRatio(Colour, Background) >= TStatusStyle::LeastContrast) {
            return Colour;
        }
    }
    return From;
}

// The strokes of each emblem in a unit square.
QPainterPath EmblemPath(TCompareStatus Status) {
    QPainterPath Path;
    const auto Line = [&Path](double X1, double Y1, double X2, double Y2) {
        Path.moveTo(X1, Y1);
        Path.lineTo(X2, Y2);
    };
    switch (Status) {
    case TCompareStatus::New:
        Line(0.5, 0.12, 0.5, 0.88);
        Line(0.12, 0.5, 0.88, 0.5);
        break;
    case TCompareStatus::Differs:
        // Three strokes through the centre, 60 degrees apart.
        for (const double Degrees : {90.0, 30.0, -30.0}) {
            const double Radians = Degrees * 3.14159265358979 / 180.0;
            const double X = 0.4 * std::cos(Radians);
            const double Y = 0.4 * std::sin(Radians);
            Line(0.5 - X, 0.5 - Y, 0.5 + X, 0.5 + Y);
        }
        break;
    case TCompareStatus::Same:
        Line(0.12, 0.3, 0.88, 0.3);
        Line(0.12, 0.7, 0.88, 0.7);
        break;
    case TCompareStatus::NoOwner:
        Path.addEllipse(QPointF(0.5, 0.5), 0.36, 0.36);
        Line(0.25, 0.75, 0.75, 0.25);
        break;
    case TCompareStatus::NoScript:
        Path.addRect(QRectF(0.16, 0.16, 0.68, 0.68));
        Line(0.16, 0.84, 0.84, 0.16);
        break;
    }
    return Path;
}

} // namespace

double ContrastRatio(const QColor& First, const QColor& Second) {
    const double A = Luminance(First);
    const double B = Luminance(Second);
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

TStatusStyle::TStatusStyle(const QColor& Background, const QColor& Text) : Ground(Background) {
    // Blue and orange: a pair that the common kinds of colour blindness still tell apart.
    Colours[static_cast<std::size_t>(TCompareStatus::New)] = Readable(213, 217, 107, Background);
    Colours[static_cast<std::size_t>(TCompareStatus::Differs)] = Readable(28, 255, 92, Background);
    // Violet for a node that no copy can bring: apart from the blue and orange of
    // those a copy changes, and from the grey of those it need not.
    Colours[static_cast<std::size_t>(TCompareStatus::NoScript)] =
        Readable(285, 120, 110, Background);
    const QColor Grey = Greyed(Text, Background);
    Colours[static_cast<std::size_t>(TCompareStatus::Same)] = Grey;
    Colours[static_cast<std::size_t>(TCompareStatus::NoOwner)] = Grey;
}

void TStatusStyle::PaintEmblem(QPainter& Painter, const QRectF& Box, TCompareStatus Status) const {
    const double Size = std::min(Box.width(), Box.height());
    QPainterPath Path = EmblemPath(Status);
    Path = QTransform::fromTranslate(Box.x(), Box.y()).scale(Size, Size).map(Path);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setBrush(Qt::NoBrush);
    const double Stroke = std::max(1.2, Size * 0.18);
    Painter.setPen(QPen(Ground, Stroke + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.drawPath(Path);
    Painter.setPen(QPen(Colour(Status), Stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    Painter.drawPath(Path);
    Painter.restore();
}

const QList<int> TCompareMarks::Roles = {Qt::ForegroundRole, Qt::ToolTipRole,
                                         Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole,
                                         StatusRole};

TCompareMarks::TCompareMarks() : Look(Qt::white, Qt::black) {}

void TCompareMarks::SetColours(const QColor& Base, const QColor& Text) {
    Look = TStatusStyle(Base, Text);
}

void TCompareMarks::Show(const TTree& SourceTree, std::string Destination) {
    Known.clear();
    DestinationText = std::move(Destination);
    SourceGeneration = SourceTree.Generation();
    IsShowing = true;
}

void TCompareMarks::Remember(TTreeNode Node, std::optional<TNodeStatus> Status) {
    Known.insert_or_assign(Node, std::move(Status));
}

void TCompareMarks::Clear() {
    Known.clear();
    DestinationText.clear();
    IsShowing = false;
}

QVariant TCompareMarks::Data(const TTree& SourceTree, TTreeNode Node, int Role,
                             const QVariant& Standard) const {
    if (!IsShowing || SourceTree.Generation() != SourceGeneration) {
        return Standard;
    }
    const auto Found = Known.find(Node);
    if (Found == Known.end() || !Found->second) {
        return Standard;
    }
    const TNodeStatus* Status = &*Found->second;
    switch (Role) {
    case Qt::ForegroundRole:
        return QBrush(Look.Colour(Status->Status));
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return ToQString(Tip(SourceTree, Node, *Status));
    case Qt::AccessibleTextRole: {
        // The text and the status in words, for a screen reader that reads only the
        // row's text: "RESIDENCE, not in Parish".
        QString Words = ToQString(Tip(SourceTree, Node, *Status));
        // The tip's first word goes lower case, but not the name that opens the tip
        // of a missing owner or chart script; its second line follows as a sentence.
        if (!Words.isEmpty() && Status->Status != TCompareStatus::NoOwner &&
            Status->Status != TCompareStatus::NoScript) {
            Words[0] = Words[0].toLower();
        }
        Words.replace(QLatin1Char('\n'),
                      QCoreApplication::translate("TCompareMarks", ". ",
                                                  "between the sentences of a mark's words"));
        return QCoreApplication::translate("TCompareMarks", "%1, %2",
                                           "a node's text, then its mark in words")
            .arg(ToQString(SourceTree.Text(Node)), Words);
    }
    case StatusRole:
        return static_cast<int>(Status->Status);
    default:
        return Standard;
    }
}

std::string TCompareMarks::Tip(const TTree& SourceTree, TTreeNode Node,
                               const TNodeStatus& Status) const {
    std::string Text = StatusTip(Status, DestinationText);
    const std::string Refusal = CopyRefusal(Status, SourceTree.Text(Node), DestinationText);
    if (!Refusal.empty() && Refusal != Text) {
        Text += '\n';
        Text += Refusal;
    }
    return Text;
}

TMarkDelegate::TMarkDelegate(const TCompareMarks& Marks, QObject* Parent)
    : QStyledItemDelegate(Parent), Marks(Marks) {}

void TMarkDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const {
    QStyledItemDelegate::paint(Painter, Option, Index);
    const QVariant Status = Index.data(TCompareMarks::StatusRole);
    if (!Status.isValid()) {
        return;
    }
    // Where the standard delegate put the image.
    QStyleOptionViewItem Item = Option;
    initStyleOption(&Item, Index);
    const QStyle* Style = Item.widget != nullptr ? Item.widget->style() : QApplication::style();
    const QRect Image =
        Style->subElementRect(QStyle::SE_ItemViewItemDecoration, &Item, Item.widget);
    Marks.Style().PaintEmblem(*Painter,
                              QRectF(Image.right() + 1 - EmblemSize,
                                     Image.bottom() + 1 - EmblemSize, EmblemSize, EmblemSize),
                              static_cast<TCompareStatus>(Status.toInt()));
}

} // namespace Orvinder
