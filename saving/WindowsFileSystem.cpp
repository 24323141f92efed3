// The file operations of a save on Windows.
#include "WindowsFileSystem.h"

#include "TemporaryName.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"
#include "platform/WindowsText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace Orvinder {
namespace {

// The attributes that a new file takes over from the one it replaces. Archive is
// not among them: a file with new content is always marked for the next back-up.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Virus scanners, indexers and synchronising tools open files for a moment right
// after they change; a rename or delete that meets such a file is tried again
// for half a second before it counts as failed.
constexpr int BusyAttempts = 10;
constexpr DWORD BusyPause = 50; // milliseconds

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// As many links in a row as Windows itself follows before it gives up.
constexpr int LinkHops = 63;

// How often a save that waits for another's lock looks again.
constexpr DWORD LockPause = 10; // milliseconds

// The head of a symbolic link's reparse data, as FSCTL_GET_REPARSE_POINT gives it
// (the SymbolicLinkReparseBuffer of REPARSE_DATA_BUFFER, which the SDK keeps in a
// driver header), followed by the names.
struct TSymbolicLinkData {
    ULONG ReparseTag;
    USHORT ReparseDataLength;
    USHORT Reserved;
    USHORT SubstituteNameOffset;
    USHORT SubstituteNameLength;
    USHORT PrintNameOffset;
    USHORT PrintNameLength;
    ULONG Flags;
};

[[noreturn]] void Fail(const std::string& Action, const std::string& Path, DWORD Code) {
    throw TInputOutputError::WithReason(Action, Path, SystemMessage(Code));
}

[[noreturn]] void Fail(const std::string& Action, const std::string& Path) {
    Fail(Action, Path, ::GetLastError());
}

// Path as Windows calls take it. Shown is the name the failure is reported under.
std::wstring Wide(const std::string& Path, const std::string& Action, const std::string& Shown) {
    std::optional<std::wstring> Converted = SystemPath(Path);
    if (!Converted) {
        Fail(Action, Shown, ERROR_NO_UNICODE_TRANSLATION);
    }
    return std::move(*Converted);
}

std::wstring Wide(const std::string& Path, const std::string& Action) {
    return Wide(Path, Action, Path);
}

bool IsMissing(DWORD Code) {
    return Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND || Code == ERROR_DIRECTORY;
}

bool IsBusy(DWORD Code) {
    return Code == ERROR_SHARING_VIOLATION || Code == ERROR_LOCK_VIOLATION ||
           Code == ERROR_ACCESS_DENIED;
}

// Runs Attempt until it succeeds, fails for a reason other than a busy file, or
// has been tried BusyAttempts times; true when it succeeded. GetLastError() holds
// the last failure.
template <typename TAttempt>
bool WhileBusy(TAttempt Attempt) {
    for (int Count = 1;; ++Count) {
        if (Attempt()) {
            return true;
        }
        const DWORD Code = ::GetLastError();
        if (!IsBusy(Code) || Count == BusyAttempts) {
            ::SetLastError(Code);
            return false;
        }
        ::Sleep(BusyPause);
    }
}

// A handle closed with its owner.
class THandle {
public:
    explicit THandle(HANDLE Handle) : Handle(Handle) {}
    ~THandle() {
        if (IsOpen()) {
            ::CloseHandle(Handle);
        }
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    bool IsOpen() const { return Handle != INVALID_HANDLE_VALUE && Handle != nullptr; }
    HANDLE Get() const { return Handle; }

private:
    HANDLE Handle;
};

bool SetAttributes(HANDLE File, DWORD Attributes) {
    FILE_BASIC_INFO Information{}; // times of zero stay as they are
    Information.FileAttributes = Attributes == 0 ? FILE_ATTRIBUTE_NORMAL : Attributes;
    return ::SetFileInformationByHandle(File, FileBasicInfo, &Information, sizeof Information) != 0;
}

class TWindowsOutputFile final : public TOutputFile {
public:
    TWindowsOutputFile(std::string FileName, HANDLE Handle)
        : FileName(std::move(FileName)), Handle(Handle) {}

