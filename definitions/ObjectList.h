// TObjectList: the ordered list of definition lines that owns its lines and their bytes.
#pragma once

#include "GedLine.h"
#include "ReadGed.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvinder {

// An ordered list of definition lines, indexed from 0, that owns every line in it
// and the bytes the lines view: the text of each file it read, in one buffer as
// read, and the texts of lines made or copied into it, in blocks that it only ever
// appends to. Delete, Clear and destruction remove lines; their bytes stay until
// Clear or destruction, so views of a line's parts stay valid that long. It is the
// one place where lines are made: from the reader, or as a copy of a line of any
// list. A line belongs to one list only. References to lines stay valid until
// Clear or destruction, whatever is inserted or deleted. Every index outside the
// valid range raises TListIndexError and leaves the list as it was. It keeps
// whether the file it read began with a byte-order mark, which belongs to no line,
// so that what it writes begins with it again.
class TObjectList {
public:
    TObjectList();
    TObjectList(TObjectList&& Other) noexcept;
    TObjectList& operator=(TObjectList&& Other) noexcept;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    ~TObjectList();

    int Count() const {
        return static_cast<int>(InSlotOrder ? SlotCount : static_cast<std::uint32_t>(Order.size()));
    }

    TGedLine& operator[](int Index) {
        CheckIndex(Index, Count());
        return Slot(SlotAt(Index));
    }
    const TGedLine& operator[](int Index) const {
        CheckIndex(Index, Count());
        return Slot(SlotAt(Index));
    }

    // The line at Index and some of the lines after it that lie next to it in
    // memory, in list order: at least that one line. For reading many lines one
    // after the other without finding each one's slot. A list that was only
    // appended to gives the rest of the block of slots that holds the line; one
    // changed otherwise gives at most a few hundred lines at a time.
    std::span<const TGedLine> LinesFrom(int Index) const {
        CheckIndex(Index, Count());
        if (!InSlotOrder) [[unlikely]] {
            return OrderedLinesFrom(Index);
        }
        const auto Number = static_cast<std::uint32_t>(Index);
        return {&Slot(Number), std::min(BlockEnd(Number), SlotCount) - Number};
    }
    std::span<TGedLine> LinesFrom(int Index) {
        const std::span<const TGedLine> Lines = std::as_const(*this).LinesFrom(Index);
        return {const_cast<TGedLine*>(Lines.data()), Lines.size()};
    }

    // The place (from 0) of the line at Index among the lines this list read from
    // its file, or -1 for a line that came from elsewhere: a copy of another list's
    // line, or a line made with AddLine. A copy of one of this list's own read lines
    // (one removed and put back) keeps its place.
    int ReadPosition(int Index) const;
    // Makes the lines as they stand the lines read: each one's read place becomes
    // its index, as if the list had just read a file holding exactly these lines
    // (a save has written them). A copy taken out before counts as read no longer,
    // unless the very line it copies now stands at the copy's old place.
    void RebaseReadPositions();

    // What is shown the bytes of a file as read, before they are parsed: called
    // before any byte is rewritten, so that a caller can take what it needs of the
    // file's content (its hash, say) without reading the file a second time. It
    // must not change them.
    using TReadBytes = std::function<void(std::string_view Bytes)>;

    // Appends every line the reader has not read yet, up to the first that does not
    // parse: the rest of the file is read in one buffer that this list keeps, and
    // parsed in place. Seen, when given, is shown those bytes, all of them (also
    // those after the last line that parses), before a line is added. Returns where
    // the file was cut short, when the line that stopped the reading, or one after
    // it, holds more than spaces; none when every line of the file was read, or only
    // blank lines followed. Into an empty list, the file's byte-order mark becomes
    // the list's (ByteOrderMark); one before lines read after others is dropped.
    // Throws TInputOutputError when the file cannot be read; no line of it is added
    // then.
    std::optional<TCutShort> AddAllFromReader(TReadGed& Reader, const TReadBytes& Seen = {});
    // Whether what the list writes begins with a UTF-8 byte-order mark: the file
    // it read into it while empty began with one.
    bool ByteOrderMark() const { return Mark; }
    // Appends a line made of these parts, with no owner. The parts must keep to the
    // reader's limits (a level from 0 to 9; a cross-reference without @; a tag
    // without spaces, line ends or Ctrl-Z, not empty; a value without line ends or
    // Ctrl-Z, of any length); std::invalid_argument otherwise.
    void AddLine(int Level, std::string_view XRef, std::string_view Tag, std::string_view Value);
    // Appends a copy of Line (its owner too), which may belong to any list.
    void AddCopy(const TGedLine& Line);
    // Inserts a copy of Line before the line at Index; Index equal to Count appends.
    void InsertCopy(int Index, const TGedLine& Line);
    // Removes the line at Index; the lines after it move down by one.
    void Delete(int Index);
    // Removes every line and frees every byte the list holds.
    void Clear();

private:
    // Lines live in slots that never move: block B holds FirstBlockLines << B of
    // them, so a slot number gives its block with one bit count.
    static constexpr std::uint32_t FirstBlockLines = 16;
    struct TFreeLines {
        void operator()(TGedLine* Lines) const;
    };
    using TLineBlock = std::unique_ptr<TGedLine[], TFreeLines>;

