// orvinder-cli: copies definitions between databases from the command line.
#include "Commands.h"

#include <iostream>

#ifdef _WIN32
#include "WindowsOutput.h"
#include "platform/WindowsText.h"

#include <ostream>
#include <windows.h>

// Windows hands the arguments over as UTF-16; inside the program paths are
// UTF-8, so a folder name in any script reaches the files unchanged.
int wmain(int ArgumentCount, wchar_t** ArgumentValues) {
    std::vector<std::string> Arguments;
    for (int Index = 1; Index < ArgumentCount; ++Index) {
        Arguments.push_back(Orvinder::Utf8FromWide(ArgumentValues[Index]));
    }
    // Standard input is a console when the user can type the answers; a file,
    // a pipe or the NUL device is not (the C library counts NUL as a terminal).
    DWORD Mode = 0;
    const bool Terminal = ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &Mode) != 0;
    // The C runtime would hand the bytes to a console in its own code page, where
    // a path in UTF-8 and a name in the ANSI code page both show wrongly.
    Orvinder::TWindowsOutput OutBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
    Orvinder::TWindowsOutput ErrBuffer(::GetStdHandle(STD_ERROR_HANDLE));
    std::ostream Out(&OutBuffer);
    std::ostream Err(&ErrBuffer);
    // As std::cerr: each message is written at once.
    Err.setf(std::ios::unitbuf);
    const bool ErrorTerminal = ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &Mode) != 0;
    Orvinder::TConsole Console{std::cin, Out, Err, Terminal, ErrorTerminal};
    return Orvinder::RunCommandLine(Arguments, Console);
}
#else
#include <unistd.h>

int main(int ArgumentCount, char** ArgumentValues) {
    const std::vector<std::string> Arguments(ArgumentValues + 1, ArgumentValues + ArgumentCount);
    Orvinder::TConsole Console{std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1,
                               isatty(STDERR_FILENO) == 1};
    return Orvinder::RunCommandLine(Arguments, Console);
}
#endif
