// A file held open as another program holds it, and the path helpers of the Windows tests.
#pragma once

#include "platform/WindowsText.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace Orvinder::Testing {

// The sharing of a program that opens files as the C library does: others may
// read and write the file, but not delete it or rename another onto it.
constexpr DWORD ShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The path of the program (UTF-8) as Windows calls take it. Throws
// std::bad_optional_access when Path is not valid UTF-8.
inline std::wstring Wide(const std::string& Path) {
    return SystemPath(Path).value();
}

// The file's attributes; INVALID_FILE_ATTRIBUTES when it cannot be examined.
inline DWORD AttributesOf(const std::string& Path) {
    return ::GetFileAttributesW(Wide(Path).c_str());
}

// Sets the file's attributes; a failure fails the test.
inline void SetAttributesOf(const std::string& Path, DWORD Attributes) {
    ASSERT_TRUE(::SetFileAttributesW(Wide(Path).c_str(), Attributes)) << Path;
}

// A handle on an existing file as another program holds it while reading: open
// for reading with the sharing given (FILE_SHARE_* flags, 0 for none), from
// construction until Close or destruction. A file that cannot be opened fails the
// test rather than throwing. It never writes, and reads only the file's first
// 4096 bytes.
class THeldFile {
public:
    THeldFile(const std::string& Path, DWORD ShareMode)
        : Handle(::CreateFileW(Wide(Path).c_str(), GENERIC_READ, ShareMode, nullptr, OPEN_EXISTING,
                               0, nullptr)) {
        EXPECT_NE(Handle, INVALID_HANDLE_VALUE) << Path;
    }
    ~THeldFile() { Close(); }
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    // What the holder reads from the start of its file.
    std::string Content() const {
        std::string Bytes(4096, '\0');
        DWORD Read = 0;
        ::SetFilePointer(Handle, 0, nullptr, FILE_BEGIN);
        ::ReadFile(Handle, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Read, nullptr);
        Bytes.resize(Read);
        return Bytes;
    }

    // Lets the file go; closing twice does nothing more.
    void Close() {
        if (Handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(Handle);
            Handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE Handle;
};

} // namespace Orvinder::Testing
