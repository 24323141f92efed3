// Starting another program from a benchmark and waiting for it (POSIX systems only).
#pragma once

#include <string>
#include <vector>

namespace Orvinder::Benchmarks {

// What becomes of the standard output of a program started by RunProgram.
enum class TOutput {
    Discarded, // sent to /dev/null
    Captured,  // read through a pipe into TProgramRun::Output
};

struct TProgramRun {
    // From just before the program was started until it had ended.
    double Seconds = 0;
    // The status it exited with.
    int ExitStatus = 0;
    // Its standard output; empty unless captured.
    std::string Output;
};

// Starts Arguments[0] (looked up in PATH when it holds no slash) with these
// arguments, standard input from /dev/null and standard error shared with this
// process, and waits for it to end. Throws std::runtime_error when it cannot be
// started or waited for, is ended by a signal, or exits with a status above
// HighestStatus (diff and orvinder-cli compare exit with 1 when they find
// differences). It does not time out: a program that never ends keeps this one
// waiting. The program runs on the processors this process may run on.
TProgramRun RunProgram(const std::vector<std::string>& Arguments, TOutput Output,
                       int HighestStatus = 0);

// Pins this process, and so every program it starts from now on, to the last of
// the processors it may run on; that processor's number.
int PinToOneProcessor();

// The peak memory of the program in MiB, as /usr/bin/time measures it, with Scratch
// the file for its figure. (A child started from this process would count this
// process's own peak: a spawned child shares its memory until it starts the
// program.)
double PeakMemory(const std::vector<std::string>& Arguments, const std::string& Scratch);

} // namespace Orvinder::Benchmarks
