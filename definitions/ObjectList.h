// TObjectList: the ordered list of definition lines that owns its lines.
#pragma once

#include "GedLine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// An ordered list of definition lines, indexed from 0, that owns every line in it:
// Delete, Clear and destruction free the lines they remove. It is the one place
// where lines are made: from the reader, or as a copy of a line of any list. A line
// belongs to one list only. Every index outside the valid range raises
// TListIndexError and leaves the list as it was.
class TObjectList {
public:
    TObjectList() = default;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&&) noexcept = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    ~TObjectList() { Clear(); }

    int Count() const { return static_cast<int>(Lines.size()); }

    TGedLine& operator[](int Index);
    const TGedLine& operator[](int Index) const;

    // The place (from 0) of the line at Index among the lines this list read from
    // its file, or -1 for a line that came from elsewhere: a copy of another list's
    // line, or a line made with AddLine. A copy of one of this list's own read lines
    // (one removed and put back) keeps its place.
    int ReadPosition(int Index) const;
    // Makes the lines as they stand the lines read: each one's read place becomes
    // its index, as if the list had just read a file holding exactly these lines
    // (a save has written them). Copies taken out before no longer count as read.
    void RebaseReadPositions();

    // Appends the line the reader holds.
    void AddFromReader(const TReadGed& Reader);
    // Appends a line made of these parts, with no owner. The caller keeps to the
    // reader's limits: a level from 0 to 9, a tag, a value of at most 255 bytes.
    void AddLine(int Level, std::string_view XRef, std::string_view Tag, std::string_view Value);
    // Appends a copy of Line (its owner too), which may belong to any list.
    void AddCopy(const TGedLine& Line);
    // Inserts a copy of Line before the line at Index; Index equal to Count appends.
    void InsertCopy(int Index, const TGedLine& Line);
    // Frees the line at Index; the lines after it move down by one.
    void Delete(int Index);
    // Frees every line, from index 0 upwards.
    void Clear();

private:
    void CheckIndex(int Index, int Limit) const;

    // Tells this list's read lines from all others; its address never changes,
    // also when the list is moved.
    std::unique_ptr<char> ReadToken = std::make_unique<char>();
    int ReadCount = 0;

    std::vector<std::unique_ptr<TGedLine>> Lines;
};

// Reads a definition file into Lines (appending) until the reader's first false.
// Lines read before an input/output error stay in the list.
void ReadDefinitionFile(const std::string& FilePath, TObjectList& Lines);

// The written form of every line of the list, in list order.
std::string WriteLines(const TObjectList& Lines);

} // namespace Orvinder
