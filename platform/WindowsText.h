// Conversions between the program's strings and the UTF-16 of Windows calls, and
// the system's text for an error code. Windows only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Orvinder {

// UTF-8 to UTF-16; nothing when Text is not valid UTF-8.
std::optional<std::wstring> WideFromUtf8(std::string_view Text);
// A path of the program (UTF-8) as Windows calls take it. A long one (from 248
// characters on, where folders reach the classic limit) is made absolute and
// given the "\\?\" prefix, which lifts the limit. Nothing when Path is not valid UTF-8.
std::optional<std::wstring> SystemPath(std::string_view Path);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view Text);
// Bytes in the system's ANSI code page to UTF-16; nothing when they are not
// valid in it (a lead byte without its trail byte).
std::optional<std::wstring> WideFromAnsi(std::string_view Text);

// The system's description of a Windows error code (GetLastError()), in UTF-8,
// without the line end that FormatMessageW adds.
std::string SystemMessage(unsigned long Code);

} // namespace Orvinder
