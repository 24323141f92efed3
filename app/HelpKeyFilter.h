// THelpKeyFilter: F1 anywhere in the program asks for the topic of the window in front.
#pragma once

#include "HelpSystem.h"

#include <QObject>
#include <optional>

class QWidget;

namespace Orvinder {

// An event filter for the application object. On the platform's help key (F1,
// QKeySequence::HelpContents) it takes the open modal widget, else the active window,
// finds the help context that applies to it and asks the help system for that
// topic. It sits on the application because a modal box runs a loop of its own in
// which no shortcut of the main window is heard; so no action of a window takes the
// key. It shows nothing itself; F1 with a modifier, and F1 where no context applies,
// pass on.
class THelpKeyFilter final : public QObject {
public:
    explicit THelpKeyFilter(THelpSystem& Help, QObject* Parent = nullptr);

    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    THelpSystem& Help;
};

// The help context of Widget: its HelpContextProperty, else that of its nearest
// parent that has one; none when no widget on the way has one. A context of
// HelpContexts::None stops the search: that widget has no help.
std::optional<int> HelpContextOf(const QWidget* Widget);

} // namespace Orvinder
