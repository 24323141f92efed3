// Line cutting and the line grammar of definition files.
#include "ReadGed.h"

#include "GedErrors.h"
#include "platform/Platform.h"

#include <cerrno>

namespace Orvinder {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char ControlZ = 26;
constexpr std::size_t BlockSize = 1 << 18;

} // namespace

TReadGed::TReadGed(const std::string& FilePath) : Path(FilePath), Buffer(BlockSize) {
    File = OpenForReading(FilePath);
    if (File == nullptr) {
        throw TInputOutputError::FromErrno("Cannot open", Path, errno);
    }
}

TReadGed::~TReadGed() {
    if (File != nullptr) {
        std::fclose(File);
    }
}

bool TReadGed::FillBuffer() {
    if (BufferPosition < BufferEnd) {
        return true;
    }
    BufferPosition = 0;
    BufferEnd = std::fread(Buffer.data(), 1, Buffer.size(), File);
    if (BufferEnd == 0 && std::ferror(File)) {
        throw TInputOutputError::FromErrno("Cannot read", Path, errno);
    }
    return BufferEnd > 0;
}

// Cuts the next line into RawLine. A carriage return never belongs to a line's
// text; a Ctrl-Z ends the text, and at the start of a line or twice in one line
// it ends the file.
bool TReadGed::NextRawLine() {
    if (FileEnded) {
        return false;
    }
    RawLine.clear();
    if (!FillBuffer() || Buffer[BufferPosition] == ControlZ) {
        FileEnded = true;
        return false;
    }
    bool Skipping = false;
    while (FillBuffer()) {
        const char* Cursor = Buffer.data() + BufferPosition;
        const char* const End = Buffer.data() + BufferEnd;
        while (Cursor < End) {
            if (!Skipping) {
                const char* RunStart = Cursor;
                while (Cursor < End && *Cursor != LineFeed && *Cursor != CarriageReturn &&
                       *Cursor != ControlZ) {
                    ++Cursor;
                }
                RawLine.append(RunStart, Cursor);
                if (Cursor == End) {
                    break;
                }
            }
            const char Character = *Cursor++;
            if (Character == LineFeed) {
                BufferPosition = static_cast<std::size_t>(Cursor - Buffer.data());
                return true;
            }
            if (Character == ControlZ) {
                if (Skipping) {
                    FileEnded = true;
                }
                Skipping = true;
            }
        }
        BufferPosition = BufferEnd;
    }
    return true;
}

bool TReadGed::ParseRawLine() {
    const std::string& Line = RawLine;
    const std::size_t Length = Line.size();
    std::size_t Cursor = 0;
    // Never moves past the last character, so a line whose rest is spaces leaves
    // the cursor on its last space.
    auto SkipSpaces = [&] {
        while (Cursor + 1 < Length && Line[Cursor] == ' ') {
            ++Cursor;
        }
    };

    SkipSpaces();
    if (Cursor >= Length || Line[Cursor] < '0' || Line[Cursor] > '9') {
        return false;
    }
    Level = Line[Cursor] - '0';
    ++Cursor;

    SkipSpaces();
    XRef.clear();
    if (Cursor < Length && Line[Cursor] == '@') {
        const std::size_t Closing = Line.find('@', Cursor + 1);
        if (Closing == std::string::npos) {
            return false;
        }
        XRef.assign(Line, Cursor + 1, Closing - Cursor - 1);
        Cursor = Closing + 1;
    }

    SkipSpaces();
    Tag.clear();
    std::size_t TagEnd = Cursor < Length ? Line.find(' ', Cursor) : Length;
    if (TagEnd == std::string::npos) {
        TagEnd = Length;
    }
    if (TagEnd == Cursor) {
        return false;
    }
    Tag.assign(Line, Cursor, TagEnd - Cursor);
    Cursor = TagEnd;

    if (Cursor < Length && Line[Cursor] == ' ') {
        ++Cursor;
    }
    if (Cursor < Length) {
        Value.assign(Line, Cursor, MaxValueLength);
    } else {
        Value.clear();
    }
    return true;
}

bool TReadGed::ReadLine() {
    if (!NextRawLine()) {
        return false;
    }
    return ParseRawLine();
}

} // namespace Orvinder
