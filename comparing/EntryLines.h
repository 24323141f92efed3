// TEntryWalk: the lines of one entry, read from its head line to its last line.
#pragma once

#include "Counterparts.h"
#include "definitions/GedLine.h"
#include "definitions/ObjectList.h"

#include <span>

namespace Orvinder {

// Which rule ends the entry: a source entry ends where a copy stops taking lines
// (CopyTakes), a destination entry where a replace stops removing them
// (ReplaceRemoves). The two differ for the picture kinds at a level-0 "CONT" line.
enum class TEntrySide { Copied, Replaced };

// The lines of the entry of the Kind whose head line stands at Head: the head line,
// then each following line for as long as the side's rule goes on. It is the one
// reading of an entry's extent, shared by the comparison and the diff of an entry.
// It reads the lines a run at a time, so that walking an entry costs the entry's
// lines only, and the side is part of its type, so that the comparison's walk of
// every line asks no more than the rule itself. It does not change the list and
// must not outlive it.
template <TEntrySide Side>
class TEntryWalk {
public:
    // Head must be a valid index of Lines.
    TEntryWalk(const TObjectList& Lines, int Head, TCopyKind Kind)
        : Lines(Lines), Kind(Kind), Run(Lines.LinesFrom(Head)), HeadLine(Run.front()) {
        Following = Head + static_cast<int>(Run.size());
        Run = Run.subspan(1);
    }

    const TGedLine& Head() const { return HeadLine; }

    // The next line of the entry after the head, or nullptr after its last line
    // (and at every call from then on).
    const TGedLine* Next() {
        if (Run.empty()) {
            if (Following >= Lines.Count()) {
                return nullptr;
            }
            Run = Lines.LinesFrom(Following);
            Following += static_cast<int>(Run.size());
        }
        const TGedLine* const Line = Run.data();
        const bool GoesOn =
            Side == TEntrySide::Copied ? CopyTakes(*Line, Kind) : ReplaceRemoves(*Line, Kind);
        if (!GoesOn) {
            return nullptr;
        }
        Run = Run.subspan(1);
        return Line;
    }

private:
    const TObjectList& Lines;
    TCopyKind Kind;
    std::span<const TGedLine> Run;
    const TGedLine& HeadLine;
    // The index of the line after the last one in Run.
    int Following = 0;
};

} // namespace Orvinder
