// TObjectList: the ordered list of definition lines that owns its lines.
#pragma once

#include "GedLine.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvinder {

// An ordered list of definition lines, indexed from 0, that owns every line in it:
// Delete, Clear and destruction free the lines they remove. A line belongs to one
// list only; putting it into another list means copying it with CreateCopy. Every
// index outside the valid range raises TListIndexError and leaves the list as it was.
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

    void Add(std::unique_ptr<TGedLine> Line);
    // Inserts before the line at Index; Index equal to Count appends.
    void Insert(int Index, std::unique_ptr<TGedLine> Line);
    // Frees the line at Index; the lines after it move down by one.
    void Delete(int Index);
    // Frees every line, from index 0 upwards.
    void Clear();

private:
    void CheckIndex(int Index, int Limit) const;

    std::vector<std::unique_ptr<TGedLine>> Lines;
};

// Reads a definition file into Lines (appending) until the reader's first false.
// Lines read before an input/output error stay in the list.
void ReadDefinitionFile(const std::string& FilePath, TObjectList& Lines);

// The written form of every line of the list, in list order.
std::string WriteLines(const TObjectList& Lines);

} // namespace Orvinder
