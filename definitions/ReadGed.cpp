// Reading a definition file whole, cutting it into lines, and the line grammar.
#include "ReadGed.h"

#include "GedErrors.h"
#include "platform/Platform.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace Orvinder {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char ControlZ = 26;
// Behind the text: a line feed, then zero bytes for the word-wide scans below.
constexpr std::size_t Padding = 1 + sizeof(std::uint64_t);
// Large enough that a file of many megabytes takes a few calls, each straight into
// the buffer past the stream's own.
constexpr std::size_t BlockSize = std::size_t(1) << 20;

bool IsBreak(char Character) {
    return Character == LineFeed || Character == CarriageReturn || Character == ControlZ;
}

constexpr bool WordScans = std::endian::native == std::endian::little;
constexpr std::uint64_t Ones = 0x0101010101010101u;
constexpr std::uint64_t Highs = 0x8080808080808080u;

// The high bit of the first byte of Word (in memory order) that is at most Limit
// (below 128), if any. Bytes after it may be marked too, as a borrow runs on; the
// first mark is always right, also when marks of several such tests are combined.
constexpr std::uint64_t AtMost(std::uint64_t Word, unsigned char Limit) {
    return (Word - Ones * (Limit + 1u)) & ~Word & Highs;
}

// The high bit of the first byte of Word that equals Byte, as above.
constexpr std::uint64_t Equal(std::uint64_t Word, unsigned char Byte) {
    return AtMost(Word ^ (Ones * Byte), 0);
}

std::uint64_t WordAt(const char* Cursor) {
    std::uint64_t Word;
    std::memcpy(&Word, Cursor, sizeof Word);
    return Word;
}

// The first byte from Cursor on that is at most Limit, or equals Also. Every
// text ends in a line feed with room to read a word past it, so the scans end.
const char* FindAtMost(const char* Cursor, unsigned char Limit, unsigned char Also) {
    if constexpr (WordScans) {
        for (;; Cursor += sizeof(std::uint64_t)) {
            const std::uint64_t Word = WordAt(Cursor);
            const std::uint64_t Found = AtMost(Word, Limit) | Equal(Word, Also);
            if (Found != 0) {
                return Cursor + std::countr_zero(Found) / 8;
            }
        }
    } else {
        while (static_cast<unsigned char>(*Cursor) > Limit && *Cursor != Also) {
            ++Cursor;
        }
        return Cursor;
    }
}

// The first byte from Cursor on that is at most Limit.
const char* FindAtMost(const char* Cursor, unsigned char Limit) {
    if constexpr (WordScans) {
        for (;; Cursor += sizeof(std::uint64_t)) {
            if (const std::uint64_t Found = AtMost(WordAt(Cursor), Limit); Found != 0) {
                return Cursor + std::countr_zero(Found) / 8;
            }
        }
    } else {
        while (static_cast<unsigned char>(*Cursor) > Limit) {
            ++Cursor;
        }
        return Cursor;
    }
}

// The first line feed, carriage return or Ctrl-Z from Cursor on.
char* FindBreak(char* Cursor) {
    for (;;) {
        char* const Found = const_cast<char*>(FindAtMost(Cursor, ControlZ));
        if (IsBreak(*Found)) {
            return Found;
        }
        Cursor = Found + 1;
    }
}

void EndText(char* End) {
    End[0] = LineFeed;
    std::memset(End + 1, 0, Padding - 1);
}

} // namespace

TReadGed::TReadGed(const std::string& FilePath) : Path(FilePath) {
    File = OpenForReading(FilePath);
    if (File == nullptr) {
        throw TInputOutputError::FromErrno("Cannot open", Path, errno);
    }
}

TReadGed::TReadGed(TText Content) : Memory(Content.Bytes) {}

TReadGed::~TReadGed() {
    if (File != nullptr) {
        std::fclose(File);
    }
}

void TReadGed::RefuseSize(std::uintmax_t Size) const {
    throw TInputOutputError::WithReason("Cannot read", Path,
                                        "it is " + std::to_string(Size) +
                                            " bytes, larger than the 1 GiB a definition file "
                                            "may have");
}

