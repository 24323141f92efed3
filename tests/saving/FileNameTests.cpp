// Which record-type names can become file names, on POSIX and on Windows.
#include "paths/PathRules.h"

#include <gtest/gtest.h>

namespace Orvinder {
namespace {

// Runs a table of names through IsPlainFileName twice, once by the POSIX rules and once by the
// Windows rules, and compares both answers with those in the row. The path style is an argument,
// so a run on one system judges the rules of both. Names are std::string values and may hold a
// zero byte or bytes outside ASCII; the printer turns such bytes into hex, so that a failed row
// can be told from its neighbours.
struct TNameCase {
    std::string Name;
    bool OnPosix;
    bool OnWindows;
};

// GoogleTest finds this overload through the namespace of TNameCase, so the two have to stay
// together.
void PrintTo(const TNameCase& Case, std::ostream* Stream) {
    *Stream << '"';
    for (const char Character : Case.Name) {
        // Where char is signed, \xE9 would be negative and print as ffffffe9.
        const auto Byte = static_cast<unsigned char>(Character);
        // A tab prints as \x9, without padding. std::hex stays in force on the stream, so std::dec
        // has to follow, or a size of 252 would read "fc".
        if (Byte < 0x20 || Byte >= 0x7F) {
            *Stream << "\\x" << std::hex << static_cast<int>(Byte) << std::dec;
        } else {
            *Stream << Character;
        }
    }
    *Stream << "\" (" << Case.Name.size() << " bytes)";
}

class FileNameTest : public testing::TestWithParam<TNameCase> {};

TEST_P(FileNameTest, JudgedForEachSystem) {
    EXPECT_EQ(IsPlainFileName(GetParam().Name, TPathStyle::Posix), GetParam().OnPosix);
    EXPECT_EQ(IsPlainFileName(GetParam().Name, TPathStyle::Windows), GetParam().OnWindows);
}

// A name of 251 bytes passes and one of 252 fails: with a four-byte ending such as ".dat", 251
// makes 255, the usual limit for one file name. The name with a zero byte needs its length given,
// or it would end at the zero and be the plain name "a".
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameTest,
    testing::Values(
        TNameCase{"PERSON", true, true}, TNameCase{"a b-c_d", true, true},
        TNameCase{".hidden", true, true}, TNameCase{"x.CON", true, true},
        TNameCase{"caf\xE9", true, true}, TNameCase{std::string(251, 'n'), true, true},
        // Never a plain name.
        TNameCase{"", false, false}, TNameCase{".", false, false}, TNameCase{"..", false, false},
        TNameCase{"../x", false, false}, TNameCase{"a/b", false, false},
        TNameCase{"/", false, false}, TNameCase{"a\\b", false, false},
        TNameCase{std::string("a\0b", 3), false, false}, TNameCase{"a\tb", false, false},
        TNameCase{"\x1F", false, false}, TNameCase{"a\x7F", false, false},
        TNameCase{std::string(252, 'n'), false, false},
        // Plain on POSIX only.
        TNameCase{"a<b", true, false}, TNameCase{"a>b", true, false}, TNameCase{"a:b", true, false},
        TNameCase{"a\"b", true, false}, TNameCase{"a|b", true, false},
        TNameCase{"a?b", true, false}, TNameCase{"a*b", true, false},
        TNameCase{"name ", true, false}, TNameCase{"name.", true, false},
        TNameCase{"...", true, false},
        // Device names, in any case and with anything after a dot.
        TNameCase{"CON", true, false}, TNameCase{"prn", true, false}, TNameCase{"Aux", true, false},
        TNameCase{"nul", true, false}, TNameCase{"COM0", true, false},
        TNameCase{"com9", true, false}, TNameCase{"LPT1", true, false},
        TNameCase{"lpt0", true, false}, TNameCase{"NUL.txt", true, false},
        TNameCase{"con .x", true, false},
        // Ports numbered with a superscript one, two or three (UTF-8).
        TNameCase{"COM\xC2\xB9", true, false}, TNameCase{"lpt\xC2\xB2", true, false},
        TNameCase{"LPT\xC2\xB3.dat", true, false},
        // Close to device names, but not one.
        TNameCase{"COM", true, true}, TNameCase{"COM10", true, true}, TNameCase{"LPTX", true, true},
        TNameCase{"CONSOLE", true, true}, TNameCase{"NULL", true, true},
        TNameCase{" CON", true, true}, TNameCase{"COM\xC2\xB4", true, true},
        TNameCase{"COM\xC2", true, true}, TNameCase{"COM1\xC2\xB9", true, true}));

} // namespace
} // namespace Orvinder
