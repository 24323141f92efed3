// Versions kept, listed and dropped in the history's folder of each database.
#include "VersionStore.h"

#include "TemporaryName.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace Orvinder {
namespace {

constexpr std::string_view CopyExtension = ".ged";
constexpr std::string_view NotesExtension = ".txt";
// The database folder's name in the history folder's name is cut to this many
// bytes, so that a long one leaves room for the hash.
constexpr std::size_t NameBytes = 40;

// FNV-1a, 64 bits: the same on every system, so that one path always gives one folder.
std::uint64_t PathHash(std::string_view Text) {
    std::uint64_t Hash = 14695981039346656037ULL;
    for (const char Character : Text) {
        Hash = (Hash ^ static_cast<unsigned char>(Character)) * 1099511628211ULL;
    }
    return Hash;
}

// The part of Name of at most NameBytes bytes, not cut inside a UTF-8 character.
std::string ShortName(std::string Name) {
    if (Name.size() > NameBytes) {
        std::size_t End = NameBytes;
        while (End > 0 && (static_cast<unsigned char>(Name[End]) & 0xC0) == 0x80) {
            --End;
        }
        Name.resize(End);
    }
    return Name.empty() ? "database" : Name;
}

std::string InFolder(const std::string& Folder, std::string_view Name) {
    return PathString(FileSystemPath(Folder) / FileSystemPath(Name));
}

// The version number of a copy's file name ("000012.ged"), or 0 for any other name.
int VersionNumberOf(std::string_view Name) {
    if (!Name.ends_with(CopyExtension)) {
        return 0;
    }
    Name.remove_suffix(CopyExtension.size());
    int Number = 0;
    const auto [End, Error] = std::from_chars(Name.data(), Name.data() + Name.size(), Number);
    if (Error != std::errc() || End != Name.data() + Name.size() || Name.empty() || Number <= 0) {
        return 0;
    }
    return Number;
}

// The version numbers in the folder, lowest first.
std::vector<int> VersionNumbers(TFileSystem& Files, const std::string& Folder) {
    std::vector<int> Numbers;
    for (const std::string& Name : Files.ListFolder(Folder)) {
        if (const int Number = VersionNumberOf(Name); Number > 0) {
            Numbers.push_back(Number);
        }
    }
    std::sort(Numbers.begin(), Numbers.end());
    return Numbers;
}

// The copy's path without its extension.
std::string VersionBase(const std::string& Folder, int Number) {
    char Name[16];
    std::snprintf(Name, sizeof Name, "%06d", Number);
    return InFolder(Folder, Name);
}

std::string NotesText(std::int64_t Time, int Lines, const std::vector<std::string>& Summary) {
    std::string Text = "time=" + std::to_string(Time) + "\nlines=" + std::to_string(Lines) + "\n";
    for (std::string Line : Summary) {
        std::replace_if(
            Line.begin(), Line.end(), [](char Character) { return Character == '\r' || Character == '\n'; },
            ' ');
        Text += "summary=" + Line + "\n";
    }
    return Text;
}

// The notes as NotesText writes them; what cannot be read stays unknown.
void ReadNotes(std::string_view Text, TVersion& Version) {
    while (!Text.empty()) {
        const std::size_t End = std::min(Text.find('\n'), Text.size());
        const std::string_view Line = Text.substr(0, End);
        Text.remove_prefix(std::min(End + 1, Text.size()));
        const auto Value = [&](std::string_view Key) -> std::optional<std::string_view> {
            if (Line.starts_with(Key)) {
                return Line.substr(Key.size());
            }
            return std::nullopt;
        };
        if (const auto Time = Value("time=")) {
            std::from_chars(Time->data(), Time->data() + Time->size(), Version.Time);
        } else if (const auto Lines = Value("lines=")) {
            std::from_chars(Lines->data(), Lines->data() + Lines->size(), Version.Lines);
        } else if (const auto Summary = Value("summary=")) {
            Version.Summary.emplace_back(*Summary);
        }
    }
}

// Puts Content under Path as the save writes the definition file: a temporary
// file beside it, flushed to the disk unless Flushed is false, then renamed.
void WriteWhole(TFileSystem& Files, const std::string& Path, std::string_view Content,
                bool Flushed) {
    std::string Written;
    try {
        if (Flushed) {
            Written = WriteTemporary(Files, Path + ".", Content, std::nullopt);
        } else {
            std::unique_ptr<TOutputFile> File = Files.CreateTemporary(Path + ".");
            Written = File->Name();
            File->Write(Content);
            File->Close();
        }
        Files.Rename(Written, Path);
    } catch (...) {
        if (!Written.empty()) {
            RemoveQuietly(Files, Written);
        }
        throw;
    }
}

} // namespace