TGedText TReadGed::ReadRest() {
    if (File == nullptr) {
        TGedText Rest{std::make_unique_for_overwrite<char[]>(Memory.size() + Padding),
                      Memory.size()};
        if (!Memory.empty()) {
            std::memcpy(Rest.Begin(), Memory.data(), Memory.size());
        }
        Memory = {};
        EndText(Rest.End());
        return Rest;
    }
    // The file's size is only a first guess: what counts is what reading yields.
    std::error_code Unknown;
    const std::uintmax_t Expected = std::filesystem::file_size(FileSystemPath(Path), Unknown);
    if (!Unknown && Expected > LargestFileSize) {
        RefuseSize(Expected);
    }
    std::size_t Capacity = Unknown ? 0 : static_cast<std::size_t>(Expected);
    TGedText Rest{std::make_unique_for_overwrite<char[]>(Capacity + Padding), 0};
    for (;;) {
        if (Rest.Size == Capacity) {
            // Full: one byte more tells the end of the file from a file that grew.
            char Probe;
            if (std::fread(&Probe, 1, 1, File) == 0) {
                break;
            }
            if (Capacity >= LargestFileSize) {
                // Grown past the limit while being read: its size now, if it tells.
                const std::uintmax_t Now =
                    std::filesystem::file_size(FileSystemPath(Path), Unknown);
                RefuseSize(Unknown ? Capacity + 1 : std::max<std::uintmax_t>(Now, Capacity + 1));
            }
            Capacity = std::min<std::size_t>(std::max<std::size_t>(Capacity * 2, 1 << 16),
                                             LargestFileSize);
            std::unique_ptr<char[]> Larger =
                std::make_unique_for_overwrite<char[]>(Capacity + Padding);
            std::memcpy(Larger.get(), Rest.Bytes.get(), Rest.Size);
            Larger[Rest.Size++] = Probe;
            Rest.Bytes = std::move(Larger);
        }
        const std::size_t Wanted = std::min(Capacity - Rest.Size, BlockSize);
        const std::size_t Got = std::fread(Rest.Bytes.get() + Rest.Size, 1, Wanted, File);
        Rest.Size += Got;
        if (Got < Wanted) {
            break;
        }
    }
    if (std::ferror(File)) {
        throw TInputOutputError::FromErrno("Cannot read", Path, errno);
    }
    EndText(Rest.End());
    return Rest;
}

