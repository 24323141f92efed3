// The main window's fixed controls and the layout that keeps each where it stands.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QSpacerItem;
class QTreeView;
class QWidget;

namespace Orvinder {

// A button of the fixed size of Geometry, in the window's font, its caption set a
// little narrower where the system's font would not fit it; it is never a default
// button.
QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption, QRect Geometry);
// A label at Position, sized to its text.
QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, QPoint Position,
                  int PointSize = 8);

// The controls of the main window, each made where it stands in a window of the least
// size.
struct TWindowControls {
    QLabel* Source;
    QPushButton* GetSrcBut;
    QLabel* Destination;
    QPushButton* GetDestBut;
    QTreeView* SourceTree;
    QTreeView* DestTree;
    QPushButton* CopyButton;
    QPushButton* UndoBut;
    QPushButton* RedoBut;
    QPushButton* ReviewBut;
    QWidget* Legend;
    QWidget* FindField;
    QLabel* Reports;
    QLabel* RepStats;
    QLabel* Tables;
    QLabel* TblStats;
    QPushButton* SaveBut;
    QPushButton* HelpBut;
    QPushButton* QuitBut;
};

// Qt's layouts over the controls: at the least size each stands where it was made,
// and in a larger window the two trees share the room while every other control
// keeps its place beside its tree ("Copy >>" in the middle of the gap, at the same
// share of the trees' height). Gives the room right of the destination tree and
// under the controls, which a frame may take.
QSpacerItem& LayOutWindow(QWidget& Window, const TWindowControls& Controls);

} // namespace Orvinder
