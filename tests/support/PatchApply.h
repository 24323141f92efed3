// A strict applier of unified diffs, to check that a diff turns a file into the bytes wanted.
#pragma once

#include <string>

namespace Orvinder::Testing {

// Applies Diff (hunks, optionally after "--- " and "+++ " headers) to the bytes Old,
// cut into lines at each line feed. A context line must be an old line ended by
// CR LF with the same text, a removed line an old line with the same text (ended
// by nothing when "\ No newline at end of file" follows it); every line of the new
// side is ended by CR LF, and the lines outside the hunks are kept as they are.
// The counts in each hunk header must match its lines. Any mismatch throws
// std::runtime_error naming it.
std::string ApplyUnifiedDiff(const std::string& Old, const std::string& Diff);

} // namespace Orvinder::Testing