std::string VersionTimeText(std::int64_t Time) {
    if (Time == 0) {
        return "unknown time";
    }
    const auto Seconds = static_cast<std::time_t>(Time);
    const std::tm* Local = std::localtime(&Seconds);
    char Text[32];
    if (Local == nullptr || std::strftime(Text, sizeof Text, "%Y-%m-%d %H:%M:%S", Local) == 0) {
        return "unknown time";
    }
    return Text;
}

std::string RestoredSummary(const TVersion& Version) {
    return "Restored the version replaced at " + VersionTimeText(Version.Time);
}

int LineCountOf(std::string_view Bytes) {
    const auto Feeds = std::count(Bytes.begin(), Bytes.end(), '\n');
    return static_cast<int>(Feeds) + (!Bytes.empty() && Bytes.back() != '\n' ? 1 : 0);
}

TVersionStore::TVersionStore(std::string Folder, int Count)
    : HistoryFolder(std::move(Folder)), Kept(std::max(Count, 0)) {}

std::string TVersionStore::HistoryFolderIn(const std::string& ProgramDataFolder) {
    return InFolder(ProgramDataFolder, "history");
}

std::string TVersionStore::DatabaseFolder(const std::string& DestFile) const {
    const std::string Resolved = ResolvedPath(DestFile);
    const std::string Name =
        ShortName(PathString(FileSystemPath(Resolved).parent_path().filename()));
    char Hash[17];
    std::snprintf(Hash, sizeof Hash, "%016llx",
                  static_cast<unsigned long long>(PathHash(Resolved)));
    return InFolder(HistoryFolder, Name + "-" + Hash);
}

std::string TVersionStore::Keep(TFileSystem& Files, const std::string& DestFile,
                                std::string_view Bytes,
                                const std::vector<std::string>& Summary) const {
    if (!KeepsVersions()) {
        return "";
    }
    if (HistoryFolder.empty()) {
        throw TInputOutputError("No folder for the history of " + DestFile +
                                ": the environment names no data folder of the user");
    }
    const std::string Folder = DatabaseFolder(DestFile);
    Files.CreateFolder(Folder);
    std::vector<int> Numbers = VersionNumbers(Files, Folder);
    const int Number = Numbers.empty() ? 1 : Numbers.back() + 1;
    const std::string Base = VersionBase(Folder, Number);
    const std::string Copy = Base + std::string(CopyExtension);
    const std::string Notes = Base + std::string(NotesExtension);
    const std::int64_t Now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The notes first, so that a copy, once it is there, has them. They are not
    // flushed on their own: a flush costs about what the save's own writes cost, and
    // what a power loss could take is the notes alone (the version is then listed
    // without its time and summary), never the copy, which is flushed with the folder.
    WriteWhole(Files, Notes, NotesText(Now, LineCountOf(Bytes), Summary), false);
    try {
        WriteWhole(Files, Copy, Bytes, true);
        Files.FlushFolder(Folder);
    } catch (...) {
        Discard(Files, Copy);
        throw;
    }
    // The oldest go only once the new one is safe, and a failure to remove one
    // loses nothing: the next save tries again.
    Numbers.push_back(Number);
    const std::size_t Count = static_cast<std::size_t>(Kept);
    for (std::size_t Index = 0; Index + Count < Numbers.size(); ++Index) {
        Discard(Files, VersionBase(Folder, Numbers[Index]) + std::string(CopyExtension));
    }
    return Copy;
}

void TVersionStore::Discard(TFileSystem& Files, const std::string& VersionFile) const {
    RemoveQuietly(Files, VersionFile);
    std::filesystem::path Notes = FileSystemPath(VersionFile);
    Notes.replace_extension(FileSystemPath(NotesExtension));
    RemoveQuietly(Files, PathString(Notes));
}

std::vector<TVersion> TVersionStore::Versions(TFileSystem& Files,
                                              const std::string& DestFile) const {
    std::vector<TVersion> Versions;
    if (HistoryFolder.empty()) {
        return Versions;
    }
    const std::string Folder = DatabaseFolder(DestFile);
    const std::vector<int> Numbers = VersionNumbers(Files, Folder);
    for (auto Number = Numbers.rbegin(); Number != Numbers.rend(); ++Number) {
        TVersion Version;
        Version.Number = static_cast<int>(Versions.size()) + 1;
        const std::string Base = VersionBase(Folder, *Number);
        Version.File = Base + std::string(CopyExtension);
        const std::string Notes = Base + std::string(NotesExtension);
        if (Files.Exists(Notes)) {
            ReadNotes(Files.ReadAll(Notes), Version);
        }
        Versions.push_back(std::move(Version));
    }
    return Versions;
}

} // namespace Orvinder
