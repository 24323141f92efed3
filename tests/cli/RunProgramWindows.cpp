// Child processes for end-to-end tests on Windows: CreateProcessW with files, or a console.
#include "RunProgram.h"
#include "platform/Platform.h"
#include "platform/WindowsText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace Orvinder::Testing {

namespace {

constexpr DWORD ChildTimeout = 60'000; // milliseconds

[[noreturn]] void Fail(const std::string& What) {
    throw std::runtime_error(What + ": " + SystemMessage(::GetLastError()));
}

std::wstring Wide(const std::string& Text) {
    const std::optional<std::wstring> Converted = WideFromUtf8(Text);
    if (!Converted) {
        throw std::runtime_error("not UTF-8: " + Text);
    }
    return *Converted;
}

// A handle closed with its owner, or before when Close is called.
class THandle {
public:
    explicit THandle(HANDLE Handle = INVALID_HANDLE_VALUE) : Handle(Handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return Handle; }
    void Reset(HANDLE Other) {
        Close();
        Handle = Other;
    }
    void Close() {
        if (Handle != INVALID_HANDLE_VALUE && Handle != nullptr) {
            ::CloseHandle(Handle);
        }
        Handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE Handle;
};

// A file handle that the child inherits.
HANDLE OpenInherited(const std::string& Path, DWORD Access, DWORD Creation) {
    SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
    const HANDLE Handle =
        ::CreateFileW(Wide(Path).c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit,
                      Creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        Fail("open " + Path);
    }
    return Handle;
}

// One argument as the C runtime splits a command line: in quotes, with the
// backslashes before a quote doubled and the quote escaped.
void AppendQuoted(std::wstring& CommandLine, const std::wstring& Argument) {
    CommandLine += L'"';
    std::size_t Backslashes = 0;
    for (const wchar_t Character : Argument) {
        if (Character == L'\\') {
            ++Backslashes;
            continue;
        }
        CommandLine.append(Character == L'"' ? Backslashes * 2 + 1 : Backslashes, L'\\');
        Backslashes = 0;
        CommandLine += Character;
    }
    CommandLine.append(Backslashes * 2, L'\\');
    CommandLine += L'"';
}

// The console of this process, made the first time it is asked for, with its
// input handle open for children to inherit; nothing where no console can be
// made. The process's own standard handles stay as they were.
HANDLE ConsoleInput() {
    static const HANDLE Input = [] {
        const HANDLE Handles[] = {::GetStdHandle(STD_INPUT_HANDLE),
                                  ::GetStdHandle(STD_OUTPUT_HANDLE),
                                  ::GetStdHandle(STD_ERROR_HANDLE)};
        ::FreeConsole();
        const bool Made = ::AllocConsole() != 0;
        ::SetStdHandle(STD_INPUT_HANDLE, Handles[0]);
        ::SetStdHandle(STD_OUTPUT_HANDLE, Handles[1]);
        ::SetStdHandle(STD_ERROR_HANDLE, Handles[2]);
        if (!Made) {
            return INVALID_HANDLE_VALUE;
        }
        if (const HWND Window = ::GetConsoleWindow()) {
            ::ShowWindow(Window, SW_HIDE);
        }
        SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
        const HANDLE Handle =
            ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &Inherit, OPEN_EXISTING, 0, nullptr);
        DWORD Mode = 0;
        if (Handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(Handle, &Mode)) {
            return INVALID_HANDLE_VALUE;
        }
        return Handle;
    }();
    return Input;
}

// Puts Text into the console's input as if typed, each line end as Enter, and
// then the end of input (Ctrl-Z and Enter).
void Type(HANDLE Console, const std::string& Text) {
    std::wstring Keys;
    for (const wchar_t Character : Wide(Text)) {
        Keys += Character == L'\n' ? L'\r' : Character;
    }
    Keys += L"\x1A\r";
    std::vector<INPUT_RECORD> Events;
    for (const wchar_t Character : Keys) {
        for (const BOOL Down : {TRUE, FALSE}) {
            INPUT_RECORD Event{};
            Event.EventType = KEY_EVENT;
            Event.Event.KeyEvent.bKeyDown = Down;
            Event.Event.KeyEvent.wRepeatCount = 1;
            Event.Event.KeyEvent.wVirtualKeyCode = Character == L'\r' ? VK_RETURN : 0;
            Event.Event.KeyEvent.uChar.UnicodeChar = Character;
            Events.push_back(Event);
        }
    }
    DWORD Written = 0;
    if (!::FlushConsoleInputBuffer(Console) ||
        !::WriteConsoleInputW(Console, Events.data(), static_cast<DWORD>(Events.size()),
                              &Written) ||
        Written != Events.size()) {
        Fail("type into the console");
    }
}

// The C runtime's text mode writes each line end as CR LF; the tests compare
// with "\n".
std::string WithoutCarriageReturns(const std::string& Text) {
    std::string Lines;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        if (Text[Index] != '\r' || Index + 1 == Text.size() || Text[Index + 1] != '\n') {
            Lines += Text[Index];
        }
    }
    return Lines;
}

} // namespace

