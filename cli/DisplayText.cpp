// Output text read as UTF-8, in the ANSI code page or as Latin-1 on Windows; kept elsewhere.
#include "DisplayText.h"

#ifdef _WIN32
#include "platform/WindowsText.h"

#include <optional>
#include <utility>
#endif

namespace Orvinder {

#ifdef _WIN32

std::wstring WideDisplayText(std::string_view Bytes) {
    if (std::optional<std::wstring> Wide = WideFromUtf8(Bytes)) {
        return *std::move(Wide);
    }
    if (std::optional<std::wstring> Wide = WideFromAnsi(Bytes)) {
        return *std::move(Wide);
    }
    std::wstring Latin1;
    Latin1.reserve(Bytes.size());
    for (const char Byte : Bytes) {
        Latin1 += static_cast<wchar_t>(static_cast<unsigned char>(Byte));
    }
    return Latin1;
}

std::string DisplayText(std::string_view Bytes) {
    if (WideFromUtf8(Bytes)) {
        return std::string(Bytes);
    }
    return Utf8FromWide(WideDisplayText(Bytes));
}

#else

std::string DisplayText(std::string_view Bytes) {
    return std::string(Bytes);
}

#endif

} // namespace Orvinder
