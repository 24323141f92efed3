// The unified diff of the definition file as a save would write it, against the file on disk.
#pragma once

#include "definitions/GedLine.h"
#include "definitions/ObjectList.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvinder {

// The definition file no longer holds the lines that were read from it (or that
// the last save wrote), or is gone, so the edits cannot be told.
class TChangedOnDisk : public std::runtime_error {
public:
    explicit TChangedOnDisk(const std::string& Path, bool Removed = false);
    bool Removed() const { return WasRemoved; }

private:
    bool WasRemoved;
};

// The lines that were read from the file (or written by the last save) and have
// since been removed from the list, by their place in that file.
using TRemovedReadLines = std::unordered_map<int, const TGedLine*>;

// The hunks of the unified diff that turns Bytes, the definition file at Path as
// read, into the bytes a save writes from Lines: "@@ -a,b +c,d @@" headers, three
// lines of context, and every line marked ' ', '-' or '+' and ended by "\n". A
// line appears as the file holds it, or as its written form, without its line end;
// a last line without one is followed by "\ No newline at end of file". Empty when
// the save would write exactly the bytes the file holds.
//
// The edits are known, not guessed: every line that the list read keeps its place
// in the file (ReadPosition), and a read line that is gone from the list is in
// Removed. One walk of the list and the file gives the diff. A line of the file
// whose bytes differ from its line's written form (other spacing, a line end other
// than CR LF) is shown removed and added, since the save rewrites it. Lines after
// the point where reading stopped (a line that does not parse, Ctrl-Z) are not in
// the list and are shown removed: the save drops them. When removed and added lines
// side by side are the same bytes, they are shown as context. A byte-order mark is
// part of the first line, of the file as of what the save writes.
//
// Throws TChangedOnDisk when the lines the bytes hold are not those that were read.
std::string DiffDefinitionText(const std::string& Path, std::string_view Bytes,
                               const TObjectList& Lines, const TRemovedReadLines& Removed);

// The diff with its "--- PATH" and "+++ PATH" headers; empty for empty hunks.
std::string WithFileHeaders(const std::string& Path, const std::string& Hunks);

} // namespace Orvinder
