// The owning line list: slots for its lines, blocks for their bytes, and reading a file into one.
#include "ObjectList.h"

#include "GedErrors.h"
#include "ReadGed.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

namespace Orvinder {

namespace {

constexpr std::size_t SmallestAppendBlock = 256;
// How many parsed lines are stored at a time.
constexpr std::size_t ReadBatch = 256;
constexpr std::size_t LargestAppendBlock = std::size_t(1) << 16;
// A text longer than this gets a block of its own.
constexpr std::size_t LongestSharedText = LargestAppendBlock / 4;
// The place of the text of the line that a copy copies, in front of the copy's text.
constexpr std::size_t OriginSize = sizeof(const char*);

bool HasAny(std::string_view Text, std::string_view Characters) {
    return Text.find_first_of(Characters) != std::string_view::npos;
}

// About how many lines a text holds, from the lines of its first part; enough to
// make room once for a file of evenly long lines.
std::size_t EstimatedLines(const char* Begin, std::size_t Size) {
    const std::size_t Sample = std::min<std::size_t>(Size, 1 << 16);
    const auto Breaks = static_cast<std::size_t>(std::count(Begin, Begin + Sample, '\n'));
    if (Breaks == 0) {
        return 0;
    }
    const std::size_t Lines = Size / Sample * Breaks + Size % Sample * Breaks / Sample;
    return Lines + Lines / 32 + 16;
}

} // namespace

void TObjectList::TFreeLines::operator()(TGedLine* Lines) const {
    // Lines need no destruction: they only view bytes that the list frees itself.
    ::operator delete(static_cast<void*>(Lines));
}

TObjectList::TObjectList() = default;
TObjectList::~TObjectList() = default;

TObjectList::TObjectList(TObjectList&& Other) noexcept {
    Swap(Other);
}

TObjectList& TObjectList::operator=(TObjectList&& Other) noexcept {
    TObjectList Taken(std::move(Other));
    Swap(Taken);
    return *this;
}

void TObjectList::Swap(TObjectList& Other) noexcept {
    std::swap(InSlotOrder, Other.InSlotOrder);
    std::swap(Order, Other.Order);
    std::swap(LineBlocks, Other.LineBlocks);
    std::swap(SlotCount, Other.SlotCount);
    std::swap(ByteBlocks, Other.ByteBlocks);
    std::swap(AppendCursor, Other.AppendCursor);
    std::swap(AppendLeft, Other.AppendLeft);
    std::swap(NextAppendBlock, Other.NextAppendBlock);
    std::swap(ReadRuns, Other.ReadRuns);
    std::swap(ReadCount, Other.ReadCount);
    std::swap(Mark, Other.Mark);
}

void TObjectList::ThrowIndexError(int Index) const {
    throw TListIndexError(Index, Count());
}

TGedLine* TObjectList::FreeSlots(std::uint32_t& Room) {
    const std::uint32_t Shifted = SlotCount + FirstBlockLines;
    const auto Block =
        static_cast<std::size_t>(std::bit_width(Shifted) - std::bit_width(FirstBlockLines));
    if (Block == LineBlocks.size()) {
        AddLineBlock();
    }
    Room = (FirstBlockLines << (Block + 1)) - Shifted;
    return &Slot(SlotCount);
}

void TObjectList::AddLineBlock() {
    const std::size_t Block = LineBlocks.size();
    const std::size_t Bytes = (std::size_t(FirstBlockLines) << Block) * sizeof(TGedLine);
    LineBlocks.emplace_back(static_cast<TGedLine*>(::operator new(Bytes)));
}

std::uint32_t TObjectList::NewSlot() {
    std::uint32_t Room;
    new (FreeSlots(Room)) TGedLine();
    return SlotCount++;
}

char* TObjectList::AppendBytes(std::size_t Size) {
    if (Size > LongestSharedText) {
        ByteBlocks.push_back(std::make_unique_for_overwrite<char[]>(Size));
        return ByteBlocks.back().get();
    }
    if (Size > AppendLeft) {
        NextAppendBlock =
            std::min(std::max(NextAppendBlock * 2, SmallestAppendBlock), LargestAppendBlock);
        while (NextAppendBlock < Size) {
            NextAppendBlock *= 2;
        }
        ByteBlocks.push_back(std::make_unique_for_overwrite<char[]>(NextAppendBlock));
        AppendCursor = ByteBlocks.back().get();
        AppendLeft = NextAppendBlock;
    }
    char* const Space = AppendCursor;
    AppendCursor += Size;
    AppendLeft -= Size;
    return Space;
}

const char* TObjectList::OriginOf(const TGedLine& Line) const {
    const char* Origin;
    std::memcpy(&Origin, Line.TextStart() - OriginSize, OriginSize);
    return Origin;
}

// Written as: the origin (for a copy of a read line), "@" XRef "@" when there is
// one, the tag, a space before a value or a line feed when there is none, the
// value and, when it is too long for its length to be kept, a line feed, then the
// owner followed by "@".
TGedLine TObjectList::CopyOf(const TGedLine& Source) {
    const std::string_view XRef = Source.XRef();
    const std::string_view Tag = Source.Tag();
    const std::string_view Value = Source.Value();
    const std::string_view Owner = Source.Owner();
    const bool Read = Source.ReadIndex >= 0;
    const bool LongValue = Source.ValueLength == TGedLine::LongLength;
    const std::size_t Size = (Read ? OriginSize : 0) + (XRef.empty() ? 0 : XRef.size() + 2) +
                             Tag.size() + 1 + Value.size() + (LongValue ? 1 : 0) +
                             (Owner.empty() ? 0 : Owner.size() + 1);
    char* Write = AppendBytes(Size);

    TGedLine Copy;
    Copy.Bits = static_cast<std::uint8_t>(Source.Level());
    Copy.ReadIndex = Source.ReadIndex;
    if (Read) {
        const char* const Origin = Source.HasOrigin() ? OriginOf(Source) : Source.TagText;
        std::memcpy(Write, &Origin, OriginSize);
        Write += OriginSize;
        Copy.Bits |= TGedLine::HasOriginBit;
    }
    if (!XRef.empty()) {
        *Write++ = '@';
        Write = std::copy(XRef.begin(), XRef.end(), Write);
        *Write++ = '@';
        Copy.Bits |= TGedLine::HasXRefBit;
    }
    Copy.TagText = Write;
    Copy.TagLength = Source.TagLength;
    Write = std::copy(Tag.begin(), Tag.end(), Write);
    *Write++ = Value.empty() ? '\n' : ' ';
    Copy.ValueLength = Source.ValueLength;
    Write = std::copy(Value.begin(), Value.end(), Write);
    if (LongValue) {
        *Write++ = '\n';
    }
    if (!Owner.empty()) {
        Copy.SetOwner({Write, Owner.size()});
        Write = std::copy(Owner.begin(), Owner.end(), Write);
        *Write = '@';
    }
    return Copy;
}

// Laid out as a copy lays its text out, so that a copy of it is the line asked for.
TGedLine TObjectList::ViewOf(int Level, std::string_view XRef, std::string_view Tag,
                             std::string_view Value, std::string& Text) {
    Text.reserve(XRef.size() + Tag.size() + Value.size() + 5);
    Text += '@';
    Text += XRef;
    Text += '@';
    Text += Tag;
    Text += ' ';
    Text += Value;
    Text += '\n';
    TGedLine View;
    View.TagText = Text.data() + XRef.size() + 2;
    View.TagLength = TGedLine::StoredLength(Tag.size());
    View.ValueLength = TGedLine::StoredLength(Value.size());
    View.Bits = static_cast<std::uint8_t>(Level | (XRef.empty() ? 0 : TGedLine::HasXRefBit));
    return View;
}

int TObjectList::ReadPosition(int Index) const {
    const TGedLine& Line = (*this)[Index];
    if (Line.ReadIndex < 0) {
        return -1;
    }
    // Read here when the line this list read at that place, whose slot stays until
    // Clear, views the very bytes the line (or the line it copies) came from.
    const auto Run = std::upper_bound(
        ReadRuns.begin(), ReadRuns.end(), Line.ReadIndex,
        [](int Position, const TReadRun& R) { return Position < R.FirstPosition; });
    if (Run == ReadRuns.begin()) {
        return -1;
    }
    const TReadRun& Found = *(Run - 1);
    if (Line.ReadIndex >= Found.FirstPosition + Found.Count) {
        return -1;
    }
    const char* const Origin = Line.HasOrigin() ? OriginOf(Line) : Line.TagText;
    const TGedLine& ReadThere =
        Slot(Found.FirstSlot + static_cast<std::uint32_t>(Line.ReadIndex - Found.FirstPosition));
    return ReadThere.TagText == Origin ? Line.ReadIndex : -1;
}

std::span<const TGedLine> TObjectList::OrderedLinesFrom(int Index) const {
    // Bounded, so that a caller that reads only a few lines pays for a few.
    constexpr std::size_t MostLines = 256;
    const auto First = static_cast<std::size_t>(Index);
    const std::uint32_t Number = Order[First];
    const std::size_t Limit =
        std::min({Order.size() - First, MostLines, std::size_t(BlockEnd(Number) - Number)});
    std::size_t Lines = 1;
    while (Lines < Limit && Order[First + Lines] == Number + Lines) {
        ++Lines;
    }
    return {&Slot(Number), Lines};
}

void TObjectList::RebaseReadPositions() {
    // Each line becomes the line read at its index, viewing its own bytes; a copy
    // made before views other bytes, or stands for a line now elsewhere, so it no
    // longer matches the line read at its old place.
    ReadRuns.clear();
    const int Lines = Count();
    for (int Index = 0; Index < Lines; ++Index) {
        const std::uint32_t Number = SlotAt(Index);
        TGedLine& Line = Slot(Number);
        Line.ReadIndex = Index;
        Line.Bits &= static_cast<std::uint8_t>(~TGedLine::HasOriginBit);
        if (!ReadRuns.empty() &&
            ReadRuns.back().FirstSlot + static_cast<std::uint32_t>(ReadRuns.back().Count) ==
                Number) {
            ++ReadRuns.back().Count;
        } else {
            ReadRuns.push_back({Index, Number, 1});
        }
    }
    ReadCount = Lines;
}

void TObjectList::StoreRead(TGedLine* Free, const TLineParts& Parts, std::int32_t Position) {
    TGedLine* const Line = new (Free) TGedLine();
    Line->TagText = Parts.Tag.data();
    Line->TagLength = TGedLine::StoredLength(Parts.Tag.size());
    Line->ValueLength = TGedLine::StoredLength(Parts.Value.size());
    Line->Bits =
        static_cast<std::uint8_t>(Parts.Level | (Parts.XRef.empty() ? 0 : TGedLine::HasXRefBit));
    Line->ReadIndex = Position;
}

std::optional<TCutShort> TObjectList::AddAllFromReader(TReadGed& Reader, const TReadBytes& Seen) {
    TGedText Text = Reader.ReadRest();
    if (Seen) {
        // Before the cutter, which may rewrite bytes in place.
        Seen(std::string_view(Text.Begin(), Text.Size));
    }
    TReadGed::TLineCutter Cutter(Text);
    if (Count() == 0) {
        Mark = Cutter.ByteOrderMark();
    }
    const int FirstPosition = ReadCount;
    if (!InSlotOrder) {
        // The order gets an entry for each line: room made once, for about as many
        // lines as the text holds.
        Order.reserve(Order.size() + EstimatedLines(Text.Begin(), Text.Size));
    }
    ByteBlocks.push_back(std::move(Text.Bytes));
    const std::uint32_t FirstSlot = SlotCount;
    ReadRuns.push_back({ReadCount, FirstSlot, 0});

    // The lines go straight into their slots, block by block, a batch of parsed
    // lines at a time; the counts are kept here and stored after each batch.
    TLineParts Batch[ReadBatch];
    std::size_t Parsed;
    do {
        Parsed = Cutter.NextLines(Batch, ReadBatch);
        std::size_t Stored = 0;
        while (Stored < Parsed) {
            std::uint32_t Room;
            TGedLine* Free = FreeSlots(Room);
            const std::size_t Now = std::min<std::size_t>(Room, Parsed - Stored);
            std::int32_t Position = ReadCount;
            for (const TLineParts& Parts : std::span(Batch + Stored, Now)) {
                StoreRead(Free++, Parts, Position++);
            }
            if (!InSlotOrder) {
                for (std::uint32_t Number = SlotCount; Number < SlotCount + Now; ++Number) {
                    Order.push_back(Number);
                }
            }
            SlotCount += static_cast<std::uint32_t>(Now);
            ReadCount = Position;
            ReadRuns.back().Count += static_cast<int>(Now);
            Stored += Now;
        }
    } while (Parsed == ReadBatch);
    if (ReadRuns.back().Count == 0) {
        ReadRuns.pop_back();
    }
    if (const std::optional<std::string_view> Left = Cutter.TextLeft()) {
        return TCutShort::Of(ReadCount - FirstPosition + 1, *Left);
    }
    return std::nullopt;
}

void TObjectList::AddLine(int Level, std::string_view XRef, std::string_view Tag,
                          std::string_view Value) {
    if (Level < 0 || Level > 9 || HasAny(XRef, "@\r\n\x1a") || Tag.empty() ||
        HasAny(Tag, " \r\n\x1a") || HasAny(Value, "\r\n\x1a")) {
        throw std::invalid_argument("a definition line takes a level from 0 to 9, a "
                                    "cross-reference without @, a tag without spaces and a "
                                    "value without line ends");
    }
    std::string Text;
    const TGedLine Parts = ViewOf(Level, XRef, Tag, Value, Text);
    const std::uint32_t Number = NewSlot();
    Slot(Number) = CopyOf(Parts);
    AppendToOrder(Number);
}

void TObjectList::AddCopy(const TGedLine& Line) {
    InsertCopy(Count(), Line);
}

void TObjectList::InsertCopy(int Index, const TGedLine& Source) {
    CheckIndex(Index, Count() + 1);
    if (Index != Count()) {
        LeaveSlotOrder();
    }
    const TGedLine Copy = CopyOf(Source);
    const std::uint32_t Number = NewSlot();
    Slot(Number) = Copy;
    if (!InSlotOrder) {
        Order.insert(Order.begin() + Index, Number);
    }
}

void TObjectList::Delete(int Index) {
    CheckIndex(Index, Count());
    LeaveSlotOrder();
    Order.erase(Order.begin() + Index);
}

void TObjectList::AppendToOrder(std::uint32_t Number) {
    if (!InSlotOrder) {
        Order.push_back(Number);
    }
}

void TObjectList::LeaveSlotOrder() {
    if (InSlotOrder) {
        std::vector<std::uint32_t> Written(Count());
        for (std::uint32_t Number = 0; Number < Written.size(); ++Number) {
            Written[Number] = Number;
        }
        Order = std::move(Written);
        InSlotOrder = false;
    }
}

void TObjectList::Clear() {
    InSlotOrder = true;
    Order = {};
    LineBlocks.clear();
    SlotCount = 0;
    ByteBlocks.clear();
    AppendCursor = nullptr;
    AppendLeft = 0;
    NextAppendBlock = 0;
    ReadRuns.clear();
    ReadCount = 0;
    Mark = false;
}

std::optional<TCutShort> ReadDefinitionFile(const std::string& FilePath, TObjectList& Lines,
                                            const TObjectList::TReadBytes& Seen) {
    TReadGed Reader(FilePath);
    return Lines.AddAllFromReader(Reader, Seen);
}

std::optional<TCutShort> ReadDefinitionText(std::string_view Bytes, TObjectList& Lines) {
    TReadGed Reader(TReadGed::TText{Bytes});
    return Lines.AddAllFromReader(Reader);
}

std::string WriteLines(const TObjectList& Lines) {
    std::string Output(Lines.ByteOrderMark() ? Utf8ByteOrderMark : std::string_view());
    for (int Index = 0; Index < Lines.Count(); ++Index) {
        Lines[Index].WriteLine(Output);
    }
    return Output;
}

} // namespace Orvinder
