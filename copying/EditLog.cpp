// Recording, taking back and making again the line edits of one step.
#include "EditLog.h"

#include <stdexcept>

namespace Orvinder {

void TEditLog::InsertCopy(TObjectList& Lines, int Index, const TGedLine& Line) {
    // The list goes first: if it refuses the index by throwing, nothing has been recorded and the
    // log still matches the list.
    Lines.InsertCopy(Index, Line);
    Edits.push_back({true, Index, -1});
}

void TEditLog::Delete(TObjectList& Lines, int Index) {
    // Asked before the deletion, while the line still stands at Index; it is -1 for a line that
    // this list did not read.
    const int Position = Lines.ReadPosition(Index);
    // The copy keeps the line's place in the file read, so that putting it back
    // makes it a read line of the list again.
    Removed.AddCopy(Lines[Index]);
    Lines.Delete(Index);
    Edits.push_back({false, Index, Position});
}

// Mark is an earlier Count(): with five edits and Mark 2, edits 4, 3 and 2 are taken back in that
// order.
void TEditLog::RollBack(TObjectList& Lines, int Mark) {
    if (TakenBack) {
        throw std::logic_error("Internal failure - edits rolled back while taken back");
    }
    while (Count() > Mark) {
        const TEdit& Edit = Edits.back();
        if (Edit.IsInsertion) {
            Lines.Delete(Edit.Index);
        } else {
            // Each deletion added one copy at the end of Removed, so going backwards the newest
            // deletion's copy is the last one.
            const int Last = Removed.Count() - 1;
            Lines.InsertCopy(Edit.Index, Removed[Last]);
            Removed.Delete(Last);
        }
        // Dropped only now, because Edit refers to this element.
        Edits.pop_back();
    }
}

void TEditLog::Undo(TObjectList& Lines) {
    if (TakenBack) {
        throw std::logic_error("Internal failure - edits taken back twice");
    }
    // Walks down without shrinking Removed, which Redo leaves as it is and a later Undo reads
    // again.
    int NextRemoved = Removed.Count();
    for (auto Edit = Edits.rbegin(); Edit != Edits.rend(); ++Edit) {
        if (Edit->IsInsertion) {
            // Copied before the deletion, while the index still finds the line.
            Inserted.AddCopy(Lines[Edit->Index]);
            Lines.Delete(Edit->Index);
        } else {
            Lines.InsertCopy(Edit->Index, Removed[--NextRemoved]);
        }
    }
    TakenBack = true;
}

void TEditLog::Redo(TObjectList& Lines) {
    if (!TakenBack) {
        throw std::logic_error("Internal failure - edits made again that stand");
    }
    // Inserted is newest first, so reading it from its end gives the oldest first: A then B
    // inserted are kept as B, A and handed out as A, B.
    int NextInserted = Inserted.Count();
    for (const TEdit& Edit : Edits) {
        if (Edit.IsInsertion) {
            Lines.InsertCopy(Edit.Index, Inserted[--NextInserted]);
        } else {
            Lines.Delete(Edit.Index);
        }
    }
    // Emptied so that the next Undo fills it from the start and its count matches the insertions
    // again.
    Inserted.Clear();
    TakenBack = false;
}

void TEditLog::ForEachRemovedReadLine(
    const std::function<void(int, const TGedLine&)>& Action) const {
    int Next = 0;
    for (const TEdit& Edit : Edits) {
        if (Edit.IsInsertion) {
            continue;
        }
        // Next moves on for every deletion, also one with no read position, or later edits would
        // be paired with the wrong line.
        const TGedLine& Line = Removed[Next++];
        if (Edit.ReadPosition >= 0) {
            Action(Edit.ReadPosition, Line);
        }
    }
}

} // namespace Orvinder
