// Fuzz target: every source node's differences, and every source node copied in turn, alone or
// with the next two in one press, with scripted answers, then saved in memory, keeping each
// file replaced in a history, now and then on a disk that fills up, through a symbolic link
// or not, with a read-only definition file first or not: every line no copy took out comes
// back as it was, in its order, and a destination cut short is never taken, so never written.
#include "FuzzSupport.h"
#include "MemoryFileSystem.h"
#include "copying/CopySession.h"
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "differences/EntryDiff.h"
#include "saving/Save.h"
#include "saving/VersionStore.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Orvinder;
using namespace Orvinder::Fuzzing;

namespace {

// The session reads its databases from files, so each run writes the two
// definition files into a folder of this process's own, removed at exit.
struct TScratch {
    std::string Folder;
    std::string SourceFile;
    std::string DestFolder;
    std::string DestFile;
    std::string BackupFile;
    // Where the destination's definition file leads when it is a link, in memory.
    std::string SharedFile;
};

TScratch MakeScratch() {
    std::string Template =
        (std::filesystem::temp_directory_path() / "orvinder-fuzz-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) {
        Fail("cannot make a scratch folder", Template);
    }
    std::filesystem::create_directory(Template + "/Source");
    std::filesystem::create_directory(Template + "/Dest");
    return TScratch{Template,
                    Template + "/Source/control.ged",
                    Template + "/Dest",
                    Template + "/Dest/control.ged",
                    Template + "/Dest/control.gbk",
                    Template + "/Shared/control.ged"};
}

// Declared ahead because Scratch registers it and it calls Scratch in turn.
void RemoveScratch();

// The first call makes the folder; later calls, and so later runs in the same process, get the
// same paths.
const TScratch& Scratch() {
    static const TScratch Paths = MakeScratch();
    // Registered once the paths exist, so that it runs before they are destroyed.
    static const bool RemovedAtExit = std::atexit(RemoveScratch) == 0;
    (void)RemovedAtExit;
    return Paths;
}

void RemoveScratch() {
    std::error_code Ignored;
    // The overload with an error code reports failure without a filesystem exception, which would
    // otherwise leave an exit handler and end the process abnormally.
    std::filesystem::remove_all(Scratch().Folder, Ignored);
}

void WriteFile(const std::string& Path, std::string_view Bytes) {
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    const bool Written =
        File != nullptr && std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size();
    // The null test comes first because fclose must not be given a null pointer. Closing comes
    // before the test of Written, so a short write still closes the file; buffered bytes may fail
    // to reach the disk only at the close, hence the check of its result.
    if (File == nullptr || std::fclose(File) != 0 || !Written) {
        Fail("cannot write a scratch file", Path);
    }
}

bool EndsWith(std::string_view Text, std::string_view End) {
    // The length is compared first: for a shorter Text the unsigned subtraction would wrap and
    // substr would throw.
    return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

// Each record type has its three data files with their contents, or none of them.
void CheckDataFiles(const TMemoryFileSystem& Files, const std::string& DataFile) {
    // Drops the four characters of ".dat", so "Dest/AB.dat" gives "Dest/AB". The caller passes
    // only names with that ending.
    const std::string Base = DataFile.substr(0, DataFile.size() - 4);
    const std::string* Index = Files.Content(Base + ".ind");
    const std::string* Data = Files.Content(Base + ".dat");
    const std::string* Space = Files.Content(Base + ".spc");
    if (Index == nullptr || Data == nullptr || Space == nullptr) {
        Fail("a record type has some of its data files only", Base);
    }
    // The expected space file is 256 bytes: two zero bytes, then 254 of 0xFF. The index file has
    // the same length but no zero bytes.
    std::string ExpectedSpace(256, '\xFF');
    ExpectedSpace[0] = ExpectedSpace[1] = '\0';
    Check(*Index == std::string(256, '\xFF') && *Data == std::string(8064, '\xFF') &&
              *Space == ExpectedSpace,
          "a data file has the wrong content");
}

// Every name with its bytes (links as what they hold), to tell that nothing changed.
std::map<std::string, std::string> Everything(const TMemoryFileSystem& Files) {
    std::map<std::string, std::string> Names;
    for (const std::string& Name : Files.Names()) {
        const std::string* Bytes = Files.Content(Name);
        Names[Name] = Bytes != nullptr ? *Bytes : "link";
    }
    return Names;
}

// The history in memory keeps a few versions, so that the oldest are dropped too.
constexpr int KeptVersions = 3;
const std::string HistoryFolder = "/history";

bool InHistory(const std::string& Name) {
    return Name.starts_with(HistoryFolder + "/");
}

// The history's files with their bytes.
std::map<std::string, std::string> HistoryFiles(const TMemoryFileSystem& Files) {
    std::map<std::string, std::string> Kept;
    for (const std::string& Name : Files.Names()) {
        if (InHistory(Name)) {
            Kept[Name] = *Files.Content(Name);
        }
    }
    return Kept;
}

// Every file but the history's is as it was, and the history holds nothing new: a
// save that failed after it kept its version has taken it back (an older version it
// let go meanwhile stays gone).
void CheckNothingChanged(const std::map<std::string, std::string>& Before,
                         const std::map<std::string, std::string>& After, const char* What) {
    for (const auto& [Name, Bytes] : After) {
        const auto Was = Before.find(Name);
        Check(Was != Before.end() && Was->second == Bytes, What);
    }
    for (const auto& [Name, Bytes] : Before) {
        Check(InHistory(Name) || After.count(Name) != 0, What);
    }
}

// How the destination of one run is reached, for the checks of each save.
struct TSaves {
    bool Linked = false;
};

// A save, on a disk with Room bytes left when given. One that fails or writes
// nothing leaves every file as it was, and no file of its own; one that replaced the
// file kept what it replaced as the newest version, and every line of AsRead (the
// destination's lines as the session last read or wrote them, which become the
// lines written) that no copy took out.
void SaveAndCheck(TCopySession& Session, TMemoryFileSystem& Files,
                  std::string_view DestinationAsRead, TObjectList& AsRead,
                  const TVersionStore& History, const TSaves& Saves,
                  std::optional<std::size_t> Room = std::nullopt) {
    const TScratch& Paths = Scratch();
    std::vector<bool> Removed(static_cast<std::size_t>(AsRead.Count()));
    Session.ForEachRemovedReadLine([&](int Position, const TGedLine&) {
        Check(Position >= 0 && Position < AsRead.Count(), "a line taken out was never read");
        Removed[static_cast<std::size_t>(Position)] = true;
    });
    const std::string& Replaced = Saves.Linked ? Paths.SharedFile : Paths.DestFile;
    const std::string Previous = *Files.Content(Replaced);
    const std::map<std::string, std::string> Before = Everything(Files);
    const std::map<std::string, std::string> HistoryBefore = HistoryFiles(Files);
    const std::string Content = WriteLines(Session.DestLines());
    if (Room) {
        Files.LimitBytes(Files.UsedBytes() + *Room);
    }
    std::optional<TSaveResult> Result;
    try {
        Result = SaveChanges(Session, Files, TOutsideChange::Ask, &History);
    } catch (const TInputOutputError&) {
        Check(Room.has_value(), "a save on a disk with room failed");
    }
    Files.LimitBytes(std::nullopt);
    Check(!Files.AnyLocked(), "a save left a lock held");
    if (Session.Modified()) {
        Check(Room.has_value(), "a save on a disk with room left the changes unsaved");
        CheckNothingChanged(Before, Everything(Files), "a save that failed changed a file");
        return;
    }
    if (Result && Result->Outcome == TSaveOutcome::Unchanged) {
        Check(Everything(Files) == Before, "a save that changed nothing wrote something");
        Check(Previous == Content, "unchanged, but the file holds other bytes");
        // The lines as the file holds them are the lines read from here on.
        AsRead.Clear();
        ReadDefinitionText(Previous, AsRead);
        return;
    }
    // A save that threw with its changes saved failed after the rename.
    Check(!Result || Result->Outcome == TSaveOutcome::Saved,
          "a save neither saved nor found nothing to do");

    const std::string* Written = Files.Content(Replaced);
    Check(Written != nullptr, "a save left no definition file");
    Check(!Saves.Linked || Files.IsLink(Paths.DestFile), "a save replaced the link itself");
    TObjectList ReadBack;
    Check(!ReadDefinitionText(*Written, ReadBack), "the saved definition file is cut short");
    std::string Difference;
    if (!ReadsBackAs(Session.DestLines(), ReadBack, Difference)) {
        Fail("the saved definition file does not read back as the list in memory", Difference);
    }
    if (!KeepsLinesInOrder(AsRead, Removed, ReadBack, Difference)) {
        Fail("the save lost or moved a line that no copy took out", Difference);
    }
    Check(Written->starts_with(Utf8ByteOrderMark) ==
              DestinationAsRead.starts_with(Utf8ByteOrderMark),
          "the saved file does not begin with a byte-order mark exactly when the file read did");
    AsRead = std::move(ReadBack);
    const std::string* Backup = Files.Content(Paths.BackupFile);
    Check(Backup != nullptr && *Backup == DestinationAsRead,
          "the back-up is not the definition file as it was read");
    const std::vector<TVersion> Versions = History.Versions(Files, Paths.DestFile);
    Check(Versions.size() <= static_cast<std::size_t>(KeptVersions),
          "the history keeps more versions than it may");
    if (*Written != Previous) {
        Check(!Versions.empty() && *Files.Content(Versions.front().File) == Previous,
              "the newest version is not the file the save replaced");
        Check(Versions.front().Lines == LineCountOf(Previous), "a version's lines are wrong");
    } else {
        Check(HistoryFiles(Files) == HistoryBefore, "a save of the same bytes kept a version");
    }

    // Nothing else is left: no temporary file, no stray name.
    for (const std::string& Name : Files.Names()) {
        if (Name == Paths.DestFile || Name == Paths.BackupFile || Name == Replaced ||
            InHistory(Name)) {
            continue;
        }
        const bool InFolder = Name.starts_with(Paths.DestFolder + "/");
        if (InFolder && EndsWith(Name, ".dat")) {
            CheckDataFiles(Files, Name);
        } else if (!InFolder || !(EndsWith(Name, ".ind") || EndsWith(Name, ".spc"))) {
            Fail("a save left a file behind", Name);
        } else {
            const std::string Data = Name.substr(0, Name.size() - 4) + ".dat";
            Check(Files.Content(Data) != nullptr, "a data file without its \".dat\" file");
        }
    }
    for (const auto& [Name, Bytes] : HistoryFiles(Files)) {
        Check(EndsWith(Name, ".ged") || EndsWith(Name, ".txt"), "the history holds a stray file");
    }
}

// A save refused because the file it would replace is read-only changes nothing
// and keeps the changes to be saved.
void RefusedReadOnly(TCopySession& Session, TMemoryFileSystem& Files, const std::string& Replaced,
                     const TVersionStore& History) {
    const std::string Bytes = *Files.Content(Replaced);
    Files.Put(Replaced, Bytes, 0444);
    const std::map<std::string, std::string> Before = Everything(Files);
    const TSaveResult Result = SaveChanges(Session, Files, TOutsideChange::Ask, &History);
    Check(!Files.AnyLocked(), "a refused save left a lock held");
    if (Result.Outcome == TSaveOutcome::Unchanged) {
        Check(!Session.Modified(), "unchanged, but the changes are still to be saved");
        Files.Put(Replaced, Bytes, 0644);
        return;
    }
    Check(Result.Outcome == TSaveOutcome::Refused, "a read-only definition file was not refused");
    Check(Everything(Files) == Before, "a refused save changed a file");
    Check(Session.Modified() && Session.CanSave(), "a refused save dropped the changes");
    Files.Put(Replaced, Bytes, 0644);
}

// The differences of a node agree with its status, and each hunk's numbers with its lines.
void CheckDifferences(TCopySession& Session, TTreeNode Node) {
    const std::optional<TEntryDiff> Diff = Session.DifferencesOf(Node);
    const std::optional<TNodeStatus> Status = Session.StatusOf(Node);
    Check(Diff.has_value() == Status.has_value(), "a node has differences but no status");
    if (!Diff) {
        return;
    }
    Check(Diff->Status.Status == Status->Status, "the differences tell another status");
    const bool Changed =
        Status->Status == TCompareStatus::New || Status->Status == TCompareStatus::Differs;
    Check(Diff->Hunks.empty() != Changed, "the differences have hunks exactly when it changed");
    int DestEnd = 0;
    int SourceEnd = 0;
    for (const TDiffHunk& Hunk : Diff->Hunks) {
        int Dest = 0;
        int Source = 0;
        bool AnyChange = false;
        for (const TDiffLine& Line : Hunk.Lines) {
            Check(Line.Mark == ' ' || Line.Mark == '-' || Line.Mark == '+', "a line's mark");
            Dest += Line.Mark != '+' ? 1 : 0;
            Source += Line.Mark != '-' ? 1 : 0;
            AnyChange = AnyChange || Line.Mark != ' ';
        }
        Check(AnyChange, "a hunk without a change");
        Check(Hunk.DestCount == Dest && Hunk.SourceCount == Source,
              "a hunk's counts are not its lines");
        Check(Hunk.DestStart >= DestEnd && Hunk.SourceStart >= SourceEnd,
              "hunks overlap or go back");
        // Lines are numbered from 1, and a run of none has the number of the line before.
        Check(Hunk.SourceStart + Hunk.SourceCount - 1 <= Session.SourceLines().Count() &&
                  Hunk.DestStart + Hunk.DestCount - 1 <= Session.DestLines().Count(),
              "a hunk runs past the end of its file");
        DestEnd = Hunk.DestStart + Hunk.DestCount;
        SourceEnd = Hunk.SourceStart + Hunk.SourceCount;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const TCopyInput Input =
        SplitCopyInput(std::string_view(reinterpret_cast<const char*>(Data), Size));
    const TScratch& Paths = Scratch();
    WriteFile(Paths.SourceFile, Input.Source);
    WriteFile(Paths.DestFile, Input.Destination);

    TObjectList AsRead;
    const bool CutShort = ReadDefinitionText(Input.Destination, AsRead).has_value();

    TAnswerScript Answers(Input.Answers);
    TCopySession Session(Answers);
    Session.SourceChosen(Paths.SourceFile);
    Check(Session.MayChooseDestination(), "a new session refuses to choose a destination");
    Session.DestinationChosen(Paths.DestFile);
    Check(Session.DestFile().empty() == CutShort,
          "a destination cut short was taken, or one read whole refused");
    const std::string SourceAsRead = Snapshot(Session.SourceLines());
    CheckTree(Session.SourceTree(), Session.SourceLines());
    CheckTree(Session.DestTree(), Session.DestLines());

    TMemoryFileSystem Files;
    TSaves Saves;
    Saves.Linked = Answers.NextBit();
    if (Saves.Linked) {
        // The saves go to the file the link leads to, which the link keeps naming.
        Files.PutLink(Paths.DestFile, Paths.SharedFile);
        Files.Put(Paths.SharedFile, std::string(Input.Destination));
    } else {
        Files.Put(Paths.DestFile, std::string(Input.Destination));
    }
    bool TryReadOnly = Answers.NextBit();
    const TVersionStore History(HistoryFolder, KeptVersions);

    const std::vector<TTreeNode> Nodes = NodesInOrder(Session.SourceTree());
    for (std::size_t Index = 0; Index < Nodes.size(); ++Index) {
        const TTreeNode Node = Nodes[Index];
        CheckDifferences(Session, Node);
        if (Answers.NextBit()) {
            // This node and the next two, in one press.
            const std::size_t End = std::min(Nodes.size(), Index + 3);
            Session.SourcesSelected({Nodes.begin() + static_cast<std::ptrdiff_t>(Index),
                                     Nodes.begin() + static_cast<std::ptrdiff_t>(End)});
            Index = End - 1;
        } else {
            Session.SourceTree().Select(Node);
            Session.SourceSelected();
        }
        if (!Session.CanCopy()) {
            continue;
        }
        const int ReportsBefore = Session.ReportCount();
        const int TablesBefore = Session.TableCount();
        Session.Copy();
        // A destination that already lists more than the limit keeps them, but no
        // copy may add to them.
        Check(Session.ReportCount() <= std::max(ItemLimit, ReportsBefore),
              "a copy took the report count above the limit");
        Check(Session.TableCount() <= std::max(ItemLimit, TablesBefore),
              "a copy took the table count above the limit");
        if (Session.CanSave() && TryReadOnly) {
            RefusedReadOnly(Session, Files, Saves.Linked ? Paths.SharedFile : Paths.DestFile,
                            History);
            TryReadOnly = false;
        }
        if (Session.CanSave() && Answers.NextBit()) {
            // Now and then on a disk whose room runs out somewhere in the save.
            std::optional<std::size_t> Room;
            if (Answers.NextBit()) {
                Room = 0;
                for (int Bit = 0; Bit < 12; ++Bit) {
                    Room = (*Room << 1) | (Answers.NextBit() ? 1 : 0);
                }
            }
            SaveAndCheck(Session, Files, Input.Destination, AsRead, History, Saves, Room);
        }
    }
    if (Session.CanSave()) {
        SaveAndCheck(Session, Files, Input.Destination, AsRead, History, Saves);
    }
    if (CutShort) {
        const std::string* Kept = Files.Content(Saves.Linked ? Paths.SharedFile : Paths.DestFile);
        Check(Files.Names().size() == (Saves.Linked ? 2u : 1u) && Kept != nullptr &&
                  *Kept == Input.Destination,
              "a destination cut short was written");
    }
    const TListedCounts Listed = CheckTree(Session.DestTree(), Session.DestLines());
    Check(Listed.Reports == Session.ReportCount() && Listed.Tables == Session.TableCount(),
          "the counts are not the report and table nodes listed");
    Check(Snapshot(Session.SourceLines()) == SourceAsRead, "copying changed the source list");
    return 0;
}
