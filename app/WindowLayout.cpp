// The main window's controls: buttons and labels made at their places, and the grid that keeps them.
#include "WindowLayout.h"

#include "WindowFont.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>
#include <initializer_list>
#include <utility>

namespace Orvinder {

namespace {

// The layout was made for a narrow 8-point face. Where the system's sans-serif is
// wider, a caption that would not fit its fixed button is set a little narrower
// rather than cut off.
void FitCaption(QPushButton& Button) {
    const int Room =
        Button.width() - Button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &Button);
    QFont Font = Button.font();
    for (const int Stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (QFontMetrics(Font).horizontalAdvance(Button.text()) <= Room) {
            break;
        }
        Font.setStretch(Stretch);
    }
    Button.setFont(Font);
}

// A grid of columns and rows of the given least widths and heights, then one that
// takes the rest: the controls put in its cells keep their places from its top
// left corner, as long as each fits its cell or the cells it spans.
QGridLayout* MakeGrid(std::initializer_list<int> Widths, std::initializer_list<int> Heights) {
    auto* Grid = new QGridLayout;
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    int Column = 0;
    for (const int Width : Widths) {
        Grid->setColumnMinimumWidth(Column++, Width);
    }
    Grid->setColumnStretch(Column, 1);
    int Row = 0;
    for (const int Height : Heights) {
        Grid->setRowMinimumHeight(Row++, Height);
    }
    Grid->setRowStretch(Row, 1);
    return Grid;
}

void Place(QGridLayout& Grid, QWidget* Widget, int Row, int Column, int Columns = 1, int Rows = 1) {
    Grid.addWidget(Widget, Row, Column, Rows, Columns, Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption, QRect Geometry) {
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setGeometry(Geometry);
    Button->setFixedSize(Geometry.size());
    Button->setAutoDefault(false);
    Button->setFont(WindowFont());
    FitCaption(*Button);
    return Button;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, QPoint Position,
                  int PointSize) {
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setFont(WindowFont(PointSize));
    Label->move(Position);
    Label->adjustSize();
    return Label;
}

QSpacerItem& LayOutWindow(QWidget& Window, const TWindowControls& Controls) {
    // The columns of the window: a margin, the source tree (its last 8 pixels apart,
    // so that both trees share the extra width equally from their own widths), the
    // gap that holds "Copy >>", the destination tree and a margin. The rows: the
    // labels and Choose buttons, the trees, the controls under them and a margin.
    auto* Grid = new QGridLayout(&Window);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(0);
    Grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (const auto& [Column, Width] : {std::pair{0, 24}, {2, 8}, {3, 71}}) {
        Grid->setColumnMinimumWidth(Column, Width);
    }
    Grid->setColumnStretch(1, 1);
    Grid->setColumnStretch(4, 1);
    Grid->setRowMinimumHeight(0, 40);
    Grid->setRowStretch(1, 1);
    Grid->setRowMinimumHeight(2, 96);
    // The margins on the right and at the bottom give way first in a window framed
    // smaller than its outer size.
    auto* Margins = new QSpacerItem(35, 39, QSizePolicy::Maximum, QSizePolicy::Maximum);
    Grid->addItem(Margins, 3, 5);

    QGridLayout* SourceTop = MakeGrid({80, 57}, {8, 32});
    Place(*SourceTop, Controls.Source, 1, 0);
    Place(*SourceTop, Controls.GetSrcBut, 1, 1);
    Grid->addLayout(SourceTop, 0, 1, 1, 2);
    QGridLayout* DestTop = MakeGrid({112, 57}, {8, 32});
    Place(*DestTop, Controls.Destination, 1, 0);
    Place(*DestTop, Controls.GetDestBut, 1, 1);
    Grid->addLayout(DestTop, 0, 4);

    Grid->addWidget(Controls.SourceTree, 1, 1, 1, 2);
    Grid->addWidget(Controls.DestTree, 1, 4);
    auto* Middle = new QVBoxLayout;
    Middle->setContentsMargins(7, 0, 0, 0);
    Middle->setSpacing(0);
    Middle->addStretch(16);
    Middle->addWidget(Controls.CopyButton, 0, Qt::AlignLeft);
    Middle->addStretch(19);
    Grid->addLayout(Middle, 1, 3);

    QGridLayout* SourceBottom = MakeGrid({64, 64, 81}, {15, 36, 22, 23});
    Place(*SourceBottom, Controls.UndoBut, 1, 0);
    Place(*SourceBottom, Controls.RedoBut, 1, 1);
    Place(*SourceBottom, Controls.ReviewBut, 1, 2);
    Place(*SourceBottom, Controls.Legend, 2, 0, 3);
    Place(*SourceBottom, Controls.FindField, 3, 0, 3);
    Grid->addLayout(SourceBottom, 2, 1, 1, 2);
    QGridLayout* DestBottom = MakeGrid({16, 48, 56, 81}, {15, 24, 32, 25});
    Place(*DestBottom, Controls.Reports, 1, 1);
    Place(*DestBottom, Controls.RepStats, 1, 2);
    Place(*DestBottom, Controls.SaveBut, 1, 3, 1, 2);
    Place(*DestBottom, Controls.Tables, 2, 1);
    Place(*DestBottom, Controls.TblStats, 2, 2);
    Place(*DestBottom, Controls.HelpBut, 3, 1, 2);
    Place(*DestBottom, Controls.QuitBut, 3, 3);
    Grid->addLayout(DestBottom, 2, 4);
    return *Margins;
}

} // namespace Orvinder
