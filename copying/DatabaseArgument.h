// LocateDefinitionFile: the definition file of a database that the user names by a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvinder {

// The one rule by which a database named by a path becomes the definition file
// read, for the window's command-line arguments, its drops, its chooser and
// orvinder-cli alike. The path is made absolute and cleaned lexically ("." and
// ".." taken out, no separator at the end; an empty path is the current folder).
// A folder then stands for the "control.ged" in it, and any other path for the
// file itself, which must be named "control.ged" in any case. Nothing is read;
// only the file's kind and name are looked at.

// Why a file of another name is no database, in the words of a file's error.
inline constexpr std::string_view NotADatabase =
    "Not a database: a database is a folder that holds control.ged, or that folder's "
    "control.ged";

// The full path of that definition file. Throws TInputOutputError "Cannot open
// file PATH: REASON" unless a regular file named "control.ged" is there: the
// message that reading it would give, or NotADatabase for a file of another name
// ("control.gbk", "/etc/passwd"), so that neither front end needs words of its
// own for a database that is not there.
std::string LocateDefinitionFile(const std::string& Argument);

// The same path, or nothing where LocateDefinitionFile would throw: for the
// chooser, which asks this of every folder it shows and reports nothing.
std::optional<std::string> FindDefinitionFile(const std::string& Argument);

} // namespace Orvinder
