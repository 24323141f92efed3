// What a save does about each record type waiting for data files: the one rule, for the save and
// the review.
#pragma once

#include "saving/FileSystem.h"

#include <array>
#include <string>
#include <string_view>

namespace Orvinder {

// The folder of the definition file at DestFile ("." for a bare file name).
std::string FolderOf(const std::string& DestFile);

enum class TRecordFilesOutcome {
    Create,       // the three data files are made
    AlreadyExist, // its ".dat" file exists: nothing is made, and the save says so
    InvalidName, // the name cannot be a file name in the folder: nothing is made, and the save says
                 // so
};

// One record type's data files as the save will deal with them.
struct TRecordTypeFiles {
    std::string Name;
    TRecordFilesOutcome Outcome;
    // The folder and the name, to which each extension is added; empty for an
    // invalid name.
    std::string BaseName;
};

// The extensions of a record type's data files, in the order a save makes them.
inline constexpr std::array<std::string_view, 3> DataFileExtensions = {".ind", ".dat", ".spc"};

// Decides, from the name and the files that exist now, what a save does about the
// data files of the record type Name in the folder of DestFile. Only the ".dat"
// file is looked for: ".ind" and ".spc" files without it are replaced.
TRecordTypeFiles PlanRecordTypeFiles(const std::string& DestFile, const std::string& Name,
                                     TFileSystem& Files);

} // namespace Orvinder
