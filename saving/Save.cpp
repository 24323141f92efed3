// "Save Changes": the definition file rewritten safely, its back-up, and the data
// files of new record types.
#include "Save.h"

#include "RecordTypeFiles.h"
#include "TemporaryName.h"
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "dialogs/Messages.h"
#include "platform/Platform.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace Orvinder {
namespace {

constexpr std::size_t IndexFileSize = 256;
constexpr std::size_t DataFileSize = 8064;
constexpr std::size_t SpaceFileSize = 256;

// The files of one save: the definition file as the session names it, the file
// that is replaced (the one its symbolic links lead to, or itself) and the back-up
// beside the definition file.
struct TSaveFiles {
    std::string Definition;
    std::string Replaced;
    std::string Backup;

    TSaveFiles(TFileSystem& Files, const std::string& DestFile)
        : Definition(DestFile), Replaced(Files.ResolveLinks(DestFile)),
          Backup(PathString(FileSystemPath(DestFile).replace_extension(".gbk"))) {}
    bool ThroughLink() const { return Replaced != Definition; }
};

// The file to be replaced as it is on disk now: its permission bits and content,
// or no bits when there is no file. Its content is read every time: an unchanged
// size and modification time do not prove unchanged bytes, and a touch changes the
// time alone. Reading a definition file costs little next to writing it.
struct TPresentFile {
    std::optional<unsigned> Bits;
    std::string Bytes;

