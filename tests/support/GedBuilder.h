// Line lists for tests, written as the lines of a definition file.
#pragma once

#include "definitions/ObjectList.h"

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace Orvinder::Testing {

// Reads the given lines (joined with CR LF) through the real reader.
TObjectList Lines(const std::vector<std::string>& Text);

// Every line as "level @xref@ tag value", leaving out an empty cross-reference or
// value, so that tests can compare lists in the form they were written in.
std::vector<std::string> Dump(const TObjectList& List);

// The lines joined with CR LF and ended by one, as a file's bytes.
std::string FileBytes(const std::vector<std::string>& Text);

} // namespace Orvinder::Testing

namespace Orvinder {

// For readable failures: "line N 'beginning'".
void PrintTo(const TCutShort& CutShort, std::ostream* Stream);

} // namespace Orvinder
