// Running a program as a child process and capturing what it printed and its exit status.
#pragma once

#include <memory>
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

// Program started with Arguments and standard input given by Input, and not yet
// waited for, so that several can run at once.
class TStartedProgram {
public:
    TStartedProgram(const std::string& Program, const std::vector<std::string>& Arguments,
                    const std::string& Input = "", TInputKind Kind = TInputKind::File);
    ~TStartedProgram();
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    // Waits for the program (killing it after a minute). Status is the exit
    // status; a child ended by a signal fails the calling test. Once only.
    TProgramResult Finish();

private:
    class TChild;
    std::unique_ptr<TChild> Child;
};

// Runs Program with Arguments, standard input given by Input, and waits for it.
inline TProgramResult RunProgram(const std::string& Program,
                                 const std::vector<std::string>& Arguments,
                                 const std::string& Input = "",
                                 TInputKind Kind = TInputKind::File) {
    return TStartedProgram(Program, Arguments, Input, Kind).Finish();
}

} // namespace Orvinder::Testing
