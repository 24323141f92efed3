// Exception types for file and list errors raised by the core.
#pragma once

#include <stdexcept>
#include <string>

namespace Orvinder {

// A file could not be opened, read, written or closed. The message names the
// file and the system's reason; the core never catches it, the event loop does.
class TInputOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "<Action> file <Path>: <reason from errno>".
    static TInputOutputError FromErrno(const std::string& Action, const std::string& Path,
                                       int ErrorNumber);
    // "<Action> file <Path>: <Reason>", for reasons that the system words itself.
    static TInputOutputError WithReason(const std::string& Action, const std::string& Path,
                                        const std::string& Reason);

    // The same failure told of File, for a file that stands in for it (a save's
    // temporary file for the definition file it becomes). A message that was given
    // whole, not by its parts, is kept as it is.
    TInputOutputError Of(const std::string& File) const;

private:
    // The parts of a message made by FromErrno or WithReason; empty otherwise.
    std::string Action;
    std::string Reason;
};

// An index outside a line list. The list is left unchanged.
class TListIndexError : public std::out_of_range {
public:
    TListIndexError(long long Index, long long Count);
};

} // namespace Orvinder
