// One walk of the line list and the file on disk, and the hunks of a unified diff.
#include "DefinitionDiff.h"

#include "definitions/GedErrors.h"
#include "definitions/ReadGed.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

namespace Orvinder {

TChangedOnDisk::TChangedOnDisk(const std::string& Path, bool Removed)
    : std::runtime_error(Path + (Removed ? " has been removed" : " has been changed") +
                         " by another program since Orvinder read it"),
      WasRemoved(Removed) {}

namespace {

constexpr std::size_t ContextLines = 3;

enum class TLineEnd { CrLf, Lf, None };

// One line of the file as it stands on disk.
struct TRawLine {
    std::string Text; // without its line end
    TLineEnd End = TLineEnd::CrLf;
};

// The file's lines as the reader cuts them, at each line feed, but with every byte
// kept: the reader's lines and these correspond one to one, in order.
class TRawLines {
public:
    explicit TRawLines(std::string_view Bytes) : Rest(Bytes) {}

    bool Next(TRawLine& Line) {
        if (Rest.empty()) {
            return false;
        }
        const std::size_t Feed = Rest.find('\n');
        if (Feed == std::string_view::npos) {
            Line.Text.assign(Rest);
            Line.End = TLineEnd::None;
            Rest = {};
            return true;
        }
        std::string_view Text = Rest.substr(0, Feed);
        Rest.remove_prefix(Feed + 1);
        Line.End = TLineEnd::Lf;
        if (!Text.empty() && Text.back() == '\r') {
            Text.remove_suffix(1);
            Line.End = TLineEnd::CrLf;
        }
        Line.Text.assign(Text);
        return true;
    }

private:
    std::string_view Rest;
};

// Unified diff hunks from a stream of context lines and changes.
class THunkWriter {
public:
    explicit THunkWriter(std::string& Output) : Output(Output) {}

    void Context(const std::string& Text) {
        ++OldLine;
        ++NewLine;
        if (!InHunk) {
            Before.push_back(Text);
            if (Before.size() > ContextLines) {
                Before.pop_front();
            }
            return;
        }
        if (After < ContextLines) {
            AddLine(' ', Text);
            ++OldCount;
            ++NewCount;
            ++After;
            return;
        }
        // More context than two hunks' worth between two changes ends the hunk.
        Held.push_back(Text);
        if (Held.size() > ContextLines) {
            CloseHunk();
        }
    }

    void Change(const std::vector<TRawLine>& Removed, const std::vector<std::string>& Added) {
        if (!InHunk) {
            InHunk = true;
            OldStart = OldLine - static_cast<int>(Before.size());
            NewStart = NewLine - static_cast<int>(Before.size());
            OldCount = NewCount = 0;
            for (const std::string& Text : Before) {
                AddLine(' ', Text);
                ++OldCount;
                ++NewCount;
            }
            Before.clear();
        } else {
            for (const std::string& Text : Held) {
                AddLine(' ', Text);
                ++OldCount;
                ++NewCount;
            }
            Held.clear();
        }
        for (const TRawLine& Line : Removed) {
            AddLine('-', Line.Text);
            if (Line.End == TLineEnd::None) {
                Body += "\\ No newline at end of file\n";
            }
        }
        for (const std::string& Text : Added) {
            AddLine('+', Text);
        }
        OldCount += static_cast<int>(Removed.size());
        NewCount += static_cast<int>(Added.size());
        OldLine += static_cast<int>(Removed.size());
        NewLine += static_cast<int>(Added.size());
        After = 0;
    }

    void Finish() {
        if (InHunk) {
            CloseHunk();
        }
    }

private:
    void AddLine(char Mark, std::string_view Text) {
        Body += Mark;
        Body += Text;
        Body += '\n';
    }

    // An empty range is named by the line before it, as diff and patch have it.
    static std::string Range(int Start, int Count) {
        return std::to_string(Count > 0 ? Start + 1 : Start) + ',' + std::to_string(Count);
    }

    void CloseHunk() {
        Output += "@@ -" + Range(OldStart, OldCount) + " +" + Range(NewStart, NewCount) + " @@\n";
        Output += Body;
        Body.clear();
        InHunk = false;
        Before.clear();
        while (Held.size() > ContextLines) {
            Held.pop_front();
        }
        Before.swap(Held);
    }

    std::string& Output;
    int OldLine = 0;
    int NewLine = 0;
    bool InHunk = false;
    int OldStart = 0;
    int NewStart = 0;
    int OldCount = 0;
    int NewCount = 0;
    std::size_t After = 0;
    std::string Body;
    std::deque<std::string> Before;
    std::deque<std::string> Held;
};

bool SameParts(const TReadGed& Reader, const TGedLine& Line) {
    return Reader.GetLevel() == Line.Level() && Reader.GetXRef() == Line.XRef() &&
           Reader.GetTag() == Line.Tag() && Reader.GetValue() == Line.Value();
}

// The walk: the file's lines in order beside the list's, matched by read place.
class TDiffWalk {
public:
    TDiffWalk(const std::string& Path, std::string_view Bytes, const TObjectList& Lines,
              const TRemovedReadLines& Removed)
        : Path(Path), Lines(Lines), Removed(Removed), Reader(TReadGed::TText{Bytes}), Raw(Bytes),
          Hunks(Output) {}

