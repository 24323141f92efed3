// TWindowsOutput: standard output or standard error of orvinder-cli on Windows.
// It decides how the text reaches the handle and converts it on the way; what is
// written is the commands' business. Windows only.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace Orvinder {

// A stream buffer over a standard handle. A console takes UTF-16 through
// WriteConsoleW, so that every character shows whatever the console's code page;
// a pipe or a file gets UTF-8. Either way each text goes through DisplayText, and
// each line end becomes CR LF, as the C runtime's text mode wrote it. The texts
// are the lines, and the part of a line that a flush sends on (a question waiting
// for its answer). Lines reach a console as they are written, and a pipe or a
// file in pieces of some 64 KiB and at each flush. A write that fails fails the
// stream, and every write after it.
class TWindowsOutput final : public std::streambuf {
public:
    // Handle is a HANDLE such as GetStdHandle gives; it is not closed here.
    explicit TWindowsOutput(void* Handle);
    // Sends on what is left, as a flush would; a failure can no longer be told.
    ~TWindowsOutput() override;
    TWindowsOutput(const TWindowsOutput&) = delete;
    TWindowsOutput& operator=(const TWindowsOutput&) = delete;

    // Whether the handle is a console, which takes UTF-16.
    bool WritesToConsole() const { return Console; }

protected:
    int_type overflow(int_type Character) override;
    std::streamsize xsputn(const char* Text, std::streamsize Count) override;
    int sync() override;

private:
    // Converts and writes every whole line held, and with PartLine the rest too.
    bool SendOn(bool PartLine);
    bool WriteBytes(std::string_view Bytes);
    bool WriteWide(std::wstring_view Wide);

    void* Handle;
    bool Console;
    bool Failed = false;
    std::string Pending;
};

} // namespace Orvinder
