// The owning line list, and reading a file into one.
#include "ObjectList.h"

#include "GedErrors.h"
#include "ReadGed.h"

namespace Orvinder {

void TObjectList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit) {
        throw TListIndexError(Index, Count());
    }
}

TGedLine& TObjectList::operator[](int Index) {
    CheckIndex(Index, Count());
    return *Lines[static_cast<std::size_t>(Index)];
}

const TGedLine& TObjectList::operator[](int Index) const {
    CheckIndex(Index, Count());
    return *Lines[static_cast<std::size_t>(Index)];
}

int TObjectList::ReadPosition(int Index) const {
    const TGedLine& Line = (*this)[Index];
    return Line.ReadBy == ReadToken.get() ? Line.ReadIndex : -1;
}

void TObjectList::RebaseReadPositions() {
    // A fresh token, as in Clear, so that copies made before are not taken for
    // lines at the new places.
    std::unique_ptr<char> Fresh = std::make_unique<char>();
    ReadToken.swap(Fresh);
    ReadCount = 0;
    for (auto& Line : Lines) {
        Line->ReadBy = ReadToken.get();
        Line->ReadIndex = ReadCount++;
    }
}

void TObjectList::AddFromReader(const TReadGed& Reader) {
    AddLine(Reader.GetLevel(), Reader.GetXRef(), Reader.GetTag(), Reader.GetValue());
    TGedLine& Line = *Lines.back();
    Line.ReadBy = ReadToken.get();
    Line.ReadIndex = ReadCount++;
}

void TObjectList::AddLine(int Level, std::string_view XRef, std::string_view Tag,
                          std::string_view Value) {
    std::unique_ptr<TGedLine> Line(new TGedLine);
    Line->LevelNumber = Level;
    Line->XRefText = XRef;
    Line->TagText = Tag;
    Line->ValueText = Value;
    Lines.push_back(std::move(Line));
}

void TObjectList::AddCopy(const TGedLine& Line) {
    InsertCopy(Count(), Line);
}

void TObjectList::InsertCopy(int Index, const TGedLine& Source) {
    CheckIndex(Index, Count() + 1);
    std::unique_ptr<TGedLine> Line(new TGedLine(Source));
    Lines.insert(Lines.begin() + Index, std::move(Line));
}

void TObjectList::Delete(int Index) {
    CheckIndex(Index, Count());
    Lines.erase(Lines.begin() + Index);
}

void TObjectList::Clear() {
    for (auto& Line : Lines) {
        Line.reset();
    }
    Lines.clear();
    // A fresh token, taken while the old one is still held so that it differs:
    // lines copied out before the Clear are not taken for lines of the next read.
    std::unique_ptr<char> Fresh = std::make_unique<char>();
    ReadToken.swap(Fresh);
    ReadCount = 0;
}

void ReadDefinitionFile(const std::string& FilePath, TObjectList& Lines) {
    TReadGed Reader(FilePath);
    while (Reader.ReadLine()) {
        Lines.AddFromReader(Reader);
    }
}

std::string WriteLines(const TObjectList& Lines) {
    std::string Output;
    for (int Index = 0; Index < Lines.Count(); ++Index) {
        Lines[Index].WriteLine(Output);
    }
    return Output;
}

} // namespace Orvinder