namespace {

// The grammar of one line whose line end is cut off.
inline bool ParseText(const char* Cursor, const char* const End, TLineParts& Parts) {
    // Never moves past the last character, so a line whose rest is spaces leaves
    // the cursor on its last space.
    auto SkipSpaces = [&] {
        while (Cursor + 1 < End && *Cursor == ' ') {
            ++Cursor;
        }
    };

    SkipSpaces();
    if (Cursor >= End || *Cursor < '0' || *Cursor > '9') {
        return false;
    }
    Parts.Level = *Cursor - '0';
    ++Cursor;

    SkipSpaces();
    Parts.XRef = {};
    if (Cursor < End && *Cursor == '@') {
        const char* const Closing =
            static_cast<const char*>(std::memchr(Cursor + 1, '@', End - Cursor - 1));
        if (Closing == nullptr) {
            return false;
        }
        Parts.XRef = {Cursor + 1, static_cast<std::size_t>(Closing - Cursor - 1)};
        Cursor = Closing + 1;
    }

    SkipSpaces();
    const char* TagEnd = Cursor;
    while (TagEnd < End && *TagEnd != ' ') {
        ++TagEnd;
    }
    if (TagEnd == Cursor) {
        return false;
    }
    Parts.Tag = {Cursor, static_cast<std::size_t>(TagEnd - Cursor)};
    Cursor = TagEnd;

    if (Cursor < End && *Cursor == ' ') {
        ++Cursor;
    }
    Parts.Value = {Cursor, static_cast<std::size_t>(End - Cursor)};
    return true;
}

// The usual line, "L TAG VALUE" or "L @XREF@ TAG VALUE" with single spaces, no
// control character before its line end and a line feed or carriage return and
// line feed at its end, in one pass: the parts the grammar gives, and Cursor past
// the line end. False, with nothing changed, for any other line.
inline bool ParseUsual(char*& Cursor, TLineParts& Parts) {
    const char* const Start = Cursor;
    if (Start[0] < '0' || Start[0] > '9' || Start[1] != ' ') {
        return false;
    }
    const char* Tag = Start + 2;
    Parts.XRef = {};
    if (*Tag == '@') {
        const char* const Closing = FindAtMost(Tag + 1, ControlZ, '@');
        if (*Closing != '@' || Closing[1] != ' ') {
            return false;
        }
        Parts.XRef = {Tag + 1, static_cast<std::size_t>(Closing - Tag - 1)};
        Tag = Closing + 2;
    }
    if (static_cast<unsigned char>(*Tag) <= ' ') {
        return false;
    }
    // The line end and the first space before it, found in the same words.
    const char* LineEnd = nullptr;
    const char* TagEnd = nullptr;
    if constexpr (WordScans) {
        for (const char* Word = Tag + 1;; Word += sizeof(std::uint64_t)) {
            const std::uint64_t Bytes = WordAt(Word);
            const std::uint64_t Controls = AtMost(Bytes, ControlZ);
            const std::uint64_t Spaces = Equal(Bytes, ' ');
            if (TagEnd == nullptr && Spaces != 0 &&
                (Controls == 0 || std::countr_zero(Spaces) < std::countr_zero(Controls))) {
                TagEnd = Word + std::countr_zero(Spaces) / 8;
            }
            if (Controls != 0) {
                LineEnd = Word + std::countr_zero(Controls) / 8;
                break;
            }
        }
    } else {
        LineEnd = FindAtMost(Tag + 1, ControlZ);
        TagEnd = static_cast<const char*>(std::memchr(Tag + 1, ' ', LineEnd - Tag - 1));
    }
    const char* Value = LineEnd;
    if (TagEnd == nullptr) {
        TagEnd = LineEnd;
    } else {
        Value = TagEnd + 1;
    }
    const char* Next;
    if (*LineEnd == LineFeed) {
        Next = LineEnd + 1;
    } else if (*LineEnd == CarriageReturn && LineEnd[1] == LineFeed) {
        Next = LineEnd + 2;
    } else {
        return false;
    }
    Parts.Level = Start[0] - '0';
    Parts.Tag = {Tag, static_cast<std::size_t>(TagEnd - Tag)};
    Parts.Value = {Value, static_cast<std::size_t>(LineEnd - Value)};
    Cursor = const_cast<char*>(Next);
    return true;
}

// Cuts the line at Cursor, the slow way, and moves Cursor past its line end: its
// text runs from where Cursor was to TextEnd. False at the end of the file.
inline bool CutText(char*& Cursor, char* const End, bool& Ended, char*& TextEnd) {
    if (Ended || Cursor >= End) {
        Ended = true;
        return false;
    }
    char* const Start = Cursor;
    if (*Start == ControlZ) {
        Ended = true;
        return false;
    }
    char* const Break = FindBreak(Start);
    if (*Break == LineFeed || (*Break == CarriageReturn && Break[1] == LineFeed)) [[likely]] {
        Cursor = Break + (*Break == LineFeed ? 1 : 2);
        TextEnd = Break;
        return true;
    }
    // A carriage return inside the line, or a Ctrl-Z: the line's text is what
    // comes before the Ctrl-Z, without its carriage returns, moved together.
    char* const LineEnd = static_cast<char*>(std::memchr(Break, LineFeed, End + 1 - Break));
    char* Write = Break;
    for (const char* Read = Break; Read < LineEnd; ++Read) {
        if (*Read == ControlZ) {
            Ended = std::memchr(Read + 1, ControlZ, LineEnd - Read - 1) != nullptr;
            break;
        }
        if (*Read != CarriageReturn) {
            *Write++ = *Read;
        }
    }
    // Whatever is read after the line's text stops at a line end.
    *Write = LineFeed;
    Cursor = LineEnd + 1;
    TextEnd = Write;
    return true;
}

// Cuts the line at Cursor, moves Cursor past its line end and parses it. For a line
// that does not parse, Unparsed is its text.
inline bool CutAndParse(char*& Cursor, char* const End, bool& Ended, TLineParts& Parts,
                        std::optional<std::string_view>& Unparsed) {
    if (Ended || Cursor >= End) {
        Ended = true;
        return false;
    }
    if (ParseUsual(Cursor, Parts)) [[likely]] {
        return true;
    }
    char* const Start = Cursor;
    char* TextEnd = nullptr;
    if (!CutText(Cursor, End, Ended, TextEnd)) {
        return false;
    }
    if (ParseText(Start, TextEnd, Parts)) {
        return true;
    }
    Unparsed = std::string_view(Start, static_cast<std::size_t>(TextEnd - Start));
    return false;
}

// The length in bytes of the valid UTF-8 character at the start of Text, or 0: no
// overlong form, no surrogate, nothing above U+10FFFF.
std::size_t Utf8CharacterLength(std::string_view Text) {
    const auto Byte = [&](std::size_t At) { return static_cast<unsigned char>(Text[At]); };
    const unsigned char Lead = Byte(0);
    if (Lead < 0x80) {
        return 1;
    }
    std::size_t Length = 0;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Low = Lead == 0xE0 ? 0xA0 : 0x80;
        High = Lead == 0xED ? 0x9F : 0xBF;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Low = Lead == 0xF0 ? 0x90 : 0x80;
        High = Lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (Text.size() < Length || Byte(1) < Low || Byte(1) > High) {
        return 0;
    }
    for (std::size_t At = 2; At < Length; ++At) {
        if (Byte(At) < 0x80 || Byte(At) > 0xBF) {
            return 0;
        }
    }
    return Length;
}

// The first Count characters of Text: UTF-8 characters when the whole text is
// valid UTF-8, else bytes.
std::string_view FirstCharacters(std::string_view Text, std::size_t Count) {
    std::size_t Characters = 0;
    std::size_t Cut = Text.size();
    for (std::size_t At = 0; At < Text.size();) {
        const std::size_t Length = Utf8CharacterLength(Text.substr(At));
        if (Length == 0) {
            return Text.substr(0, Count);
        }
        if (Characters++ == Count) {
            Cut = At;
        }
        At += Length;
    }
    return Text.substr(0, Cut);
}

bool HasText(std::string_view Text) {
    return Text.find_first_not_of(' ') != std::string_view::npos;
}

} // namespace