    TPresentFile(TFileSystem& Files, const std::string& Path) : Bits(Files.Permissions(Path)) {
        if (Bits) {
            Bytes = Files.ReadAll(Path);
        }
    }
    TFileState State() const { return Bits ? TFileState::OfContent(Bytes) : TFileState(); }
};

// What a save does with the file as it found it, in the order the save looks.
enum class TVerdict {
    Unchanged,     // it holds what the save would write, and no data files are due
    ReadOnly,      // it may not be written
    OutsideChange, // another program changed or removed it, and the user has not agreed
    Replace,
};

// Agreed is another program's version that the user agreed to save over.
TVerdict Judge(const TCopySession& Session, const TPresentFile& Present, std::string_view Content,
               const std::optional<TFileState>& Agreed) {
    const std::span<const TFieldState> NewRecords = Session.NewRecordTypes().EntryStates();
    const bool DataFilesDue =
        std::find(NewRecords.begin(), NewRecords.end(), ftNewRecord) != NewRecords.end();
    if (Present.Bits && Present.Bytes == Content && !DataFilesDue) {
        return TVerdict::Unchanged;
    }
    if (Present.Bits && ForbidsWriting(*Present.Bits)) {
        return TVerdict::ReadOnly;
    }
    const TFileState State = Present.State();
    return State == Session.DestFileState() || State == Agreed ? TVerdict::Replace
                                                               : TVerdict::OutsideChange;
}

// The back-up, when the save would make one and its file may not be replaced.
bool BackupIsReadOnly(TFileSystem& Files, const TSaveFiles& Target, bool BackUp) {
    if (!BackUp) {
        return false;
    }
    const std::optional<unsigned> Bits = Files.Permissions(Target.Backup);
    return Bits && ForbidsWriting(*Bits);
}

// Shows the message and returns its text.
std::string Say(TCopySession& Session, const TMessage& Message,
                std::initializer_list<std::string_view> Arguments = {}) {
    Session.Dialogs().Show(Message, Arguments);
    return FormatMessage(Message, Arguments);
}

// Puts the definition file as it was found under the back-up name; an old back-up
// is replaced by the rename in one step, never deleted first. A second hard link
// makes the back-up the previous file itself. Where links fail, or the definition
// file is a symbolic link (the file it leads to is shared, and is about to be
// replaced), a flushed copy of the bytes found stands in. The definition file
// itself is never touched. False, with any staged name removed, when no back-up
// could be made.
bool MakeBackup(TFileSystem& Files, const TSaveFiles& Target, const TPresentFile& Present) {
    std::string Staged;
    try {
        if (!Target.ThroughLink()) {
            try {
                Staged = Files.LinkTemporary(Target.Replaced, Target.Backup + ".");
            } catch (const TInputOutputError&) {
            }
        }
        if (Staged.empty()) {
            Staged = WriteTemporary(Files, Target.Backup + ".", Present.Bytes, Present.Bits);
        }
        Files.Rename(Staged, Target.Backup);
        Staged.clear();
        Files.FlushFolder(FolderOf(Target.Backup));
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

// Asks whether to save over another program's change, or, when the change is to be
// refused, says that nothing was written. Nothing for OK.
std::optional<TSaveResult> OutsideChangeAnswer(TCopySession& Session, const TFileState& Present,
                                               TOutsideChange OnChange) {
    const bool Removed = !Present.Exists();
    if (OnChange == TOutsideChange::Refuse) {
        return TSaveResult{TSaveOutcome::Refused, ShowNothingWritten(Session, Removed)};
    }
    switch (Session.Dialogs().Show(Removed ? Messages::RemovedByAnotherProgram
                                           : Messages::ChangedByAnotherProgram,
                                   {Session.DestFile()})) {
    case TAnswer::Ok:
        return std::nullopt;
    case TAnswer::Reapply:
        return TSaveResult{TSaveOutcome::Reapply, ""};
    case TAnswer::Cancel:
    case TAnswer::Yes:
    case TAnswer::No:
        break;
    }
    return TSaveResult{TSaveOutcome::Cancelled, ""};
}

// Writes Content in place of the file found, holding Lock until the new file has
// its name (and letting it go before any message is shown), then makes the data
// files. With History, the file found is kept there first.
TSaveResult Replace(TCopySession& Session, TFileSystem& Files, const TSaveFiles& Target,
                    const TPresentFile& Present, const std::string& Content, bool BackUp,
                    const TVersionStore* History, std::unique_ptr<TFileLock> Lock) {
    if (BackupIsReadOnly(Files, Target, BackUp)) {
        Lock.reset();
        return {TSaveOutcome::Refused,
                Say(Session, Messages::ReadOnlyNotReplaced, {Target.Backup})};
    }
    // The new file takes over the permission bits of the one it replaces; no bits,
    // no file.
    std::string Written;
    try {
        Written = WriteTemporary(Files, Target.Replaced + ".", Content, Present.Bits);
    } catch (const TInputOutputError& Error) {
        throw Error.Of(Target.Definition);
    }
    // The file as it stands becomes the newest version of its history before
    // anything of the database changes, so that a failure there changes nothing; a
    // file that already holds these bytes (with data files due) loses nothing, and
    // keeps nothing.
    std::string Version;
    if (History != nullptr && History->KeepsVersions() && Present.Bits &&
        Present.Bytes != Content) {
        try {
            Version =
                History->Keep(Files, Target.Definition, Present.Bytes, Session.ChangeSummary());
        } catch (const TInputOutputError& Error) {
            RemoveQuietly(Files, Written);
            Lock.reset();
            return {TSaveOutcome::Failed,
                    Say(Session, Messages::HistoryFailed, {Target.Definition, Error.what()})};
        }
    }
    // A version of a save that went no further would stand twice after the next.
    const auto DropVersion = [&] {
        if (!Version.empty()) {
            History->Discard(Files, Version);
        }
    };

    if (BackUp && !MakeBackup(Files, Target, Present)) {
        RemoveQuietly(Files, Written);
        DropVersion();
        Lock.reset();
        return {TSaveOutcome::Failed, Say(Session, Messages::BackupFailed)};
    }
    // Also when the file had gone: there was nothing to keep, and a later save must
    // not put this session's own file over an older back-up.
    Session.SetBackedUp();

    try {
        Files.Rename(Written, Target.Replaced);
    } catch (const TInputOutputError& Error) {
        RemoveQuietly(Files, Written);
        DropVersion();
        throw Error.Of(Target.Definition);
    }
    // The name holds the new content from here on, even if the flush below fails.
    Session.DestFileWritten(TFileState::OfContent(Content));
    Files.FlushFolder(FolderOf(Target.Replaced));
    Session.ChangesSaved();
    Lock.reset();

    TSaveResult Result;
    Session.NewRecordTypesToCreate().CreateNewRecordFiles([&](const std::string& Name) {
        const std::optional<std::string> Refusal = CreateRecordTypeFiles(Session, Files, Name);
        if (Refusal && Result.Message.empty()) {
            Result.Message = *Refusal;
        }
    });
    Session.RenewNewRecordTypes();
    return Result;
}

} // namespace

std::string ShowNothingWritten(TCopySession& Session, bool Removed) {
    return Say(Session, Removed ? Messages::RemovedNothingWritten : Messages::ChangedNothingWritten,
               {Session.DestFile()});
}

namespace {

// Why a whole definition file is always under its name, or recoverable from this
// save's back-up:
// - The new content goes to a temporary file beside it and is flushed to the disk
//   before any name changes, so that a failure while writing (disk full, the
//   program killed) touches nothing but the temporary file, which is then removed.
// - The back-up is a second name for the old file (or a flushed copy), moved over
//   an old back-up by one rename and flushed with its folder before the definition
//   file changes, which keeps naming the old file meanwhile. The old content is
//   then under both names, so the back-up of this save holds it whatever follows.
// - The new file takes the definition file's name by one rename, which replaces
//   the name in one step: before it the name holds the old file, after it the new
//   one, each complete on the disk. Flushing the folder afterwards makes the change
//   last.
// So no step leaves the name missing or naming a part-written file, whichever step
// fails and whenever the power goes.
// Before any of this, the file on disk is compared with the one this session read
// or last wrote, so that another program's change is never replaced unasked. The
// comparison and the rename are one step for every Orvinder process, under the
// lock of the file: another Orvinder saving at the same moment either renamed its
// file before this save read it, which then finds it changed, or waits until this
// save's rename is done and then finds the file changed itself. No question or
// message is open while the lock is held, so a window never keeps another save waiting;
// after OK the lock is taken again and the file looked at again, and it is saved
// over only while it is still the version the user agreed to. The file is kept as a
// version of the history (outside the database's folder, which that leaves as it
// was) only after these checks.
// With Restored, its bytes are written rather than the lines' written form.
TSaveResult SaveDefinition(TCopySession& Session, TFileSystem& Files, TOutsideChange OnChange,
                           const TVersionStore* History, const std::string_view* Restored) {
    if (!Session.CanSave()) {
        return {TSaveOutcome::NothingToSave, ""};
    }
    const TSaveFiles Target(Files, Session.DestFile());
    const std::string Content =
        Restored != nullptr ? std::string(*Restored) : WriteLines(Session.DestLines());
    std::optional<TFileState> Agreed;
    for (;;) {
        std::unique_ptr<TFileLock> Lock = Files.Lock(Target.Replaced);
        const TPresentFile Present(Files, Target.Replaced);
        switch (Judge(Session, Present, Content, Agreed)) {
        case TVerdict::Unchanged:
            Session.DestFileWritten(Present.State());
            Session.ChangesSaved();
            return {TSaveOutcome::Unchanged, ""};
        case TVerdict::ReadOnly:
            Lock.reset();
            return {TSaveOutcome::Refused,
                    Say(Session, Messages::ReadOnlyNotReplaced, {Target.Definition})};
        case TVerdict::Replace: {
            // What another program left, and the user agreed to save over, is kept,
            // whatever this session kept before.
            const bool Theirs = Present.State() != Session.DestFileState();
            return Replace(Session, Files, Target, Present, Content,
                           Theirs ? Present.Bits.has_value() : !Session.BackedUp(), History,
                           std::move(Lock));
        }
        case TVerdict::OutsideChange:
            break;
        }
        Lock.reset();
        if (std::optional<TSaveResult> Answer =
                OutsideChangeAnswer(Session, Present.State(), OnChange)) {
            return *Answer;
        }
        Agreed = Present.State();
    }
}

} // namespace

TSaveResult SaveChanges(TCopySession& Session, TFileSystem& Files, TOutsideChange OnChange,
                        const TVersionStore* History) {
    return SaveDefinition(Session, Files, OnChange, History, nullptr);
}

TSaveResult SaveRestoredVersion(TCopySession& Session, TFileSystem& Files, std::string_view Bytes,
                                TOutsideChange OnChange, const TVersionStore* History) {
    return SaveDefinition(Session, Files, OnChange, History, &Bytes);
}

namespace {

// CheckSave of a save that would write Content.
TSaveResult CheckDefinition(TCopySession& Session, TFileSystem& Files, std::string_view Content) {
    const TSaveFiles Target(Files, Session.DestFile());
    const TPresentFile Present(Files, Target.Replaced);
    switch (Judge(Session, Present, Content, std::nullopt)) {
    case TVerdict::Unchanged:
        return {TSaveOutcome::Unchanged, ""};
    case TVerdict::ReadOnly:
        return {TSaveOutcome::Refused,
                Say(Session, Messages::ReadOnlyNotReplaced, {Target.Definition})};
    case TVerdict::OutsideChange:
        return {TSaveOutcome::Refused, ShowNothingWritten(Session, !Present.Bits)};
    case TVerdict::Replace:
        break;
    }
    if (BackupIsReadOnly(Files, Target, !Session.BackedUp())) {
        return {TSaveOutcome::Refused,
                Say(Session, Messages::ReadOnlyNotReplaced, {Target.Backup})};
    }
    return {TSaveOutcome::Saved, ""};
}

} // namespace

TSaveResult CheckSave(TCopySession& Session, TFileSystem& Files) {
    if (!Session.CanSave()) {
        return {TSaveOutcome::NothingToSave, ""};
    }
    return CheckDefinition(Session, Files, WriteLines(Session.DestLines()));
}

TSaveResult CheckRestoredVersion(TCopySession& Session, TFileSystem& Files,
                                 std::string_view Bytes) {
    if (!Session.CanSave()) {
        return {TSaveOutcome::NothingToSave, ""};
    }
    return CheckDefinition(Session, Files, Bytes);
}

std::optional<std::string> CreateRecordTypeFiles(TCopySession& Session, TFileSystem& Files,
                                                 const std::string& Name) {
    const TRecordTypeFiles Plan = PlanRecordTypeFiles(Session.DestFile(), Name, Files);
    switch (Plan.Outcome) {
    case TRecordFilesOutcome::InvalidName:
        return Say(Session, Messages::InvalidRecordTypeName, {Name});
    case TRecordFilesOutcome::AlreadyExist:
        return Say(Session, Messages::RecordFilesExist, {Name});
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
    return std::nullopt;
}

} // namespace Orvinder