// A child started with its standard streams on files (or its input on this
// process's console), and what it left there once it has ended.
class TStartedProgram::TChild {
public:
    TChild(const std::string& Program, const std::vector<std::string>& Arguments,
           const std::string& Input, TInputKind Kind)
        : Program(Program), InputFile(Captures.WriteFile("in", Input)),
          OutFile(PathString(Captures.Path() / "out")),
          ErrFile(PathString(Captures.Path() / "err")) {
        HANDLE ChildInput = INVALID_HANDLE_VALUE;
        if (Kind == TInputKind::Terminal) {
            ChildInput = ConsoleInput();
            if (ChildInput == INVALID_HANDLE_VALUE) {
                throw std::runtime_error("no console for typed input");
            }
            Type(ChildInput, Input);
        } else {
            InputFileHandle.Reset(OpenInherited(InputFile, GENERIC_READ, OPEN_EXISTING));
            ChildInput = InputFileHandle.Get();
        }
        Out.Reset(OpenInherited(OutFile, GENERIC_WRITE, CREATE_ALWAYS));
        Err.Reset(OpenInherited(ErrFile, GENERIC_WRITE, CREATE_ALWAYS));

        const std::wstring WideProgram = Wide(Program);
        std::wstring CommandLine;
        AppendQuoted(CommandLine, WideProgram);
        for (const std::string& Argument : Arguments) {
            CommandLine += L' ';
            AppendQuoted(CommandLine, Wide(Argument));
        }

        STARTUPINFOW Startup{};
        Startup.cb = sizeof Startup;
        Startup.dwFlags = STARTF_USESTDHANDLES;
        Startup.hStdInput = ChildInput;
        Startup.hStdOutput = Out.Get();
        Startup.hStdError = Err.Get();
        PROCESS_INFORMATION Child{};
        if (!::CreateProcessW(WideProgram.c_str(), CommandLine.data(), nullptr, nullptr, TRUE, 0,
                              nullptr, nullptr, &Startup, &Child)) {
            Fail("start " + Program);
        }
        Process.Reset(Child.hProcess);
        Thread.Reset(Child.hThread);
    }

    // A child not waited for, the test having ended early, ends with it.
    ~TChild() {
        if (!Finished) {
            ::TerminateProcess(Process.Get(), 255);
            ::WaitForSingleObject(Process.Get(), INFINITE);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    TProgramResult Finish() {
        Finished = true;
        if (::WaitForSingleObject(Process.Get(), ChildTimeout) != WAIT_OBJECT_0) {
            ::TerminateProcess(Process.Get(), 255);
            ::WaitForSingleObject(Process.Get(), INFINITE);
            ADD_FAILURE() << "the program did not end within a minute";
        }
        DWORD Status = 0;
        ::GetExitCodeProcess(Process.Get(), &Status);
        Out.Close();
        Err.Close();

        TProgramResult Result;
        Result.Status = static_cast<int>(Status);
        Result.Out = WithoutCarriageReturns(ReadWholeFile(FileSystemPath(OutFile)));
        Result.Err = WithoutCarriageReturns(ReadWholeFile(FileSystemPath(ErrFile)));
        // An exception that ended the program leaves its code as the exit status,
        // such as 0xC0000005 for an access violation.
        if (Status >= 0xC0000000u) {
            ADD_FAILURE() << Program << " ended by exception 0x" << std::hex << Status << "\n"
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
    THandle InputFileHandle;
    THandle Out;
    THandle Err;
    THandle Process;
    THandle Thread;
    bool Finished = false;
};

bool TerminalInputAvailable() {
    return ConsoleInput() != INVALID_HANDLE_VALUE;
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
