// Saving the destination: back-up, the definition file, and the data files of new record types.
#pragma once

#include "copying/CopySession.h"
#include "saving/FileSystem.h"
#include "saving/VersionStore.h"

#include <string>
#include <string_view>

namespace Orvinder {

// What a save does when the definition file on disk is not as the session last
// read or wrote it: the window asks whether to save anyway, the command line
// refuses.
enum class TOutsideChange { Ask, Refuse };

// "Save Changes": writes DestLines to DestFile without ever leaving it missing or
// part-written (making the back-up on the first save after a destination was
// chosen), then creates the data files of every record type copied since the last
// save. It does nothing while there is nothing to save (CanSave), and it never
// reads or changes the trees. Before anything is written it reads DestFile: when
// another program has changed or removed it, the save asks whether to go on (or,
// with Refuse, says that nothing was written); on OK the present file becomes the
// back-up. A back-up that cannot be made shows "Unable to make back-up file" and
// writes nothing; any other file that cannot be read or written throws
// TInputOutputError, with no temporary file left behind. With a History, the file
// as it stands is kept there as a version (with the session's summary) after these
// checks and before the back-up or the file changes, unless it holds the bytes the
// save writes; a version that cannot be kept shows why and writes nothing, and a
// save that fails after it takes the version back.
void SaveChanges(TCopySession& Session, TFileSystem& Files,
                 TOutsideChange OnChange = TOutsideChange::Ask,
                 const TVersionStore* History = nullptr);

// The same save for a session whose lines RestoreLines made those of a version,
// writing Bytes, that version's own bytes, exactly as they are rather than the
// lines' written form.
void SaveRestoredVersion(TCopySession& Session, TFileSystem& Files, std::string_view Bytes,
                         TOutsideChange OnChange, const TVersionStore* History);

// Says that nothing was written because another program changed (or, with
// Removed, removed) the destination's definition file since it was read.
void ShowNothingWritten(TCopySession& Session, bool Removed);

// Creates Name's ".ind", ".dat" and ".spc" files in the destination's folder, or
// shows why not (an existing ".dat", a name that is no plain file name). A failure
// part-way removes the files of Name made so far and throws TInputOutputError.
void CreateRecordTypeFiles(TCopySession& Session, TFileSystem& Files, const std::string& Name);

} // namespace Orvinder
