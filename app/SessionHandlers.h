// TSessionHandlers: the window's handlers run inside the error report, then the session shown.
#pragma once

#include "ErrorReport.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace Orvinder {

// Runs each handler of the main window and of its parts inside the error report, so
// that no exception reaches Qt's event loop, and then the window's showing of the
// session as the handler left it, inside the report too. Connect ties a signal to a
// handler run so. It decides nothing and keeps nothing of the session.
class TSessionHandlers {
public:
    TSessionHandlers(TErrorReport& Errors, std::function<void()> ShowSession)
        : Errors(Errors), ShowSession(std::move(ShowSession)) {}

    template <typename THandler>
    void Run(THandler&& Handler) {
        RunHandler(Errors, Handler);
        RunHandler(Errors, ShowSession);
    }

    // Signal of Sender runs Handler, a member function of Receiver or a function of
    // its own, as Run does, with the signal's arguments when it takes them; the
    // connection goes with Receiver.
    template <typename TSender, typename TSignal, typename TReceiver, typename THandler>
    void Connect(TSender* Sender, TSignal Signal, TReceiver* Receiver, THandler Handler) {
        QObject::connect(Sender, Signal, Receiver,
                         [this, Receiver, Handler](const auto&... Arguments) {
                             Run([&] { Call(Handler, Receiver, Arguments...); });
                         });
    }

    TErrorReport& Report() const { return Errors; }

private:
    template <typename THandler, typename TReceiver, typename... TArguments>
    static void Call(const THandler& Handler, [[maybe_unused]] TReceiver* Receiver,
                     [[maybe_unused]] const TArguments&... Arguments) {
        if constexpr (std::is_member_function_pointer_v<THandler>) {
            if constexpr (std::is_invocable_v<const THandler&, TReceiver*, const TArguments&...>) {
                (Receiver->*Handler)(Arguments...);
            } else {
                (Receiver->*Handler)();
            }
        } else if constexpr (std::is_invocable_v<const THandler&, const TArguments&...>) {
            Handler(Arguments...);
        } else {
            Handler();
        }
    }

    TErrorReport& Errors;
    std::function<void()> ShowSession;
};

} // namespace Orvinder
