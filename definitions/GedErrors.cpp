// Messages of the core's exception types.
#include "GedErrors.h"

#include <cstring>

namespace Orvinder {

TInputOutputError TInputOutputError::FromErrno(const std::string& Action, const std::string& Path,
                                               int ErrorNumber) {
    // The text is copied into a string here, before a later strerror call can overwrite its
    // buffer.
    return WithReason(Action, Path, std::strerror(ErrorNumber));
}

TInputOutputError TInputOutputError::WithReason(const std::string& Action, const std::string& Path,
                                                const std::string& Reason) {
    TInputOutputError Error(Action + " file " + Path + ": " + Reason);
    Error.Action = Action;
    Error.Reason = Reason;
    return Error;
}

TInputOutputError TInputOutputError::Of(const std::string& File) const {
    return Action.empty() ? *this : WithReason(Action, File, Reason);
}

// The message is built in the initializer because the base class takes it only at construction.
// Index 5 in a list of one ends in "(5), list has 1 line"; a count of 0 takes "lines".
TListIndexError::TListIndexError(long long Index, long long Count)
    : std::out_of_range("List index out of bounds (" + std::to_string(Index) + "), list has " +
                        std::to_string(Count) + (Count == 1 ? " line" : " lines")) {}

} // namespace Orvinder
