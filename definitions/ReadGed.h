// TReadGed: reads a definition file and splits each line into its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvinder {

// The bytes of a file, read whole. Past Size the buffer holds a line feed and a few
// zero bytes, so that a scan for a line end always stops inside it.
struct TGedText {
    std::unique_ptr<char[]> Bytes;
    std::size_t Size = 0;

    char* Begin() const { return Bytes.get(); }
    char* End() const { return Bytes.get() + Size; }
};

// The UTF-8 byte-order mark, as many programs begin a text file with it.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Where reading a file stopped short of its end: at a line that does not parse,
// when that line or a line after it holds more than spaces. The lines read are
// then not all the file holds, and writing them back would lose the rest.
struct TCutShort {
    // The most characters of the line that Beginning keeps.
    static constexpr std::size_t BeginningLength = 60;

    // The place of the line that does not parse, the first line of the file being 1.
    int LineNumber = 0;
    // That line's first characters as the reader takes its text (without carriage
    // returns, up to a Ctrl-Z): UTF-8 characters when the text is valid UTF-8,
    // else bytes, as the file's code page is unknown.
    std::string Beginning;

    // The report of the line at LineNumber whose text is Text.
    static TCutShort Of(int LineNumber, std::string_view Text);

    bool operator==(const TCutShort&) const = default;
};

// The parts of one parsed line, as views into the text it was parsed from.
struct TLineParts {
    int Level = 0;
    std::string_view XRef;
    std::string_view Tag;
    std::string_view Value;
};

// Reads a definition file ("control.ged") and splits each line into level,
// cross-reference, tag and value. It knows the line grammar and how a file is cut
// into lines; it never interprets tags and never writes files. A UTF-8 byte-order
// mark at the very start of the file is no part of the first line: it is set aside
// before that line is cut (TLineCutter::ByteOrderMark). Two ways to use it:
// ReadLine, one line at a time into parts held by this object; or ReadRest and
// TLineCutter, which parse the whole file in place for a line list to keep.
class TReadGed {
public:
    // Opens the file; throws TInputOutputError when it cannot be opened.
    explicit TReadGed(const std::string& FilePath);

    // The largest definition file read: 1 GiB. A bigger one is refused before its
    // bytes are read, rather than read until memory runs out; real files are some
    // megabytes at most.
    static constexpr std::uintmax_t LargestFileSize = std::uintmax_t(1) << 30;

    // The bytes of a definition file already in memory, read exactly as the file
    // would be; they must outlive the reader.
    struct TText {
        std::string_view Bytes;
    };
    explicit TReadGed(TText Content);
    ~TReadGed();

    TReadGed(const TReadGed&) = delete;
    TReadGed& operator=(const TReadGed&) = delete;

    // Reads and parses the next line. False at the end of the file and for a line
    // that does not parse; the caller stops at the first false. Throws
    // TInputOutputError on a read error.
    bool ReadLine();

    int GetLevel() const { return Level; }
    const std::string& GetXRef() const { return XRef; }
    const std::string& GetTag() const { return Tag; }
    const std::string& GetValue() const { return Value; }

    // Reads everything ReadLine has not yet read into one buffer, in order, in
    // large blocks. Throws TInputOutputError on a read error and for a file larger
    // than LargestFileSize, whether it was so when reading began or grew past it
    // while being read ("Cannot read file <path>: it is <N> bytes, larger than the
    // 1 GiB a definition file may have").
    TGedText ReadRest();

    // Cuts a text read by ReadRest into lines and parses them, in place: the parts
    // are views into the text, whose bytes it may rewrite (a carriage return inside
    // a line is taken out of it). A carriage return before a line feed belongs to
    // the line end; a Ctrl-Z ends the text of its line, and at the start of a line,
    // or twice in one line, ends the file. A byte-order mark that begins the text
    // is passed over.
    class TLineCutter {
    public:
        TLineCutter() = default;
        explicit TLineCutter(const TGedText& Text);

        // Whether the text began with a UTF-8 byte-order mark (EF BB BF).
        bool ByteOrderMark() const { return Mark; }

        // Cuts the next line and parses it. False at the end of the text and for a
        // line that does not parse; each call consumes one line.
        bool Next(TLineParts& Parts);

        // Cuts and parses up to Room lines into Parts, stopping for good at the end of
        // the text or at the first line that does not parse; the number parsed.
        std::size_t NextLines(TLineParts* Parts, std::size_t Room);

        // Once NextLines has stopped: the text of the line that does not parse that
        // stopped it, when that text or the text of a line after it (up to the end
        // of the file, a Ctrl-Z ending it as for reading) holds a character other
        // than a space; none when it stopped at the end of the text, or only blank
        // lines follow. It cuts the lines after that line to tell, so it is asked once.
        std::optional<std::string_view> TextLeft();

    private:
        char* Cursor = nullptr;
        char* End = nullptr;
        bool Ended = false;
        bool Mark = false;
        // The text of the line that stopped NextLines, and where the lines after
        // it begin (End when that line ended the file).
        std::optional<std::string_view> Unparsed;
        char* After = nullptr;
    };

private:
    // Throws the error for a file of Size bytes, larger than LargestFileSize.
    [[noreturn]] void RefuseSize(std::uintmax_t Size) const;

    std::string Path;
    // Null when reading from memory: Memory holds the bytes not yet read then.
    std::FILE* File = nullptr;
    std::string_view Memory;
    TGedText Text;
    TLineCutter Cutter;
    bool TextRead = false;

    int Level = 0;
    std::string XRef;
    std::string Tag;
    std::string Value;
};

// The bytes of a definition file, read whole as TReadGed reads them, with its
// errors (TInputOutputError: "Cannot open file ...", "Cannot read file ...").
TGedText ReadDefinitionBytes(const std::string& FilePath);

} // namespace Orvinder
