// TErrorReport: the program's default error report, and the wrapper every handler runs in.
#pragma once

#include <exception>
#include <string>

namespace Orvinder {

// The program's title: the application's name and the caption of error reports.
inline constexpr const char* ApplicationTitle = "Orvinder";

// Shows the text of an error that stopped a handler, in an error box captioned
// with the program's title. It decides nothing: the handler has already stopped.
class TErrorReport {
public:
    virtual ~TErrorReport() = default;
    virtual void ShowError(const std::string& Text) = 0;
};

// Runs Handler; an exception that leaves it (the core's input/output and list
// index errors, or any other std::exception) is shown by Errors and goes no
// further, so none ever reaches Qt's event loop. True when Handler ended normally.
template <typename THandler>
bool RunHandler(TErrorReport& Errors, THandler&& Handler) noexcept {
    try {
        Handler();
        return true;
    } catch (const std::exception& Error) {
        try {
            Errors.ShowError(Error.what());
        } catch (...) {
            // Nothing is left to report with; the program carries on.
        }
    }
    return false;
}

} // namespace Orvinder
