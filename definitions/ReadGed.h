// TReadGed: reads a definition file and splits each line into its parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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

// The parts of one parsed line, as views into the text it was parsed from.
struct TLineParts {
    int Level = 0;
    std::string_view XRef;
    std::string_view Tag;
    std::string_view Value;
};

// Reads a definition file ("control.ged") and splits each line into level,
// cross-reference, tag and value. It knows the line grammar and how a file is cut
// into lines; it never interprets tags and never writes files. Two ways to use it:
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

    // The longest value kept; the rest of a longer one is cut off.
    static constexpr std::size_t MaxValueLength = 255;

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
    // or twice in one line, ends the file.
    class TLineCutter {
    public:
        TLineCutter() = default;
        explicit TLineCutter(const TGedText& Text) : Cursor(Text.Begin()), End(Text.End()) {}

        // Cuts the next line and parses it. False at the end of the text and for a
        // line that does not parse; each call consumes one line.
        bool Next(TLineParts& Parts);

        // Cuts and parses up to Room lines into Parts, stopping for good at the end of
        // the text or at the first line that does not parse; the number parsed.
        std::size_t NextLines(TLineParts* Parts, std::size_t Room);

    private:
        char* Cursor = nullptr;
        char* End = nullptr;
        bool Ended = false;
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