TReadGed::TLineCutter::TLineCutter(const TGedText& Text) : Cursor(Text.Begin()), End(Text.End()) {
    Mark = Text.Size >= Utf8ByteOrderMark.size() &&
           std::string_view(Text.Begin(), Utf8ByteOrderMark.size()) == Utf8ByteOrderMark;
    if (Mark) {
        Cursor += Utf8ByteOrderMark.size();
    }
}

bool TReadGed::TLineCutter::Next(TLineParts& Parts) {
    return CutAndParse(Cursor, End, Ended, Parts, Unparsed);
}

std::size_t TReadGed::TLineCutter::NextLines(TLineParts* Parts, std::size_t Room) {
    std::size_t Parsed = 0;
    while (Parsed < Room) {
        if (!CutAndParse(Cursor, End, Ended, Parts[Parsed], Unparsed)) {
            After = Ended ? End : Cursor;
            // A line that does not parse ends the file too.
            Ended = true;
            break;
        }
        ++Parsed;
    }
    return Parsed;
}

std::optional<std::string_view> TReadGed::TLineCutter::TextLeft() {
    if (!Unparsed || HasText(*Unparsed)) {
        return Unparsed;
    }
    bool RestEnded = false;
    char* TextEnd = nullptr;
    for (char* Start = After; CutText(After, End, RestEnded, TextEnd); Start = After) {
        if (HasText(std::string_view(Start, static_cast<std::size_t>(TextEnd - Start)))) {
            return Unparsed;
        }
    }
    return std::nullopt;
}

TCutShort TCutShort::Of(int LineNumber, std::string_view Text) {
    return {LineNumber, std::string(FirstCharacters(Text, BeginningLength))};
}

bool TReadGed::ReadLine() {
    if (!TextRead) {
        Text = ReadRest();
        Cutter = TLineCutter(Text);
        TextRead = true;
    }
    TLineParts Parts;
    if (!Cutter.Next(Parts)) {
        return false;
    }
    Level = Parts.Level;
    XRef.assign(Parts.XRef);
    Tag.assign(Parts.Tag);
    Value.assign(Parts.Value);
    return true;
}

TGedText ReadDefinitionBytes(const std::string& FilePath) {
    return TReadGed(FilePath).ReadRest();
}

} // namespace Orvinder
