// Standard output and error on Windows: UTF-16 to a console, UTF-8 to a pipe or a file.
#include "WindowsOutput.h"

#include "DisplayText.h"

#include <algorithm>
#include <windows.h>

namespace Orvinder {

namespace {

// Bytes held for a pipe or a file before they are written.
constexpr std::size_t Piece = std::size_t(1) << 16;
// Characters handed to one WriteConsoleW, well below what any console takes.
constexpr std::size_t ConsolePiece = 8192;

bool IsConsole(HANDLE Handle) {
    DWORD Mode = 0;
    return ::GetConsoleMode(Handle, &Mode) != 0;
}

} // namespace

TWindowsOutput::TWindowsOutput(void* Handle) : Handle(Handle), Console(IsConsole(Handle)) {}

TWindowsOutput::~TWindowsOutput() {
    SendOn(true);
}

TWindowsOutput::int_type TWindowsOutput::overflow(int_type Character) {
    if (traits_type::eq_int_type(Character, traits_type::eof())) {
        return sync() == 0 ? traits_type::not_eof(Character) : traits_type::eof();
    }
    const char Byte = traits_type::to_char_type(Character);
    return xsputn(&Byte, 1) == 1 ? Character : traits_type::eof();
}

std::streamsize TWindowsOutput::xsputn(const char* Text, std::streamsize Count) {
    if (Failed) {
        return 0;
    }
    Pending.append(Text, static_cast<std::size_t>(Count));
    if ((Console || Pending.size() >= Piece) && !SendOn(false)) {
        return 0;
    }
    return Count;
}

int TWindowsOutput::sync() {
    return SendOn(true) ? 0 : -1;
}

bool TWindowsOutput::SendOn(bool PartLine) {
    if (Failed) {
        return false;
    }
    std::string Bytes;
    std::wstring Wide;
    const auto Add = [&](std::string_view Text, bool LineEnd) {
        if (Console) {
            Wide += WideDisplayText(Text);
            Wide += LineEnd ? L"\r\n" : L"";
        } else {
            Bytes += DisplayText(Text);
            Bytes += LineEnd ? "\r\n" : "";
        }
    };
    const std::string_view Held = Pending;
    std::size_t Start = 0;
    for (std::size_t End; (End = Held.find('\n', Start)) != std::string_view::npos;
         Start = End + 1) {
        Add(Held.substr(Start, End - Start), true);
    }
    if (PartLine && Start < Held.size()) {
        Add(Held.substr(Start), false);
        Start = Held.size();
    }
    Pending.erase(0, Start);
    if (Console ? WriteWide(Wide) : WriteBytes(Bytes)) {
        return true;
    }
    Failed = true;
    Pending.clear();
    return false;
}

bool TWindowsOutput::WriteBytes(std::string_view Bytes) {
    while (!Bytes.empty()) {
        const DWORD Size = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), Piece));
        DWORD Written = 0;
        if (!::WriteFile(Handle, Bytes.data(), Size, &Written, nullptr) || Written == 0) {
            return false;
        }
        Bytes.remove_prefix(Written);
    }
    return true;
}

bool TWindowsOutput::WriteWide(std::wstring_view Wide) {
    while (!Wide.empty()) {
        std::size_t Size = std::min(Wide.size(), ConsolePiece);
        // A character beyond U+FFFF is two units, which go to the console together.
        if (Size < Wide.size() && Wide[Size - 1] >= 0xD800 && Wide[Size - 1] <= 0xDBFF) {
            --Size;
        }
        DWORD Written = 0;
        if (!::WriteConsoleW(Handle, Wide.data(), static_cast<DWORD>(Size), &Written, nullptr) ||
            Written == 0) {
            return false;
        }
        Wide.remove_prefix(Written);
    }
    return true;
}

} // namespace Orvinder
