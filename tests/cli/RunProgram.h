// Running a program as a child process and capturing what it printed and its exit status.
#pragma once

#include <string>
#include <vector>

namespace Orvinder::Testing {

struct TProgramResult {
    std::string Out;
    std::string Err;
    int Status = -1;
};

// Where the child's standard input comes from.
enum class TInputKind {
    File,     // a plain file holding the input: not a terminal
    Terminal, // a pseudo-terminal that has the input typed in, then end of input
};

// Whether RunProgram can give a child a terminal to type into: everywhere but on
// a Windows without a console window to make (Wine without a display).
bool TerminalInputAvailable();

// Runs Program with Arguments, standard input given by Input, and waits for it
// (killing it after a minute). Status is the exit status; a child ended by a
// signal fails the calling test.
TProgramResult RunProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                          const std::string& Input = "", TInputKind Kind = TInputKind::File);

} // namespace Orvinder::Testing
