// Child processes for end-to-end tests on POSIX systems: posix_spawn with files or a
// pseudo-terminal.
#include "RunProgram.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on below so that the child gets the
// environment of the tests.
extern char** environ;

namespace Orvinder::Testing {

namespace {

// Uses errno as the failed call left it, so it must be called before anything else can change
// that.
[[noreturn]] void Fail(const std::string& What) {
    throw std::runtime_error(What + ": " + std::strerror(errno));
}

// A file descriptor closed with its owner.
class TDescriptor {
public:
    // A negative number stands for no descriptor, and the destructor then closes nothing.
    explicit TDescriptor(int Descriptor = -1) : Descriptor(Descriptor) {}
    ~TDescriptor() {
        if (Descriptor >= 0) {
            close(Descriptor);
        }
    }
    // A copy would close the same number twice, perhaps after it had been given to another file.
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Descriptor; }

private:
    int Descriptor;
};

// A pseudo-terminal whose input already holds Text and an end of input, with echo
// off so that nothing piles up on the other side while the child runs.
struct TTerminal {
    // Must stay declared before Slave: members are initialised in this order, and opening the
    // slave needs the master.
    TDescriptor Master;
    TDescriptor Slave;

    explicit TTerminal(const std::string& Text)
        : Master(posix_openpt(O_RDWR | O_NOCTTY)), Slave(OpenSlave(Master.Get())) {
        termios Settings{};
        if (tcgetattr(Slave.Get(), &Settings) != 0) {
            Fail("tcgetattr");
        }
        Settings.c_lflag &= static_cast<tcflag_t>(~ECHO);
        if (tcsetattr(Slave.Get(), TCSANOW, &Settings) != 0) {
            Fail("tcsetattr");
        }
        // The terminal takes this character as an end of input only at the start of a line, so
        // Text should be empty or end in a line break.
        const std::string Typed = Text + static_cast<char>(Settings.c_cc[VEOF]);
        if (write(Master.Get(), Typed.data(), Typed.size()) != static_cast<ssize_t>(Typed.size())) {
            Fail("write to the terminal");
        }
    }

    // Static because it runs while the object is still being built. It also checks the result of
    // posix_openpt; the order of the tests matters, as a bad descriptor must not reach grantpt.
    static int OpenSlave(int Master) {
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) {
            Fail("posix_openpt");
        }
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        const int Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
        if (Slave < 0) {
            Fail("open the terminal");
        }
        return Slave;
    }
};

int WaitWithTimeout(pid_t Child) {
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int Status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child runs, so the loop can watch the
        // deadline; an interrupted call is simply tried again.
        const pid_t Done = waitpid(Child, &Status, WNOHANG);
        if (Done == Child) {
            return Status;
        }
        if (Done < 0 && errno != EINTR) {
            Fail("waitpid");
        }
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            // Waits without a limit, because the killed child still has to be collected. Status
            // then tells of the signal, so RunProgram adds a failure of its own.
            waitpid(Child, &Status, 0);
            ADD_FAILURE() << "the program did not end within a minute";
            return Status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

// A child started with its standard streams on files (or its input on a terminal),
// and what it left there once it has ended.
class TStartedProgram::TChild {
public:
    TChild(const std::string& Program, const std::vector<std::string>& Arguments,
           const std::string& Input, TInputKind Kind)
        : Program(Program), InputFile(Captures.WriteFile("in", Input)),
          OutFile((Captures.Path() / "out").string()), ErrFile((Captures.Path() / "err").string()) {
        if (Kind == TInputKind::Terminal) {
            Terminal = std::make_unique<TTerminal>(Input);
        }
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        if (Terminal) {
            posix_spawn_file_actions_adddup2(&Actions, Terminal->Slave.Get(), STDIN_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, InputFile.c_str(), O_RDONLY,
                                             0);
        }
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, OutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, ErrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);

        std::vector<char*> Argv;
        Argv.push_back(const_cast<char*>(Program.c_str()));
        for (const std::string& Argument : Arguments) {
            Argv.push_back(const_cast<char*>(Argument.c_str()));
        }
        Argv.push_back(nullptr);

        const int Spawned =
            posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
        posix_spawn_file_actions_destroy(&Actions);
        if (Spawned != 0) {
            errno = Spawned;
            Fail("posix_spawn " + Program);
        }
    }

    // A child not waited for, the test having ended early, ends with it.
    ~TChild() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    TProgramResult Finish() {
        const int Status = WaitWithTimeout(Pid);
        Pid = 0;
        TProgramResult Result;
        Result.Out = ReadWholeFile(OutFile);
        Result.Err = ReadWholeFile(ErrFile);
        if (WIFEXITED(Status)) {
            Result.Status = WEXITSTATUS(Status);
        } else {
            ADD_FAILURE() << Program << " ended by signal " << WTERMSIG(Status) << "\n"
                          << Result.Err;
        }
        return Result;
    }

private:
    std::string Program;
    TTempFolder Captures;
    std::string InputFile;
    std::string OutFile;
    std::string ErrFile;
    std::unique_ptr<TTerminal> Terminal;
    pid_t Pid = 0;
};

bool TerminalInputAvailable() {
    return true;
}

TStartedProgram::TStartedProgram(const std::string& Program,
                                 const std::vector<std::string>& Arguments,
                                 const std::string& Input, TInputKind Kind)
    : Child(std::make_unique<TChild>(Program, Arguments, Input, Kind)) {}

TStartedProgram::~TStartedProgram() = default;

TProgramResult TStartedProgram::Finish() {
    return Child->Finish();
}

} // namespace Orvinder::Testing
