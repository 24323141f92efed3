// The text of orvinder-cli's standard streams on Windows: how each text is read, and
// what reaches a file or a pipe.
#include "cli/DisplayText.h"
#include "cli/WindowsOutput.h"
#include "platform/Platform.h"
#include "platform/WindowsText.h"
#include "support/HeldFileWindows.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <windows.h>

namespace Orvinder {
namespace {

using Testing::ReadWholeFile;
using Testing::TTempFolder;

// A handle closed with its owner.
class TOwnedHandle {
public:
    explicit TOwnedHandle(HANDLE Handle) : Handle(Handle) {}
    ~TOwnedHandle() { Close(); }
    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;
    HANDLE Get() const { return Handle; }
    void Close() {
        if (Handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(Handle);
            Handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE Handle;
};

TEST(DisplayTextTest, TextIsKeptWhereItIsUtf8AndElseReadInTheAnsiCodePage) {
    if (::GetACP() != 1252) {
        GTEST_SKIP() << "the cases are written for the code page Windows 1252, not " << ::GetACP();
    }
    const struct {
        std::string Bytes;
        std::string Shown;
    } Cases[] = {
        {"", ""},
        {"Records/PLACE", "Records/PLACE"},
        // A path, and a name that a UTF-8 program wrote.
        {"C:\\Users\\Zo\xC3\xAB\\Quorvale", "C:\\Users\\Zo\xC3\xAB\\Quorvale"},
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},
        // Quorvale's names: the euro sign is 0x80 in this code page, not U+0080 as in Latin-1.
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80uro", "\xE2\x82\xACuro"},
        // Partly UTF-8 is not UTF-8: the whole text is read in the code page.
        {"\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(DisplayText(Case.Bytes), Case.Shown) << Case.Bytes;
        EXPECT_EQ(WideDisplayText(Case.Bytes), WideFromUtf8(Case.Shown).value()) << Case.Bytes;
    }
}

// Writes through a stream on TWindowsOutput: a line, a line of a name from a
// definition file, a line end alone and then a part of a line that only the
// flush sends on.
void WriteSample(HANDLE Handle) {
    TWindowsOutput Output(Handle);
    EXPECT_FALSE(Output.WritesToConsole());
    std::ostream Stream(&Output);
    Stream << "Zo\xC3\xAB\n"
           << "Caf\xE9\n"
           << '\n'
           << "Confirm: Include Group/Record Caf\xE9 ";
    Stream.flush();
    EXPECT_TRUE(Stream.good());
}

const std::string SampleBytes =
    "Zo\xC3\xAB\r\nCaf\xC3\xA9\r\n\r\nConfirm: Include Group/Record Caf\xC3\xA9 ";

TEST(WindowsOutputTest, FileAndPipeGetUtf8WithCarriageReturns) {
    if (::GetACP() != 1252) {
        GTEST_SKIP() << "the names are written in the code page Windows 1252";
    }
    const TTempFolder Folder;
    const std::string File = Folder.WriteFile("out", "");
    {
        const TOwnedHandle Handle(::CreateFileW(Testing::Wide(File).c_str(), GENERIC_WRITE, 0,
                                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
        ASSERT_NE(Handle.Get(), INVALID_HANDLE_VALUE);
        WriteSample(Handle.Get());
    }
    EXPECT_EQ(ReadWholeFile(FileSystemPath(File)), SampleBytes);

    HANDLE ReadEnd = nullptr;
    HANDLE WriteEnd = nullptr;
    ASSERT_TRUE(::CreatePipe(&ReadEnd, &WriteEnd, nullptr, 1 << 16));
    const TOwnedHandle Reader(ReadEnd);
    TOwnedHandle Writer(WriteEnd);
    WriteSample(Writer.Get());
    Writer.Close();
    std::string Piped;
    char Buffer[256];
    DWORD Read = 0;
    while (::ReadFile(Reader.Get(), Buffer, sizeof Buffer, &Read, nullptr) && Read > 0) {
        Piped.append(Buffer, Read);
    }
    EXPECT_EQ(Piped, SampleBytes);
}

// A line is read as one text however it was written and however long it is: a
// line longer than the pieces that go to a file, written a part at a time, that
// is not UTF-8 as a whole is read in the ANSI code page as a whole.
TEST(WindowsOutputTest, LongLineIsReadAsOneText) {
    if (::GetACP() != 1252) {
        GTEST_SKIP() << "the names are written in the code page Windows 1252";
    }
    const TTempFolder Folder;
    const std::string File = Folder.WriteFile("out", "");
    const std::string Letters(1000, 'x');
    {
        const TOwnedHandle Handle(::CreateFileW(Testing::Wide(File).c_str(), GENERIC_WRITE, 0,
                                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                nullptr));
        ASSERT_NE(Handle.Get(), INVALID_HANDLE_VALUE);
        TWindowsOutput Output(Handle.Get());
        std::ostream Stream(&Output);
        Stream << "\xC3\xA9";
        for (int Count = 0; Count < 100; ++Count) {
            Stream << Letters;
        }
        Stream << "\xE9\n";
        Stream.flush();
        EXPECT_TRUE(Stream.good());
    }
    std::string Expected = "\xC3\x83\xC2\xA9";
    for (int Count = 0; Count < 100; ++Count) {
        Expected += Letters;
    }
    Expected += "\xC3\xA9\r\n";
    EXPECT_EQ(ReadWholeFile(FileSystemPath(File)), Expected);
}

// A handle that cannot be written fails the stream, as a full disk or a closed
// pipe does, so that orvinder-cli reports that it cannot write its output.
TEST(WindowsOutputTest, FailedWriteFailsTheStream) {
    const TTempFolder Folder;
    const std::string File = Folder.WriteFile("in", "");
    const TOwnedHandle Handle(::CreateFileW(Testing::Wide(File).c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(Handle.Get(), INVALID_HANDLE_VALUE);
    TWindowsOutput Output(Handle.Get());
    std::ostream Stream(&Output);
    Stream << "text\n";
    Stream.flush();
    EXPECT_TRUE(Stream.bad());
}

} // namespace
} // namespace Orvinder
