// DisplayText: the text that orvinder-cli writes out, as its reader is to see it.
// It only converts; writing is left to the console streams.
#pragma once

#include <string>
#include <string_view>

namespace Orvinder {

// The program's output mixes paths with texts from definition files. Paths are
// UTF-8 on Windows; definition files hold bytes in the code page of the program
// that wrote them, on Windows the system's ANSI code page, as Quorvale writes them.
// No line of output holds both, so each text is read on its own: on Windows a
// text that is valid UTF-8 is kept (every path, and names that a UTF-8 program
// wrote, as the window shows them), any other is read in the ANSI code page, and
// bytes that are not valid there either (a lead byte without its trail byte) are
// read one for one as Latin-1, so that none is lost. The result is UTF-8. On
// other systems the bytes are kept as they are, as the system's own tools print
// file names and file contents.
std::string DisplayText(std::string_view Bytes);

#ifdef _WIN32
// The same text in UTF-16, as a console takes it.
std::wstring WideDisplayText(std::string_view Bytes);
#endif

} // namespace Orvinder
