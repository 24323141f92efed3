// TReview: what "Save Changes" is about to do, for the user to see before it happens.
#pragma once

#include "copying/CopySession.h"
#include "saving/FileSystem.h"
#include "saving/RecordTypeFiles.h"

#include <string>
#include <vector>

namespace Orvinder {

// What a save of the session's destination would do, as it stands now: one line
// for each press applied since the destination was read or saved, the data files
// of each record type waiting for them (by the rule the save follows), and the
// unified diff of the definition file. It only reads: nothing is written, and the
// session is not changed.
struct TReview {
    std::vector<std::string> Summary;
    std::vector<TRecordTypeFiles> DataFiles;
    // With its "--- PATH" and "+++ PATH" headers; empty when the definition file
    // would not change.
    std::string Diff;
    // Why there is no diff, when the file could not be read or has been changed
    // by another program; empty otherwise.
    std::string DiffProblem;
};

TReview ReviewChanges(const TCopySession& Session, TFileSystem& Files);

// The diff alone, with its headers, against the definition file as the session
// read or last wrote it. Throws TChangedOnDisk when the file's bytes are no longer
// those, or it is gone, and TInputOutputError when it cannot be read.
std::string DefinitionFileDiff(const TCopySession& Session);

// What the save does about one record type's data files, in a sentence:
// "Creates HOUSE.ind, HOUSE.dat and HOUSE.spc".
std::string DescribeDataFiles(const TRecordTypeFiles& Files);

} // namespace Orvinder