    std::string Run() {
        int ReadCount = 0;
        for (const auto& [Position, Line] : Removed) {
            ReadCount = std::max(ReadCount, Position + 1);
        }
        for (int Index = 0; Index < Lines.Count(); ++Index) {
            const int Position = Lines.ReadPosition(Index);
            if (Position < OldIndex) {
                // Not read from the file, or (were the list ever out of order) its
                // place is passed: the save writes it here as a new line.
                Added.push_back(WrittenAt(Index));
                continue;
            }
            ReadCount = std::max(ReadCount, Position + 1);
            while (OldIndex < Position) {
                NextOldLine();
                CheckRead(RemovedAt(OldIndex));
                RemoveOld();
            }
            NextOldLine();
            CheckRead(&Lines[Index]);
            std::string Written = WrittenAt(Index);
            if (Old.End == TLineEnd::CrLf && Old.Text == Written) {
                FlushChange();
                Hunks.Context(Written);
                ++OldIndex;
            } else {
                RemoveOld();
                Added.push_back(std::move(Written));
            }
        }
        // What is left of the file: read lines removed since, then whatever the
        // reading stopped at.
        while (NextOldLineIfAny()) {
            if (OldIndex < ReadCount) {
                CheckRead(RemovedAt(OldIndex));
            } else if (Parsed) {
                throw TChangedOnDisk(Path);
            }
            RemoveOld();
        }
        if (OldIndex < ReadCount) {
            throw TChangedOnDisk(Path);
        }
        FlushChange();
        Hunks.Finish();
        return std::move(Output);
    }

private:
    // The written form of the line at Index, without its line end. The first line
    // written follows the byte-order mark, as the file's first line does: the two
    // compare alike when both have it.
    std::string WrittenAt(int Index) const {
        std::string Text(Index == 0 && Lines.ByteOrderMark() ? Utf8ByteOrderMark
                                                             : std::string_view());
        Lines[Index].WriteLine(Text);
        Text.resize(Text.size() - 2);
        return Text;
    }

    bool NextOldLineIfAny() {
        if (!Raw.Next(Old)) {
            return false;
        }
        Parsed = !ReaderStopped && Reader.ReadLine();
        ReaderStopped = !Parsed;
        return true;
    }

    void NextOldLine() {
        if (!NextOldLineIfAny()) {
            throw TChangedOnDisk(Path);
        }
    }

    // The read line at Position that has been removed from the list, or nullptr.
    const TGedLine* RemovedAt(int Position) const {
        const auto Found = Removed.find(Position);
        return Found == Removed.end() ? nullptr : Found->second;
    }

    // The old line is one that was read: it must still read as Expected, when the
    // line is known.
    void CheckRead(const TGedLine* Expected) {
        if (!Parsed || (Expected != nullptr && !SameParts(Reader, *Expected))) {
            throw TChangedOnDisk(Path);
        }
    }

    void RemoveOld() {
        Removals.push_back(std::move(Old));
        Old = TRawLine();
        ++OldIndex;
    }

    // A change block ends at the next context line. Lines at its start or end that
    // the save writes back byte for byte are context, not change.
    void FlushChange() {
        if (Removals.empty() && Added.empty()) {
            return;
        }
        auto Same = [](const TRawLine& Removal, const std::string& Addition) {
            return Removal.End == TLineEnd::CrLf && Removal.Text == Addition;
        };
        std::size_t Lead = 0;
        while (Lead < Removals.size() && Lead < Added.size() && Same(Removals[Lead], Added[Lead])) {
            ++Lead;
        }
        std::size_t Trail = 0;
        while (Trail < Removals.size() - Lead && Trail < Added.size() - Lead &&
               Same(Removals[Removals.size() - 1 - Trail], Added[Added.size() - 1 - Trail])) {
            ++Trail;
        }
        for (std::size_t Index = 0; Index < Lead; ++Index) {
            Hunks.Context(Added[Index]);
        }
        if (Removals.size() > Lead + Trail || Added.size() > Lead + Trail) {
            const std::vector<TRawLine> ChangedOld(Removals.begin() + static_cast<long>(Lead),
                                                   Removals.end() - static_cast<long>(Trail));
            const std::vector<std::string> ChangedNew(Added.begin() + static_cast<long>(Lead),
                                                      Added.end() - static_cast<long>(Trail));
            Hunks.Change(ChangedOld, ChangedNew);
        }
        for (std::size_t Index = Added.size() - Trail; Index < Added.size(); ++Index) {
            Hunks.Context(Added[Index]);
        }
        Removals.clear();
        Added.clear();
    }

    const std::string& Path;
    const TObjectList& Lines;
    const TRemovedReadLines& Removed;
    TReadGed Reader;
    TRawLines Raw;
    std::string Output;
    THunkWriter Hunks;

    TRawLine Old;
    int OldIndex = 0;
    bool Parsed = false;
    bool ReaderStopped = false;
    std::vector<TRawLine> Removals;
    std::vector<std::string> Added;
};

} // namespace

std::string DiffDefinitionText(const std::string& Path, std::string_view Bytes,
                               const TObjectList& Lines, const TRemovedReadLines& Removed) {
    return TDiffWalk(Path, Bytes, Lines, Removed).Run();
}

std::string WithFileHeaders(const std::string& Path, const std::string& Hunks) {
    if (Hunks.empty()) {
        return "";
    }
    return "--- " + Path + "\n+++ " + Path + "\n" + Hunks;
}

} // namespace Orvinder
