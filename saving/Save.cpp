// "Save Changes": the definition file rewritten safely, its back-up, and the data
// files of new record types.
#include "Save.h"

#include "RecordTypeFiles.h"
#include "TemporaryName.h"
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "dialogs/Messages.h"
#include "platform/Platform.h"

#include <optional>
#include <vector>

namespace Orvinder {
namespace {

constexpr std::size_t IndexFileSize = 256;
constexpr std::size_t DataFileSize = 8064;
constexpr std::size_t SpaceFileSize = 256;

std::string BackupFileName(const std::string& DestFile) {
    return PathString(FileSystemPath(DestFile).replace_extension(".gbk"));
}

// Puts the definition file as it stands under the back-up name; an old back-up is
// replaced by the rename in one step, never deleted first. A second hard link makes
// the back-up the previous file itself; where links fail, a flushed copy stands in.
// "control.ged" itself is never touched. False, with any staged name removed, when
// no back-up could be made.
bool MakeBackup(TFileSystem& Files, const std::string& DestFile, const std::string& Folder,
                std::optional<unsigned> Bits) {
    const std::string BackupFile = BackupFileName(DestFile);
    std::string Staged;
    try {
        try {
            Staged = Files.LinkTemporary(DestFile, BackupFile + ".");
        } catch (const TInputOutputError&) {
            const std::string Content = Files.ReadAll(DestFile);
            Staged = WriteTemporary(Files, BackupFile + ".", Content, Bits);
        }
        Files.Rename(Staged, BackupFile);
        Staged.clear();
        Files.FlushFolder(Folder);
    } catch (const TInputOutputError&) {
        if (!Staged.empty()) {
            RemoveQuietly(Files, Staged);
        }
        return false;
    }
    return true;
}

// Writes one data file in one write and flushes it. Its name goes into Made as soon
// as it exists, so that a failure later on can take it away again.
void WriteDataFile(TFileSystem& Files, const std::string& Path, TCreation Creation,
                   std::string_view Bytes, std::vector<std::string>& Made) {
    std::unique_ptr<TOutputFile> File = Files.Create(Path, Creation);
    Made.push_back(Path);
    File->Write(Bytes);
    File->Flush();
    File->Close();
}

// The definition file as it is on disk now. Its content is read every time: an
// unchanged size and modification time do not prove unchanged bytes, and a touch
// changes the time alone. Reading a definition file costs little next to writing it.
// Bytes is given the content.
TFileState PresentState(TFileSystem& Files, const std::string& DestFile, bool Exists,
                        std::string& Bytes) {
    if (!Exists) {
        return TFileState();
    }
    Bytes = Files.ReadAll(DestFile);
    return TFileState::OfContent(Bytes);
}

// Asks whether to save over another program's change (true on OK), or, when the
// change is to be refused, says that nothing was written.
bool MayOverwrite(TCopySession& Session, const TFileState& Present, TOutsideChange OnChange) {
    const bool Removed = !Present.Exists();
    if (OnChange == TOutsideChange::Refuse) {
        ShowNothingWritten(Session, Removed);
        return false;
    }
    return Session.Dialogs().Show(Removed ? Messages::RemovedByAnotherProgram
                                          : Messages::ChangedByAnotherProgram,
                                  {Session.DestFile()}) == TAnswer::Ok;
}

} // namespace

void ShowNothingWritten(TCopySession& Session, bool Removed) {
    Session.Dialogs().Show(Removed ? Messages::RemovedNothingWritten
                                   : Messages::ChangedNothingWritten,
                           {Session.DestFile()});
}

// Why a whole definition file is always under "control.ged", or recoverable from
// this save's back-up:
// - The new content goes to a temporary file beside it and is flushed to the disk
//   before any name changes, so that a failure while writing (disk full, the
//   program killed) touches nothing but the temporary file, which is then removed.
// - The back-up is a second name for the old file (or a flushed copy), moved over
//   an old back-up by one rename and flushed with its folder before "control.ged"
//   changes; "control.ged" keeps naming the old file meanwhile. The old content is
//   then under both names, so the back-up of this save holds it whatever follows.
// - The new file takes the name "control.ged" by one rename, which replaces the name
//   in one step: before it the name holds the old file, after it the new one, each
//   complete on the disk. Flushing the folder afterwards makes the change last.
// So no step leaves the name missing or naming a part-written file, whichever step
// fails and whenever the power goes.
// Before any of this, and before the present file is kept as a version of the
// history (outside the database's folder, which that leaves as it was), the file on
// disk is compared with the one this session read or last wrote, so that another
// program's change is never replaced unasked. A change made in the moment between
// that comparison and the rename below is not seen; on a first save, or after OK,
// the back-up still holds it.
// With Restored, its bytes are written rather than the lines' written form.
namespace {

void SaveDefinition(TCopySession& Session, TFileSystem& Files, TOutsideChange OnChange,
                    const TVersionStore* History, const std::string_view* Restored) {
    if (!Session.CanSave()) {
        return;
    }
    const std::string& DestFile = Session.DestFile();
    const std::string Folder = FolderOf(DestFile);
    // The new file replaces the old one, so it takes over its permission bits; no
    // bits, no file.
    const std::optional<unsigned> Bits = Files.Permissions(DestFile);
    bool BackUp = !Session.BackedUp();
    std::string PresentBytes;
    const TFileState Present = PresentState(Files, DestFile, Bits.has_value(), PresentBytes);
    if (Present != Session.DestFileState()) {
        if (!MayOverwrite(Session, Present, OnChange)) {
            return;
        }
        // What the other program left is kept, whatever this session kept before.
        BackUp = Present.Exists();
    }
    const std::string Content =
        Restored != nullptr ? std::string(*Restored) : WriteLines(Session.DestLines());
    const std::string Written = WriteTemporary(Files, DestFile + ".", Content, Bits);

    // The file as it stands becomes the newest version of its history before
    // anything of the database changes, so that a failure there changes nothing; a
    // file that already holds these bytes loses nothing, and keeps nothing.
    std::string Version;
    if (History != nullptr && History->KeepsVersions() && Present.Exists() &&
        PresentBytes != Content) {
        try {
            Version = History->Keep(Files, DestFile, PresentBytes, Session.ChangeSummary());
        } catch (const TInputOutputError& Error) {
            RemoveQuietly(Files, Written);
            Session.Dialogs().Show(Messages::HistoryFailed, {DestFile, Error.what()});
            return;
        }
    }
    // A version of a save that went no further would stand twice after the next.
    const auto DropVersion = [&] {
        if (!Version.empty()) {
            History->Discard(Files, Version);
        }
    };

    if (BackUp && !MakeBackup(Files, DestFile, Folder, Bits)) {
        RemoveQuietly(Files, Written);
        DropVersion();
        Session.Dialogs().Show(Messages::BackupFailed);
        return;
    }
    // Also when the file had gone: there was nothing to keep, and a later save must
    // not put this session's own file over an older back-up.
    Session.SetBackedUp();

    try {
        Files.Rename(Written, DestFile);
    } catch (...) {
        RemoveQuietly(Files, Written);
        DropVersion();
        throw;
    }
    // The name holds the new content from here on, even if the flush below fails.
    Session.DestFileWritten(TFileState::OfContent(Content));
    Files.FlushFolder(Folder);
    Session.ChangesSaved();

    Session.NewRecordTypesToCreate().CreateNewRecordFiles(
        [&](const std::string& Name) { CreateRecordTypeFiles(Session, Files, Name); });
    Session.RenewNewRecordTypes();
}

} // namespace

void SaveChanges(TCopySession& Session, TFileSystem& Files, TOutsideChange OnChange,
                 const TVersionStore* History) {
    SaveDefinition(Session, Files, OnChange, History, nullptr);
}

void SaveRestoredVersion(TCopySession& Session, TFileSystem& Files, std::string_view Bytes,
                         TOutsideChange OnChange, const TVersionStore* History) {
    SaveDefinition(Session, Files, OnChange, History, &Bytes);
}

void CreateRecordTypeFiles(TCopySession& Session, TFileSystem& Files, const std::string& Name) {
    const TRecordTypeFiles Plan = PlanRecordTypeFiles(Session.DestFile(), Name, Files);
    switch (Plan.Outcome) {
    case TRecordFilesOutcome::InvalidName:
        Session.Dialogs().Show(Messages::InvalidRecordTypeName, {Name});
        return;
    case TRecordFilesOutcome::AlreadyExist:
        Session.Dialogs().Show(Messages::RecordFilesExist, {Name});
        return;
    case TRecordFilesOutcome::Create:
        break;
    }
    const std::string Folder = FolderOf(Session.DestFile());
    const std::string& BaseName = Plan.BaseName;

    // Little-endian 16-bit words of -1; the ".spc" file begins with one word 0.
    std::string Buffer(DataFileSize, '\xFF');
    std::vector<std::string> Made;
    try {
        WriteDataFile(Files, BaseName + std::string(DataFileExtensions[0]),
                      TCreation::ReplaceExisting, std::string_view(Buffer).substr(0, IndexFileSize),
                      Made);
        // The data file is never overwritten, not even one made since the test above.
        WriteDataFile(Files, BaseName + std::string(DataFileExtensions[1]), TCreation::NewOnly,
                      Buffer, Made);
        Buffer[0] = '\0';
        Buffer[1] = '\0';
        WriteDataFile(Files, BaseName + std::string(DataFileExtensions[2]),
                      TCreation::ReplaceExisting, std::string_view(Buffer).substr(0, SpaceFileSize),
                      Made);
        Files.FlushFolder(Folder);
    } catch (...) {
        // A record type keeps all three files or none: a part-written ".dat" left
        // behind would be reported as existing by every later save and never mended.
        for (const std::string& Path : Made) {
            RemoveQuietly(Files, Path);
        }
        throw;
    }
}

} // namespace Orvinder
