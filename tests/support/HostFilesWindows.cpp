// File numbers on Windows: the file index of the volume. Windows has no super-user
// for whom attributes do not count.
#include "HostFiles.h"
#include "platform/WindowsText.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <windows.h>

namespace Orvinder::Testing {

// Identifies a file by the index its volume keeps for it, read through a short-lived handle; the
// other helpers give fixed or purely textual answers.
unsigned long long FileNumber(const std::string& Path) {
    const std::optional<std::wstring> Wide = SystemPath(Path);
    // Sharing everything lets the open succeed beside other holders that allow it, and backup
    // semantics are what let a folder be opened. A path that does not convert ends in the same
    // exception as a failed open.
    const HANDLE File =
        Wide ? ::CreateFileW(Wide->c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
             : INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION Information{};
    const bool Examined =
        File != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(File, &Information);
    if (File != INVALID_HANDLE_VALUE) {
        ::CloseHandle(File);
    }
    if (!Examined) {
        throw std::runtime_error("cannot examine " + Path);
    }
    return (static_cast<unsigned long long>(Information.nFileIndexHigh) << 32) |
           Information.nFileIndexLow;
}

std::string MakeFileLink(const std::string& Target, const std::string& Link) {
    const std::optional<std::wstring> WideTarget = WideFromUtf8(Target);
    const std::optional<std::wstring> WideLink = SystemPath(Link);
    if (!WideTarget || !WideLink) {
        return "not UTF-8";
    }
    std::wstring Backslashed = *WideTarget;
    std::replace(Backslashed.begin(), Backslashed.end(), L'/', L'\\');
    if (!::CreateSymbolicLinkW(WideLink->c_str(), Backslashed.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return SystemMessage(::GetLastError());
    }
    // Wine reports success and makes nothing.
    return IsFileLink(Link) ? "" : "the system says it made the link, and made none";
}

bool IsFileLink(const std::string& Path) {
    const std::optional<std::wstring> Wide = SystemPath(Path);
    const DWORD Attributes = Wide ? ::GetFileAttributesW(Wide->c_str()) : INVALID_FILE_ATTRIBUTES;
    return Attributes != INVALID_FILE_ATTRIBUTES &&
           (Attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool RunsAsSuperUser() {
    return false;
}

std::string HostPath(std::string PosixPath) {
    // "/d/a.ged" becomes "C:\d\a.ged".
    std::replace(PosixPath.begin(), PosixPath.end(), '/', '\\');
    return "C:" + PosixPath;
}

void SetEnvironment(const std::string& Name, const std::string& Value) {
    const std::optional<std::wstring> WideName = WideFromUtf8(Name);
    const std::optional<std::wstring> WideValue = WideFromUtf8(Value);
    // An empty value removes the variable.
    if (!WideName || !WideValue || ::_wputenv_s(WideName->c_str(), WideValue->c_str()) != 0) {
        throw std::runtime_error("cannot set " + Name);
    }
}

void SetUserDataFolder(const std::string& Folder) {
    SetEnvironment("APPDATA", Folder);
}

} // namespace Orvinder::Testing
