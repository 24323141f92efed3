// Paths and definition-file text on Windows: UTF-8 inside, UTF-16 at the call.
#include "Platform.h"
#include "WindowsText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <windows.h>

namespace Orvinder {
namespace {

// MultiByteToWideChar for one code page, with MB_ERR_INVALID_CHARS so that a
// byte that has no character is refused instead of silently replaced.
std::optional<std::wstring> WideFrom(UINT CodePage, std::string_view Text) {
    if (Text.empty()) {
        return std::wstring();
    }
    if (Text.size() > INT_MAX) {
        return std::nullopt;
    }
    const int Size = static_cast<int>(Text.size());
    const int Length =
        ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Text.data(), Size, nullptr, 0);
    if (Length <= 0) {
        return std::nullopt;
    }
    std::wstring Wide(static_cast<std::size_t>(Length), L'\0');
    ::MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Text.data(), Size, Wide.data(), Length);
    return Wide;
}

} // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view Text) {
    return WideFrom(CP_UTF8, Text);
}

std::optional<std::wstring> WideFromAnsi(std::string_view Text) {
    return WideFrom(CP_ACP, Text);
}

std::optional<std::wstring> SystemPath(std::string_view Path) {
    constexpr std::size_t LongPath = 248;
    std::optional<std::wstring> Wide = WideFromUtf8(Path);
    if (!Wide || Wide->size() < LongPath || Wide->starts_with(L"\\\\?\\") ||
        Wide->starts_with(L"\\\\.\\")) {
        return Wide;
    }
    // The prefixed form is taken as it stands: no "..", no "/", no relative part.
    const DWORD Size = ::GetFullPathNameW(Wide->c_str(), 0, nullptr, nullptr);
    std::wstring Full(Size, L'\0');
    const DWORD Length = ::GetFullPathNameW(Wide->c_str(), Size, Full.data(), nullptr);
    if (Size == 0 || Length == 0 || Length >= Size) {
        return Wide;
    }
    Full.resize(Length);
    if (Full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + Full.substr(2);
    }
    return L"\\\\?\\" + Full;
}

std::string Utf8FromWide(std::wstring_view Text) {
    if (Text.empty() || Text.size() > INT_MAX) {
        return std::string();
    }
    const int Size = static_cast<int>(Text.size());
    const int Length =
        ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Utf8(static_cast<std::size_t>(Length > 0 ? Length : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), Size, Utf8.data(), Length, nullptr, nullptr);
    return Utf8;
}

std::string SystemMessage(unsigned long Code) {
    wchar_t* Buffer = nullptr;
    const DWORD Length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<wchar_t*>(&Buffer), 0, nullptr);
    std::wstring Text;
    if (Length > 0 && Buffer != nullptr) {
        Text.assign(Buffer, Length);
    }
    ::LocalFree(Buffer);
    while (!Text.empty() && (Text.back() == L'\n' || Text.back() == L'\r' || Text.back() == L' ')) {
        Text.pop_back();
    }
    if (Text.empty()) {
        return "system error " + std::to_string(Code);
    }
    return Utf8FromWide(Text);
}

std::filesystem::path FileSystemPath(std::string_view Path) {
    // std::filesystem::path holds UTF-16 on Windows and takes char8_t text as UTF-8.
    const auto* Begin = reinterpret_cast<const char8_t*>(Path.data());
    return std::filesystem::path(std::u8string_view(Begin, Path.size()));
}

std::string PathString(const std::filesystem::path& Path) {
    return Utf8FromWide(Path.native());
}

std::FILE* OpenForReading(const std::string& Path) {
    const std::optional<std::wstring> Wide = SystemPath(Path);
    if (!Wide) {
        errno = EILSEQ;
        return nullptr;
    }
    return ::_wfopen(Wide->c_str(), L"rb");
}

namespace {

struct TFileIdentity {
    DWORD Volume = 0;
    DWORD IndexHigh = 0;
    DWORD IndexLow = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The file opened without access to its content, so that no other program's
// sharing stands in the way; the flag lets a folder be opened too.
// INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE OpenForAttributes(const std::string& Path) {
    const std::optional<std::wstring> Wide = SystemPath(Path);
    if (!Wide) {
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(Wide->c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<TFileIdentity> IdentityOf(const std::string& Path) {
    const HANDLE File = OpenForAttributes(Path);
    if (File == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION Information{};
    const bool Examined = ::GetFileInformationByHandle(File, &Information) != 0;
    ::CloseHandle(File);
    if (!Examined) {
        return std::nullopt;
    }
    return TFileIdentity{Information.dwVolumeSerialNumber, Information.nFileIndexHigh,
                         Information.nFileIndexLow};
}

} // namespace

std::optional<bool> HaveOneIdentity(const std::string& Left, const std::string& Right) {
    const std::optional<TFileIdentity> LeftFile = IdentityOf(Left);
    const std::optional<TFileIdentity> RightFile = IdentityOf(Right);
    if (!LeftFile || !RightFile) {
        return std::nullopt;
    }
    return *LeftFile == *RightFile;
}

std::vector<std::string> DriveRoots() {
    std::vector<std::string> Roots;
    const DWORD Drives = ::GetLogicalDrives();
    for (int Letter = 0; Letter < 26; ++Letter) {
        if ((Drives & (DWORD{1} << Letter)) != 0) {
            Roots.push_back(std::string(1, static_cast<char>('A' + Letter)) + ":\\");
        }
    }
    return Roots;
}

namespace {

// The path as the system names the file it leads to, without the "\\?\" prefix
// that the call gives; nothing when the file cannot be opened.
std::optional<std::string> FinalPath(const std::string& Path) {
    const HANDLE File = OpenForAttributes(Path);
    if (File == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::wstring Final(MAX_PATH, L'\0');
    DWORD Length = ::GetFinalPathNameByHandleW(File, Final.data(),
                                               static_cast<DWORD>(Final.size()), 0);
    if (Length >= Final.size()) {
        Final.resize(Length);
        Length = ::GetFinalPathNameByHandleW(File, Final.data(),
                                             static_cast<DWORD>(Final.size()), 0);
    }
    ::CloseHandle(File);
    if (Length == 0 || Length >= Final.size()) {
        return std::nullopt;
    }
    Final.resize(Length);
    if (Final.starts_with(L"\\\\?\\UNC\\")) {
        Final = L"\\\\" + Final.substr(8);
    } else if (Final.starts_with(L"\\\\?\\")) {
        Final.erase(0, 4);
    }
    return Utf8FromWide(Final);
}

} // namespace

std::string ResolvedPath(const std::string& Path) {
    if (std::optional<std::string> Final = FinalPath(Path)) {
        return std::move(*Final);
    }
    std::error_code Error;
    const std::filesystem::path Absolute = std::filesystem::absolute(FileSystemPath(Path), Error);
    return Error ? Path : PathString(Absolute.lexically_normal());
}

std::optional<std::string> ProgramDataFolder() {
    const wchar_t* AppData = ::_wgetenv(L"APPDATA");
    if (AppData == nullptr || AppData[0] == L'\0') {
        return std::nullopt;
    }
    return PathString((std::filesystem::path(AppData) / L"Orvinder").lexically_normal());
}

std::optional<std::string> FileNameText(std::string_view DefinitionText) {
    const std::optional<std::wstring> Wide = WideFromAnsi(DefinitionText);
    if (!Wide) {
        return std::nullopt;
    }
    return Utf8FromWide(*Wide);
}

} // namespace Orvinder
