// Starts a program with posix_spawn, collects what it writes and waits for its end.
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Orvinder::Benchmarks {

namespace {

std::string CommandLine(const std::vector<std::string>& Arguments) {
    std::string Line;
    for (const std::string& Argument : Arguments) {
        Line += (Line.empty() ? "" : " ") + Argument;
    }
    return Line;
}

// Everything the pipe brings until its last writer closes it; false on a read error.
bool ReadAll(int Descriptor, std::string& Text) {
    char Buffer[4096];
    for (;;) {
        const ssize_t Count = read(Descriptor, Buffer, sizeof Buffer);
        if (Count > 0) {
            Text.append(Buffer, static_cast<std::size_t>(Count));
        } else if (Count == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// Waits for the child to end and gives its status; false when it cannot be waited for.
bool WaitFor(pid_t Child, int& Status) {
    pid_t Waited = 0;
    do {
        Waited = waitpid(Child, &Status, 0);
    } while (Waited == -1 && errno == EINTR);
    return Waited == Child;
}

// How a child that did not succeed ended, as words after "failed".
std::string Failure(int Status) {
    if (WIFEXITED(Status)) {
        return " with exit status " + std::to_string(WEXITSTATUS(Status));
    }
    if (WIFSIGNALED(Status)) {
        return " by signal " + std::to_string(WTERMSIG(Status));
    }
    return "";
}

} // namespace

TProgramRun RunProgram(const std::vector<std::string>& Arguments, TOutput Output,
                       int HighestStatus) {
    if (Arguments.empty()) {
        throw std::invalid_argument("no program to run");
    }
    int Pipe[2] = {-1, -1};
    if (Output == TOutput::Captured && pipe(Pipe) != 0) {
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (Output == TOutput::Captured) {
        // The child keeps only the write end, as its standard output, so that the
        // pipe ends when the child does.
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
        posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
    } else {
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> Argv;
    for (const std::string& Argument : Arguments) {
        Argv.push_back(const_cast<char*>(Argument.c_str()));
    }
    Argv.push_back(nullptr);

    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Error = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Output == TOutput::Captured) {
        close(Pipe[1]);
    }
    if (Error != 0) {
        if (Output == TOutput::Captured) {
            close(Pipe[0]);
        }
        throw std::runtime_error("cannot start " + Arguments[0] + ": " + std::strerror(Error));
    }
    TProgramRun Run;
    bool Read = true;
    if (Output == TOutput::Captured) {
        Read = ReadAll(Pipe[0], Run.Output);
        close(Pipe[0]);
    }
    // Waited for even after a read error, so that no child is left behind.
    int Status = 0;
    if (!WaitFor(Child, Status)) {
        throw std::runtime_error("cannot wait for " + Arguments[0] + ": " + std::strerror(errno));
    }
    Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!Read) {
        throw std::runtime_error("cannot read the output of " + Arguments[0]);
    }
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) > HighestStatus) {
        throw std::runtime_error(CommandLine(Arguments) + " failed" + Failure(Status));
    }
    Run.ExitStatus = WEXITSTATUS(Status);
    return Run;
}

int PinToOneProcessor() {
    cpu_set_t Allowed;
    CPU_ZERO(&Allowed);
    if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0) {
        throw std::runtime_error("cannot tell which processors this process may run on");
    }
    int Chosen = -1;
    for (int Processor = 0; Processor < CPU_SETSIZE; ++Processor) {
        if (CPU_ISSET(Processor, &Allowed)) {
            Chosen = Processor;
        }
    }
    if (Chosen < 0) {
        throw std::runtime_error("this process may run on no processor it can name");
    }
    cpu_set_t One;
    CPU_ZERO(&One);
    CPU_SET(Chosen, &One);
    if (sched_setaffinity(0, sizeof One, &One) != 0) {
        throw std::runtime_error("cannot pin this process to one processor");
    }
    return Chosen;
}

double PeakMemory(const std::vector<std::string>& Arguments, const std::string& Scratch) {
    std::vector<std::string> Timed = {"/usr/bin/time", "-f", "%M", "-o", Scratch};
    Timed.insert(Timed.end(), Arguments.begin(), Arguments.end());
    RunProgram(Timed, TOutput::Discarded);
    std::ifstream Report(Scratch);
    long KiB = 0;
    if (!(Report >> KiB)) {
        throw std::runtime_error("no figure from /usr/bin/time");
    }
    return static_cast<double>(KiB) / 1024;
}

} // namespace Orvinder::Benchmarks