    ~TWindowsOutputFile() override {
        if (Handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(Handle);
        }
    }

    TWindowsOutputFile(const TWindowsOutputFile&) = delete;
    TWindowsOutputFile& operator=(const TWindowsOutputFile&) = delete;

    const std::string& Name() const override { return FileName; }

    void Write(std::string_view Bytes) override {
        constexpr std::size_t LargestWrite = 1 << 30;
        while (!Bytes.empty()) {
            const auto Size = static_cast<DWORD>(std::min(Bytes.size(), LargestWrite));
            DWORD Written = 0;
            if (!::WriteFile(Handle, Bytes.data(), Size, &Written, nullptr)) {
                Fail("Write", FileName);
            }
            if (Written == 0) {
                Fail("Write", FileName, ERROR_WRITE_FAULT);
            }
            Bytes.remove_prefix(Written);
        }
    }

    void SetPermissions(unsigned Bits) override {
        if (!SetAttributes(Handle,
                           (static_cast<DWORD>(Bits) & KeptAttributes) | FILE_ATTRIBUTE_ARCHIVE)) {
            Fail("Set attributes of", FileName);
        }
    }

    void Flush() override {
        if (!::FlushFileBuffers(Handle)) {
            Fail("Flush", FileName);
        }
    }

    void Close() override {
        const HANDLE Closing = Handle;
        Handle = INVALID_HANDLE_VALUE;
        // The handle is gone after CloseHandle() whatever it returns, so it is
        // never closed twice.
        if (!::CloseHandle(Closing)) {
            Fail("Close", FileName);
        }
    }

private:
    std::string FileName;
    HANDLE Handle;
};

// Deletes a read-only name: the attribute is taken off through a handle, the name
// marked for deletion, and the attribute put back for any other name of the file.
bool RemoveReadOnly(const std::wstring& Path, DWORD Attributes) {
    const THandle File(::CreateFileW(
        Path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, ShareAll, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!File.IsOpen() || !SetAttributes(File.Get(), Attributes & ~FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    FILE_DISPOSITION_INFO Disposition{};
    Disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(File.Get(), FileDispositionInfo, &Disposition,
                                      sizeof Disposition)) {
        const DWORD Code = ::GetLastError();
        SetAttributes(File.Get(), Attributes);
        ::SetLastError(Code);
        return false;
    }
    SetAttributes(File.Get(), Attributes);
    return true;
}

// The name a symbolic link holds, as a path of the program; nothing when Path is
// a reparse point of another kind, which is a file like any other here.
std::optional<std::string> LinkTarget(const std::string& Path, const std::wstring& WidePath) {
    const THandle Link(
        ::CreateFileW(WidePath.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!Link.IsOpen()) {
        Fail("Examine", Path);
    }
    std::vector<char> Buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD Size = 0;
    if (!::DeviceIoControl(Link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, Buffer.data(),
                           static_cast<DWORD>(Buffer.size()), &Size, nullptr)) {
        Fail("Examine", Path);
    }
    TSymbolicLinkData Head{};
    if (Size < sizeof Head) {
        return std::nullopt;
    }
    std::memcpy(&Head, Buffer.data(), sizeof Head);
    if (Head.ReparseTag != IO_REPARSE_TAG_SYMLINK) {
        return std::nullopt;
    }
    // The print name is the target as it was given; the substitute name the same
    // in the system's own form ("\??\C:\..."), for links made without one.
    const bool Printed = Head.PrintNameLength != 0;
    const std::size_t Offset =
        sizeof Head + (Printed ? Head.PrintNameOffset : Head.SubstituteNameOffset);
    const std::size_t Length = Printed ? Head.PrintNameLength : Head.SubstituteNameLength;
    if (Offset + Length > Size) {
        Fail("Examine", Path, ERROR_INVALID_REPARSE_DATA);
    }
    std::wstring Target(Length / sizeof(wchar_t), L'\0');
    std::memcpy(Target.data(), Buffer.data() + Offset, Target.size() * sizeof(wchar_t));
    if (!Printed && Target.starts_with(L"\\??\\")) {
        Target.erase(0, 4);
    }
    const std::filesystem::path Named = FileSystemPath(Utf8FromWide(Target));
    if ((Head.Flags & SYMLINK_FLAG_RELATIVE) != 0 || Named.is_relative()) {
        return PathString(FileSystemPath(Path).parent_path() / Named);
    }
    return PathString(Named);
}

// A definition file's lock: its lock file, open with no sharing, so that no other
// Orvinder opens it meanwhile, and deleted by the system when the handle closes,
// also when the process is killed.
class TWindowsFileLock final : public TFileLock {
public:
    explicit TWindowsFileLock(HANDLE Handle) : Handle(Handle) {}
    ~TWindowsFileLock() override { ::CloseHandle(Handle); }
    TWindowsFileLock(const TWindowsFileLock&) = delete;
    TWindowsFileLock& operator=(const TWindowsFileLock&) = delete;

private:
    HANDLE Handle;
};

} // namespace

bool ForbidsWriting(unsigned Bits) {
    return (Bits & FILE_ATTRIBUTE_READONLY) != 0;
}

TWindowsFileSystem::TWindowsFileSystem() : Random(std::random_device{}()) {}

bool TWindowsFileSystem::Exists(const std::string& Path) {
    if (::GetFileAttributesW(Wide(Path, "Examine").c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD Code = ::GetLastError();
    if (IsMissing(Code)) {
        return false;
    }
    Fail("Examine", Path, Code);
}

std::string TWindowsFileSystem::ResolveLinks(const std::string& Path) {
    std::string Name = Path;
    for (int Hop = 0; Hop <= LinkHops; ++Hop) {
        const std::wstring WideName = Wide(Name, "Examine");
        const DWORD Attributes = ::GetFileAttributesW(WideName.c_str());
        if (Attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD Code = ::GetLastError();
            if (IsMissing(Code)) {
                return Name;
            }
            Fail("Examine", Name, Code);
        }
        if ((Attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return Name;
        }
        std::optional<std::string> Target = LinkTarget(Name, WideName);
        if (!Target) {
            return Name;
        }
        Name = std::move(*Target);
    }
    Fail("Examine", Path, ERROR_CANT_RESOLVE_FILENAME);
}

// Why a lock file rather than a lock on the definition file itself: Windows does
// not let a rename replace a file that any handle holds open, so a save holding the
// definition file open while it renames over it would fail. The lock file beside it
// keeps its name whatever the saves rename, so whoever has it open is alone in
// checking and replacing the definition file; the others wait until it is closed.
std::unique_ptr<TFileLock> TWindowsFileSystem::Lock(const std::string& Path) {
    const std::wstring LockName = Wide(Path + ".lock", "Lock", Path);
    for (int Denied = 0;;) {
        const HANDLE Handle = ::CreateFileW(
            LockName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (Handle != INVALID_HANDLE_VALUE) {
            return std::make_unique<TWindowsFileLock>(Handle);
        }
        const DWORD Code = ::GetLastError();
        // Another Orvinder has the lock file open, or has just closed it and the
        // system is deleting it; a refusal that lasts is the folder's own.
        const bool Held = Code == ERROR_SHARING_VIOLATION ||
                          (Code == ERROR_ACCESS_DENIED && ++Denied < BusyAttempts);
        if (!Held) {
            Fail("Lock", Path, Code);
        }
        ::Sleep(LockPause);
    }
}

std::optional<unsigned> TWindowsFileSystem::Permissions(const std::string& Path) {
    const DWORD Attributes = ::GetFileAttributesW(Wide(Path, "Examine").c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES) {
        return static_cast<unsigned>(Attributes & KeptAttributes);
    }
    const DWORD Code = ::GetLastError();
    if (IsMissing(Code)) {
        return std::nullopt;
    }
    Fail("Examine", Path, Code);
}

std::string TWindowsFileSystem::ReadAll(const std::string& Path) {
    const THandle File(::CreateFileW(Wide(Path, "Open").c_str(), GENERIC_READ, ShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!File.IsOpen()) {
        Fail("Open", Path);
    }
    std::string Content;
    char Buffer[65536];
    for (;;) {
        DWORD Read = 0;
        if (!::ReadFile(File.Get(), Buffer, sizeof Buffer, &Read, nullptr)) {
            Fail("Read", Path);
        }
        if (Read == 0) {
            return Content;
        }
        Content.append(Buffer, Read);
    }
}

std::unique_ptr<TOutputFile> TWindowsFileSystem::Create(const std::string& Path,
                                                        TCreation Creation) {
    // An existing file is opened and emptied rather than created anew, which
    // Windows refuses for a hidden or system file.
    const DWORD How = Creation == TCreation::NewOnly ? CREATE_NEW : OPEN_ALWAYS;
    const HANDLE Handle =
        ::CreateFileW(Wide(Path, "Create").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, How,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        Fail("Create", Path);
    }
    auto File = std::make_unique<TWindowsOutputFile>(Path, Handle);
    if (!::SetEndOfFile(Handle)) {
        Fail("Create", Path);
    }
    return File;
}

std::unique_ptr<TOutputFile> TWindowsFileSystem::CreateTemporary(const std::string& Prefix) {
    for (int Attempt = 1;; ++Attempt) {
        const std::string Name = RandomTemporaryName(Prefix, Random);
        const HANDLE Handle =
            ::CreateFileW(Wide(Name, "Create").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Handle != INVALID_HANDLE_VALUE) {
            return std::make_unique<TWindowsOutputFile>(Name, Handle);
        }
        const DWORD Code = ::GetLastError();
        if ((Code != ERROR_FILE_EXISTS && Code != ERROR_ALREADY_EXISTS) ||
            Attempt == TemporaryNameAttempts) {
            Fail("Create", Name, Code);
        }
    }
}

std::string TWindowsFileSystem::LinkTemporary(const std::string& Existing,
                                              const std::string& Prefix) {
    // Windows renames and deletes a name only through a handle that may delete
    // the file, which a program holding the file without FILE_SHARE_DELETE (as
    // the C library opens files) forbids: a second name made then could be neither
    // moved into place nor removed again. So the file is opened for deleting
    // first, and kept so while the link is made; where that is refused, no link
    // is made and the save copies the file instead.
    const std::wstring WideExisting = Wide(Existing, "Link", Existing + " as " + Prefix);
    const THandle Guard(
        ::CreateFileW(WideExisting.c_str(), DELETE, ShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD GuardCode = ::GetLastError();
    for (int Attempt = 1;; ++Attempt) {
        const std::string Name = RandomTemporaryName(Prefix, Random);
        const std::string Shown = Existing + " as " + Name;
        if (!Guard.IsOpen()) {
            Fail("Link", Shown, GuardCode);
        }
        if (::CreateHardLinkW(Wide(Name, "Link", Shown).c_str(), WideExisting.c_str(), nullptr)) {
            return Name;
        }
        const DWORD Code = ::GetLastError();
        if ((Code != ERROR_ALREADY_EXISTS && Code != ERROR_FILE_EXISTS) ||
            Attempt == TemporaryNameAttempts) {
            Fail("Link", Shown, Code);
        }
    }
}

void TWindowsFileSystem::Rename(const std::string& From, const std::string& To) {
    const std::string Shown = From + " to " + To;
    const std::wstring WideFrom = Wide(From, "Rename", Shown);
    const std::wstring WideTo = Wide(To, "Rename", Shown);
    // Windows does not replace a read-only file; the attribute is looked at here
    // so that the refusal does not depend on the file system or on who runs the
    // program (Wine, run as root, would replace it).
    const DWORD Target = ::GetFileAttributesW(WideTo.c_str());
    if (Target != INVALID_FILE_ATTRIBUTES && (Target & FILE_ATTRIBUTE_READONLY) != 0) {
        Fail("Rename", Shown, ERROR_ACCESS_DENIED);
    }
    const bool Renamed = WhileBusy([&] {
        return ::MoveFileExW(WideFrom.c_str(), WideTo.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    const DWORD Code = ::GetLastError();
    // Between two names of one file a rename may succeed and do nothing, or be
    // refused; either way the old name must go, as after any other rename.
    if (From != To && HaveOneIdentity(From, To).value_or(false)) {
        Remove(From);
        return;
    }
    if (!Renamed) {
        Fail("Rename", Shown, Code);
    }
}

void TWindowsFileSystem::Remove(const std::string& Path) {
    const std::wstring WidePath = Wide(Path, "Delete");
    const bool Removed = WhileBusy([&] {
        if (::DeleteFileW(WidePath.c_str())) {
            return true;
        }
        const DWORD Code = ::GetLastError();
        const DWORD Attributes = ::GetFileAttributesW(WidePath.c_str());
        if (Code == ERROR_ACCESS_DENIED && Attributes != INVALID_FILE_ATTRIBUTES &&
            (Attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
            (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return RemoveReadOnly(WidePath, Attributes);
        }
        ::SetLastError(Code);
        return false;
    });
    if (!Removed) {
        Fail("Delete", Path);
    }
}

void TWindowsFileSystem::FlushFolder(const std::string& Folder) {
    const std::wstring WideFolder = Wide(Folder, "Open");
    // Flushing a folder takes a handle that may write to it. Where the user may
    // not open one, or the file system keeps nothing of a folder's to flush, there
    // is nothing more to do: renames are written through to the disk already.
    const THandle Handle(::CreateFileW(WideFolder.c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                       nullptr));
    if (!Handle.IsOpen()) {
        const DWORD Code = ::GetLastError();
        // Refused, the folder is there all the same.
        if (Code != ERROR_ACCESS_DENIED) {
            Fail("Open", Folder, Code);
        }
        return;
    }
    if (!::FlushFileBuffers(Handle.Get())) {
        const DWORD Code = ::GetLastError();
        if (Code != ERROR_INVALID_FUNCTION && Code != ERROR_ACCESS_DENIED &&
            Code != ERROR_NOT_SUPPORTED) {
            Fail("Flush", Folder, Code);
        }
    }
}

void TWindowsFileSystem::CreateFolder(const std::string& Folder) {
    const std::wstring WideFolder = Wide(Folder, "Create");
    const DWORD Attributes = ::GetFileAttributesW(WideFolder.c_str());
    if (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return;
    }
    const std::string Parent = PathString(FileSystemPath(Folder).parent_path());
    if (!Parent.empty() && Parent != Folder) {
        CreateFolder(Parent);
    }
    if (!::CreateDirectoryW(WideFolder.c_str(), nullptr)) {
        const DWORD Code = ::GetLastError();
        // Made meanwhile by another program is as good as made here.
        const DWORD Now = ::GetFileAttributesW(WideFolder.c_str());
        if (Code != ERROR_ALREADY_EXISTS || Now == INVALID_FILE_ATTRIBUTES ||
            (Now & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            Fail("Create", Folder, Code);
        }
    }
}

std::vector<std::string> TWindowsFileSystem::ListFolder(const std::string& Folder) {
    const std::wstring Pattern = Wide(PathString(FileSystemPath(Folder) / L"*"), "Open", Folder);
    WIN32_FIND_DATAW Found{};
    const HANDLE Search = ::FindFirstFileW(Pattern.c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE) {
        const DWORD Code = ::GetLastError();
        if (IsMissing(Code)) {
            return {};
        }
        Fail("Open", Folder, Code);
    }
    std::vector<std::string> Names;
    DWORD Code = ERROR_NO_MORE_FILES;
    do {
        const std::wstring_view Name = Found.cFileName;
        if (Name != L"." && Name != L"..") {
            Names.push_back(Utf8FromWide(Name));
        }
        if (!::FindNextFileW(Search, &Found)) {
            Code = ::GetLastError();
            break;
        }
    } while (true);
    ::FindClose(Search);
    if (Code != ERROR_NO_MORE_FILES) {
        Fail("Read", Folder, Code);
    }
    return Names;
}

} // namespace Orvinder
