// TReadGed: reads a definition file one line at a time and splits each line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Orvinder {

// Reads a definition file ("control.ged") line by line and splits each line into
// level, cross-reference, tag and value. It only reads: it never interprets tags
// and never writes. The parts of the current line live in this object and change
// only when ReadLine succeeds or fails on a line.
class TReadGed {
public:
    // Opens the file; throws TInputOutputError when it cannot be opened.
    explicit TReadGed(const std::string& FilePath);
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

private:
    bool NextRawLine();
    bool FillBuffer();
    bool ParseRawLine();

    std::string Path;
    std::FILE* File = nullptr;
    std::vector<char> Buffer;
    std::size_t BufferPosition = 0;
    std::size_t BufferEnd = 0;
    bool FileEnded = false;
    std::string RawLine;

    int Level = 0;
    std::string XRef;
    std::string Tag;
    std::string Value;
};

} // namespace Orvinder
