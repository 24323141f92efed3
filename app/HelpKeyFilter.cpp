// F1 routing to the help topic of the active modal widget or the active window.
#include "HelpKeyFilter.h"

#include "dialogs/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Orvinder {

THelpKeyFilter::THelpKeyFilter(THelpSystem& Help, QObject* Parent) : QObject(Parent), Help(Help) {}

bool THelpKeyFilter::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* Key = static_cast<const QKeyEvent*>(Event);
    // The key reaches the window object before the focus widget; acting on the
    // widget's turn keeps the widget's own window at hand as the last resort.
    if (!Key->matches(QKeySequence::HelpContents) || Key->isAutoRepeat() ||
        !Watched->isWidgetType()) {
        return false;
    }
    const QWidget* InFront = QApplication::activeModalWidget();
    if (InFront == nullptr) {
        InFront = QApplication::activeWindow();
    }
    if (InFront == nullptr) {
        InFront = static_cast<const QWidget*>(Watched)->window();
    }
    const std::optional<int> Context = HelpContextOf(InFront);
    if (!Context || *Context == HelpContexts::None) {
        return false;
    }
    Help.ShowContext(*Context);
    return true;
}

std::optional<int> HelpContextOf(const QWidget* Widget) {
    for (; Widget != nullptr; Widget = Widget->parentWidget()) {
        const QVariant Context = Widget->property(HelpContextProperty);
        if (Context.isValid()) {
            bool IsNumber = false;
            const int Number = Context.toInt(&IsNumber);
            return IsNumber ? Number : HelpContexts::None;
        }
    }
    return std::nullopt;
}

} // namespace Orvinder
