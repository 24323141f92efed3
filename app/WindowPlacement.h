// TWindowPlacement: where the main window stands and how large it is, kept in the settings file.
#pragma once

#include "Settings.h"

#include <QObject>
#include <QSize>

class QSpacerItem;
class QWidget;

namespace Orvinder {

// Places a window as the section "Form" of the settings file has it (Left, Top, the
// outer Width and Height, Maximised), centred on the primary screen where the
// position is missing and never smaller than its least outer size, and writes it
// back there on Remember; of a maximised window the size it goes back to. The outer
// size is known only once the window system has framed the window: it then takes the
// frame off the inner size, and the window's margins, of their size at no frame, give
// way by as much, so that a window of the least outer size has every control where it
// stands without a frame. It watches the window's show and resize events; what the
// window lays out is not its business.
class TWindowPlacement final : public QObject {
public:
    // Least: the window's least outer size. Margins: the room right of and under the
    // controls, its size now the one at no frame.
    TWindowPlacement(QWidget& Window, TSettings& Settings, QSize Least, QSpacerItem& Margins);

    // Moves and sizes the window as the settings file says, maximised when it says so.
    void Restore();
    // Writes the position, the outer size and whether the window is maximised.
    void Remember();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FitOuterSize();

    QWidget& Window;
    TSettings& Settings;
    QSize Least;
    QSpacerItem& Margins;
    QSize MarginsWithoutFrame;
    // The outer size to take once the window is framed, and the frame's size.
    QSize Wanted;
    QSize Frame;
    // The outer size of the window while neither maximised nor full screen.
    QSize Normal;
    bool Fitted = false;
};

} // namespace Orvinder
