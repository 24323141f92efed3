// TVersionStore: the definition files that saves replaced, kept as versions outside the database.
#pragma once

#include "saving/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// One version in the history of a database: the bytes of its definition file that
// a save replaced, as a plain copy that can be opened by hand.
struct TVersion {
    // 1 for the newest, counting back.
    int Number = 0;
    // The copy's full path.
    std::string File;
    // When the save replaced it, in seconds since 1970 (UTC); 0 when not known.
    std::int64_t Time = 0;
    // The copy's lines; -1 when not known.
    int Lines = -1;
    // What that save did, as its review summed it up.
    std::vector<std::string> Summary;
};

// The history of every database's definition file, in a folder of the user's data
// (never in a database's own folder): one folder per database, named after the
// database's folder and a hash of its definition file's resolved path, so that the
// paths of one database through symbolic links share one history. A version is
// two files: "NNNNNN.ged", the copy, and "NNNNNN.txt", its time, lines and
// summary, numbered on from the highest there. Each is written to a temporary
// name and renamed, as a save writes the definition file; the copy is flushed to
// the disk, with the folder, before Keep returns (the notes are not flushed alone). It keeps the
// newest Count versions of each database and drops older ones; with a Count of 0
// it keeps nothing and drops nothing. It knows nothing of sessions or of the save's
// other steps: the save calls it before it replaces the file.
class TVersionStore {
public:
    static constexpr int DefaultCount = 20;

    // Folder is the history's own folder (HistoryFolderIn); empty where the user's
    // data folder is not known, and every Keep then fails.
    explicit TVersionStore(std::string Folder, int Count = DefaultCount);

    // The history's folder in the program's data folder.
    static std::string HistoryFolderIn(const std::string& ProgramDataFolder);

    const std::string& Folder() const { return HistoryFolder; }
    int Count() const { return Kept; }
    bool KeepsVersions() const { return Kept > 0; }

    // The folder of the history of the definition file at DestFile.
    std::string DatabaseFolder(const std::string& DestFile) const;

    // Keeps Bytes, the definition file at DestFile as it stands, as its newest
    // version, with the time now and Summary; then drops the oldest beyond Count.
    // Returns the version's copy; with a Count of 0 it keeps nothing and returns an
    // empty name. Throws TInputOutputError when the version cannot be written whole;
    // nothing of it is left then.
    std::string Keep(TFileSystem& Files, const std::string& DestFile, std::string_view Bytes,
                     const std::vector<std::string>& Summary) const;
    // Takes a version that Keep has just made away again, with its notes, for a save
    // that went no further; a failure to remove it is ignored.
    void Discard(TFileSystem& Files, const std::string& VersionFile) const;

    // The versions of DestFile's history, newest first; none when it has none.
    std::vector<TVersion> Versions(TFileSystem& Files, const std::string& DestFile) const;

private:
    std::string HistoryFolder;
    int Kept;
};

// The time as the history shows it, in the local time of the system:
// "2027-01-04 14:39:30"; "unknown time" for 0.
std::string VersionTimeText(std::int64_t Time);

// The line of the summary of a step that makes the lines those of Version:
// "Restored the version replaced at 2027-01-04 14:39:30".
std::string RestoredSummary(const TVersion& Version);

// The number of lines in Bytes: its line feeds, and one more for a last line
// without one.
int LineCountOf(std::string_view Bytes);

} // namespace Orvinder
