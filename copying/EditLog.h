// TEditLog: the insertions and deletions of one step in a line list, kept for undo and redo.
#pragma once

#include "definitions/GedLine.h"
#include "definitions/ObjectList.h"

#include <functional>
#include <vector>

namespace Orvinder {

// Makes insertions into and deletions from one line list and records each as it
// happens: where a line went in, and a copy of each line taken out (with its place
// in the file the list read). Taking the edits back, newest first, puts the list
// back exactly as it was before them; making them again, oldest first, brings it
// to where they left it. It keeps the lines it removed, and the lines it inserted
// only while they are taken back, never a copy of the list. It knows nothing of
// trees, registries or copying: the caller gives it a list in the state it left.
class TEditLog {
public:
    // Inserts a copy of Line before the line at Index (Index equal to the count
    // appends) and records it.
    void InsertCopy(TObjectList& Lines, int Index, const TGedLine& Line);
    // Deletes the line at Index, keeping a copy of it.
    void Delete(TObjectList& Lines, int Index);

    // The number of edits recorded; a mark for RollBack.
    int Count() const { return static_cast<int>(Edits.size()); }
    bool Empty() const { return Edits.empty(); }
    int InsertedCount() const { return Count() - Removed.Count(); }
    int RemovedCount() const { return Removed.Count(); }

    // Takes back the edits from Mark on, newest first, and forgets them.
    void RollBack(TObjectList& Lines, int Mark);
    // Takes back every edit, newest first, keeping the inserted lines for Redo.
    void Undo(TObjectList& Lines);
    // Makes every edit again, oldest first, on the list as Undo left it.
    void Redo(TObjectList& Lines);

    // Calls Action with each removed line that the list had read from its file,
    // and the place it had there, in the order of removal.
    void ForEachRemovedReadLine(const std::function<void(int, const TGedLine&)>& Action) const;

private:
    struct TEdit {
        bool IsInsertion;
        int Index;
        // For a deletion: the deleted line's place in the file the list read, or -1.
        int ReadPosition;
    };

    std::vector<TEdit> Edits;
    // The deleted lines, in the order they were deleted.
    TObjectList Removed;
    // While the edits are taken back: the inserted lines, newest first.
    TObjectList Inserted;
    bool TakenBack = false;
};

} // namespace Orvinder
