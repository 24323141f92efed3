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
// reading of an entry's extent, shared by the comparison and the diff of an entry,
// and reads the lines a run at a time, so that walking an entry costs the entry's
// lines only. It does not change the list and must not outlive it.
class TEntryWalk {
public:
    TEntryWalk(const TObjectList& Lines, int Head, TCopyKind Kind, TEntrySide Side)
        : Lines(Lines), Next(Head), Kind(Kind), Side(Side) {}

    // The next line of the entry, the head line first, or nullptr after its last
    // line and from then on.
    const TGedLine* Take() {
        if (Ended) {
            return nullptr;
        }
        if (Run.empty()) {
            if (Next >= Lines.Count()) {
                Ended = true;
                return nullptr;
            }
            Run = Lines.LinesFrom(Next);
            Next += static_cast<int>(Run.size());
        }
        const TGedLine* const Line = Run.data();
        if (AtHead) {
            AtHead = false;
        } else if (!(Side == TEntrySide::Copied ? CopyTakes(*Line, Kind)
                                                : ReplaceRemoves(*Line, Kind))) {
            Ended = true;
            return nullptr;
        }
        Run = Run.subspan(1);
        return Line;
    }

private:
    const TObjectList& Lines;
    int Next;
    TCopyKind Kind;
    TEntrySide Side;
    std::span<const TGedLine> Run;
    bool AtHead = true;
    bool Ended = false;
};

} // namespace Orvinder
