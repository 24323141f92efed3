// Saving the destination: back-up, the definition file, and the data files of new record types.
#pragma once

#include "copying/CopySession.h"
#include "saving/FileSystem.h"
#include "saving/VersionStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvinder {

// What a save does when the definition file on disk is not as the session last
// read or wrote it: the window asks whether to save anyway, the command line
// refuses.
enum class TOutsideChange { Ask, Refuse };

// How a save ended. Only Saved and Unchanged leave the session without unsaved
// changes; after any other outcome nothing was written and the changes stay, to
// be saved again.
enum class TSaveOutcome {
    // The definition file was written, and the data files of the new record types
    // made or refused (the first refusal is the result's message).
    Saved,
    // The definition file already held exactly what the save would write, and no
    // data files were due: nothing was written, renamed or backed up.
    Unchanged,
    // There was nothing to save (CanSave was false).
    NothingToSave,
    // Refused before anything changed: another program changed or removed the
    // file (with TOutsideChange::Refuse), or the file, or a back-up the save would
    // replace, is read-only. The message says which.
    Refused,
    // The user answered Cancel to the question about another program's change.
    Cancelled,
    // The user answered Re-apply to that question: the caller reads the file again
    // and replays the session's presses onto it (ReapplySession in plans/).
    Reapply,
    // The back-up, or the version of the history, could not be made; the message
    // says so.
    Failed,
};

// What a save did, as the press of "Copy >>" returns TCopyResult.
struct TSaveResult {
    TSaveOutcome Outcome = TSaveOutcome::Saved;
    // The message shown for Refused and Failed, and for Saved the first refusal of
    // a record type's data files; empty for the others.
    std::string Message;

    bool operator==(const TSaveResult&) const = default;
};

// "Save Changes": writes DestLines to the destination's definition file without
// ever leaving it missing or part-written (making the back-up on the first save
// after a destination was chosen), then creates the data files of every record
// type copied since the last save. It never reads or changes the trees.
// - Where the definition file is a symbolic link, the file it leads to is
//   replaced, so that the link and every database that shares it see the save;
//   the back-up beside the link is a copy of the replaced bytes, never a link.
// - Under the lock that every Orvinder process takes, it reads the file: when it
//   holds what the save would write and no data files are due, nothing is written
//   and the session is as after a save (Unchanged). When another program has
//   changed or removed it, the save asks whether to go on (or, with Refuse, says
//   that nothing was written); on OK the present file becomes the back-up.
// - A definition file, or a back-up the save would replace, that is read-only is
//   never replaced: the save says so and writes nothing.
// - With a History, the file as it stands is kept there as a version (with the
//   session's summary) after these checks and before the back-up or the file
//   changes; a version that cannot be kept shows why and writes nothing (Failed),
//   and a save that fails after it takes the version back.
// - A back-up that cannot be made shows "Unable to make back-up file" and writes
//   nothing.
// Any file that cannot be read or written throws TInputOutputError, naming the
// definition file where it was its temporary file, with no temporary file left
// behind; the window's error report and the command line's "Error:" line show it.
TSaveResult SaveChanges(TCopySession& Session, TFileSystem& Files,
                        TOutsideChange OnChange = TOutsideChange::Ask,
                        const TVersionStore* History = nullptr);

// The same save for a session whose lines RestoreLines made those of a version,
// writing Bytes, that version's own bytes, exactly as they are rather than the
// lines' written form.
TSaveResult SaveRestoredVersion(TCopySession& Session, TFileSystem& Files, std::string_view Bytes,
                                TOutsideChange OnChange, const TVersionStore* History);

// What SaveChanges with TOutsideChange::Refuse would do now, found by the same
// checks without writing anything or changing the session: Saved when it would
// save, Unchanged, NothingToSave, or Refused, having shown the message the save
// would show. For dry runs. Throws TInputOutputError as the save's look at the
// files would.
TSaveResult CheckSave(TCopySession& Session, TFileSystem& Files);
// The same checks for SaveRestoredVersion writing Bytes.
TSaveResult CheckRestoredVersion(TCopySession& Session, TFileSystem& Files, std::string_view Bytes);

// Says that nothing was written because another program changed (or, with
// Removed, removed) the destination's definition file since it was read; returns
// the message shown.
std::string ShowNothingWritten(TCopySession& Session, bool Removed);

// Creates Name's ".ind", ".dat" and ".spc" files in the destination's folder, or
// shows why not (an existing ".dat", a name that is no plain file name) and returns
// that message. A failure part-way removes the files of Name made so far and throws
// TInputOutputError.
std::optional<std::string> CreateRecordTypeFiles(TCopySession& Session, TFileSystem& Files,
                                                 const std::string& Name);

} // namespace Orvinder
