// TStatusStyle, TCompareMarks, TMarkDelegate: how the source tree shows each node's status against
// the destination.
#pragma once

#include "comparing/Comparison.h"
#include "trees/Tree.h"

#include <QColor>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

class QPainter;
class QRectF;

namespace Orvinder {

// The contrast ratio of two colours as the Web Content Accessibility Guidelines
// (WCAG 2) define it: from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& First, const QColor& Second);

// The look of the five statuses on one background: a colour each (new, differs
// and no-script in colours of their own, same and no-owner greyed), every one of
// them readable on the background, and an emblem each, different in shape, so
// that no status is told by colour alone. It knows nothing of trees or of what a
// status means.
class TStatusStyle {
public:
    // The least contrast ratio of each colour against the background: what WCAG's
    // level AA asks of normal text.
    static constexpr double LeastContrast = 4.5;
    // In the order the legend shows them.
    static constexpr std::array<TCompareStatus, AllStatuses.size()> Statuses = {
        TCompareStatus::New, TCompareStatus::Differs, TCompareStatus::Same, TCompareStatus::NoOwner,
        TCompareStatus::NoScript};

    // Colours for text drawn in Text on Background, which may be light or dark.
    TStatusStyle(const QColor& Background, const QColor& Text);

    const QColor& Colour(TCompareStatus Status) const {
        return Colours[static_cast<std::size_t>(Status)];
    }
    const QColor& Background() const { return Ground; }
    // Paints the emblem of Status into Box: a plus for new, an asterisk for
    // differs, an equals sign for same, a barred circle for no-owner, a barred
    // square for no-script, in the status's colour with a rim of the background so
    // that it stands out from whatever lies under it.
    void PaintEmblem(QPainter& Painter, const QRectF& Box, TCompareStatus Status) const;

private:
    QColor Ground;
    std::array<QColor, AllStatuses.size()> Colours;
};

// What the source tree shows beside each node's text and image: the node's
// status, as a colour of the text, a tooltip ("Not in DEST" and so on, in
// StatusTip's words, and on a second line why "Copy >>" cannot take the node where
// the status does not say it already, in CopyRefusal's), the text with those words
// for assistive technology ("RESIDENCE, not in DEST") and the status itself in
// StatusRole, from which TMarkDelegate draws the emblem. It keeps the status of
// each node that a view asked for, as the window handed it over, because the
// session may change the destination at any time, even while a copy waits for an
// answer: what was shown stays shown until the window shows the marks anew after
// the change. Nodes without a status, nodes not handed over, and every node while
// it shows nothing or after the source tree was rebuilt, keep the standard values.
class TCompareMarks {
public:
    // The node's TCompareStatus as an int; none for a node without a status.
    static constexpr int StatusRole = Qt::UserRole + 1;
    // The roles whose values it gives: for a view to ask for again when they change.
    static const QList<int> Roles;

    TCompareMarks();

    // Takes the colours for text in Text on Base (those of the view that shows
    // the tree).
    void SetColours(const QColor& Base, const QColor& Text);
    // Shows the statuses of nodes of SourceTree as it is built now, against the
    // destination whose root text is Destination, none known yet.
    void Show(const TTree& SourceTree, std::string Destination);
    // Whether the status of Node was handed over since Show; Remember hands it over
    // (nullopt: the node has none).
    bool Knows(TTreeNode Node) const { return Known.contains(Node); }
    void Remember(TTreeNode Node, std::optional<TNodeStatus> Status);
    // Shows nothing.
    void Clear();
    bool Showing() const { return IsShowing; }

    // The value of Role for Node of SourceTree: the marked one, or Standard.
    QVariant Data(const TTree& SourceTree, TTreeNode Node, int Role,
                  const QVariant& Standard) const;

    const TStatusStyle& Style() const { return Look; }

private:
    // The tooltip of Node, a node of SourceTree with Status.
    std::string Tip(const TTree& SourceTree, TTreeNode Node, const TNodeStatus& Status) const;

    TStatusStyle Look;
    // Only the nodes that a view asked for: a few screens of a big tree.
    std::unordered_map<TTreeNode, std::optional<TNodeStatus>> Known;
    std::string DestinationText;
    unsigned SourceGeneration = 0;
    bool IsShowing = false;
};

// Draws a node as the standard delegate does, then the emblem of its status, if it
// has one, over the lower right corner of its image, in the colours of Marks.
class TMarkDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr double EmblemSize = 9;

    TMarkDelegate(const TCompareMarks& Marks, QObject* Parent);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;

private:
    const TCompareMarks& Marks;
};

} // namespace Orvinder