    // A run of slots holding lines read one after the other.
    struct TReadRun {
        int FirstPosition;
        std::uint32_t FirstSlot;
        int Count;
    };

    TGedLine& Slot(std::uint32_t Number) const {
        const std::uint32_t Shifted = Number + FirstBlockLines;
        const int Block = std::bit_width(Shifted) - std::bit_width(FirstBlockLines);
        return LineBlocks[static_cast<std::size_t>(Block)]
            .get()[Shifted - (FirstBlockLines << Block)];
    }
    // The slot number after the last one of the block that holds slot Number.
    static std::uint32_t BlockEnd(std::uint32_t Number) {
        const int Block =
            std::bit_width(Number + FirstBlockLines) - std::bit_width(FirstBlockLines);
        return (FirstBlockLines << (Block + 1)) - FirstBlockLines;
    }
    std::span<const TGedLine> OrderedLinesFrom(int Index) const;
    std::uint32_t SlotAt(int Index) const {
        return InSlotOrder ? static_cast<std::uint32_t>(Index)
                           : Order[static_cast<std::size_t>(Index)];
    }
    // Appends the line in slot Number to the order.
    void AppendToOrder(std::uint32_t Number);
    // Writes the order out before a change that is not an append.
    void LeaveSlotOrder();
    void CheckIndex(int Index, int Limit) const {
        if (Index < 0 || Index >= Limit) [[unlikely]] {
            ThrowIndexError(Index);
        }
    }
    [[noreturn]] void ThrowIndexError(int Index) const;
    // The first free slot, in a block made if need be, and how many follow it there.
    TGedLine* FreeSlots(std::uint32_t& Room);
    void AddLineBlock();
    // A line read from a file, made in the free slot at Free.
    static void StoreRead(TGedLine* Free, const TLineParts& Parts, std::int32_t Position);
    // A new line in a fresh slot, not yet in the order.
    std::uint32_t NewSlot();
    char* AppendBytes(std::size_t Size);
    // A copy of Source whose texts are in this list's bytes.
    TGedLine CopyOf(const TGedLine& Source);
    // A line viewing the given parts, laid out in Text.
    static TGedLine ViewOf(int Level, std::string_view XRef, std::string_view Tag,
                           std::string_view Value, std::string& Text);
    void Swap(TObjectList& Other) noexcept;
    const char* OriginOf(const TGedLine& Line) const;

    // While only appended to, line I is in slot I and Order is empty: a file read
    // into a list needs no order of its own.
    bool InSlotOrder = true;
    std::vector<std::uint32_t> Order;
    std::vector<TLineBlock> LineBlocks;
    std::uint32_t SlotCount = 0;

    std::vector<std::unique_ptr<char[]>> ByteBlocks;
    char* AppendCursor = nullptr;
    std::size_t AppendLeft = 0;
    std::size_t NextAppendBlock = 0;

    std::vector<TReadRun> ReadRuns;
    int ReadCount = 0;
    bool Mark = false;
};

// Reads a definition file into Lines (appending) up to the first line that does not
// parse, and tells where the file was cut short, as AddAllFromReader does; Seen,
// when given, is shown the file's bytes as read, whole, before they are parsed (see
// TObjectList::TReadBytes). Throws TInputOutputError when the file cannot be opened
// or read, or is too large to read; no line of the file is in the list then.
std::optional<TCutShort> ReadDefinitionFile(const std::string& FilePath, TObjectList& Lines,
                                            const TObjectList::TReadBytes& Seen = {});

// The same for the bytes of a definition file already in memory.
std::optional<TCutShort> ReadDefinitionText(std::string_view Bytes, TObjectList& Lines);

// The written form of every line of the list, in list order, after the list's
// byte-order mark when it has one.
std::string WriteLines(const TObjectList& Lines);

} // namespace Orvinder
