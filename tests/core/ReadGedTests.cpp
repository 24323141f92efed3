// The line grammar and line cutting of the definition file reader.
#include "definitions/GedErrors.h"
#include "definitions/ObjectList.h"
#include "definitions/ReadGed.h"
#include "paths/PathRules.h"
#include "platform/Platform.h"
#include "support/ExpectError.h"
#include "support/GedBuilder.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

using Testing::TTempFolder;

struct TParsedLine {
    int Level;
    std::string XRef;
    std::string Tag;
    std::string Value;
    bool operator==(const TParsedLine&) const = default;
};

void PrintTo(const TParsedLine& Line, std::ostream* Stream) {
    *Stream << "{" << Line.Level << ", '" << Line.XRef << "', '" << Line.Tag << "', '" << Line.Value
            << "'}";
}

// Reads a file with the given bytes as the main window does: until the first false.
std::vector<TParsedLine> ReadAll(const std::string& Bytes) {
    TTempFolder Folder;
    TReadGed Reader(Folder.WriteFile("control.ged", Bytes));
    std::vector<TParsedLine> Lines;
    while (Reader.ReadLine()) {
        Lines.push_back({Reader.GetLevel(), Reader.GetXRef(), Reader.GetTag(), Reader.GetValue()});
    }
    return Lines;
}

std::vector<TParsedLine> PartsOf(const TObjectList& List) {
    std::vector<TParsedLine> Lines;
    for (int Index = 0; Index < List.Count(); ++Index) {
        const TGedLine& Line = List[Index];
        Lines.push_back({Line.Level(), std::string(Line.XRef()), std::string(Line.Tag()),
                         std::string(Line.Value())});
    }
    return Lines;
}

// Reads a file with the given bytes the fast way, into a line list parsed in place.
// The same bytes read from memory must give the same lines.
std::vector<TParsedLine> ReadIntoList(const std::string& Bytes) {
    TTempFolder Folder;
    TObjectList List;
    ReadDefinitionFile(Folder.WriteFile("control.ged", Bytes), List);
    TObjectList FromMemory;
    ReadDefinitionText(Bytes, FromMemory);
    EXPECT_EQ(PartsOf(FromMemory), PartsOf(List)) << "read from memory";
    return PartsOf(List);
}

struct TGrammarCase {
    std::string Line;
    bool Parses;
    TParsedLine Expected;
};

void PrintTo(const TGrammarCase& Case, std::ostream* Stream) {
    *Stream << "'" << Case.Line << "'";
}

class ReadGedGrammar : public testing::TestWithParam<TGrammarCase> {};

TEST_P(ReadGedGrammar, SplitsOneLine) {
    const TGrammarCase& Case = GetParam();
    // The line is followed by a good line: it must be read only when the first parses.
    const std::vector<TParsedLine> Lines = ReadAll(Case.Line + "\r\n0 GROUP after\r\n");
    if (Case.Parses) {
        ASSERT_EQ(Lines.size(), 2u);
        EXPECT_EQ(Lines[0], Case.Expected);
    } else {
        EXPECT_TRUE(Lines.empty());
    }
}

TEST_P(ReadGedGrammar, LineListReadsTheSame) {
    const std::string Bytes = GetParam().Line + "\r\n0 GROUP after\r\n";
    EXPECT_EQ(ReadIntoList(Bytes), ReadAll(Bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadGedGrammar,
    testing::Values(TGrammarCase{"0 @G1@ GROUP Family", true, {0, "G1", "GROUP", "Family"}},
                    TGrammarCase{"   1   FIELD   date  ", true, {1, "", "FIELD", "  date  "}},
                    TGrammarCase{"0GROUP ", true, {0, "", "GROUP", ""}},
                    TGrammarCase{"0 TREE", true, {0, "", "TREE", ""}},
                    TGrammarCase{"12 X y", true, {1, "", "2", "X y"}},
                    TGrammarCase{"0 @@ GROUP x", true, {0, "", "GROUP", "x"}},
                    TGrammarCase{"0 @A B@ RECORD", true, {0, "A B", "RECORD", ""}},
                    TGrammarCase{"0@X@GROUP v", true, {0, "X", "GROUP", "v"}},
                    TGrammarCase{"1 FIELD   ", true, {1, "", "FIELD", "  "}},
                    TGrammarCase{"1\tFIELD x", true, {1, "", "\tFIELD", "x"}},
                    TGrammarCase{"9 @ x @ CONT", true, {9, " x ", "CONT", ""}},
                    TGrammarCase{"0 @ABC RECORD", false, {}}, TGrammarCase{"", false, {}},
                    TGrammarCase{"X 0 GROUP", false, {}}, TGrammarCase{"0", false, {}},
                    TGrammarCase{"0 ", false, {}}, TGrammarCase{"0 @X@ ", false, {}},
                    TGrammarCase{"    ", false, {}}));

struct TFileCase {
    const char* Name;
    std::string Bytes;
    std::vector<TParsedLine> Expected;
};

void PrintTo(const TFileCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class ReadGedFile : public testing::TestWithParam<TFileCase> {};

TEST_P(ReadGedFile, CutsLines) {
    EXPECT_EQ(ReadAll(GetParam().Bytes), GetParam().Expected);
}

TEST_P(ReadGedFile, LineListReadsTheSame) {
    EXPECT_EQ(ReadIntoList(GetParam().Bytes), GetParam().Expected);
}

const std::string ControlZ(1, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    Files, ReadGedFile,
    testing::Values(
        TFileCase{"Empty", "", {}},
        TFileCase{"NoFinalLineEnd",
                  "0 GROUP a\r\n0 RECORD b",
                  {{0, "", "GROUP", "a"}, {0, "", "RECORD", "b"}}},
        TFileCase{"FinalLineEndGivesNoEmptyLine", "0 GROUP a\n", {{0, "", "GROUP", "a"}}},
        TFileCase{"LineFeedOnly",
                  "0 GROUP a\n1 FIELD b\n",
                  {{0, "", "GROUP", "a"}, {1, "", "FIELD", "b"}}},
        TFileCase{"EmptyLineEndsTheList",
                  "0 GROUP a\r\n1 FIELD b\r\n\r\n0 RECORD c\r\n",
                  {{0, "", "GROUP", "a"}, {1, "", "FIELD", "b"}}},
        TFileCase{"LoneCarriageReturnDisappears", "1 FIELD a\rb\r\n", {{1, "", "FIELD", "ab"}}},
        TFileCase{"CarriageReturnsBeforeLineFeed",
                  "1 FIELD a\r\r\n0 GROUP g\n",
                  {{1, "", "FIELD", "a"}, {0, "", "GROUP", "g"}}},
        TFileCase{"ControlZAtLineStartEndsFile",
                  "0 GROUP a\r\n" + ControlZ + "0 RECORD b\r\n",
                  {{0, "", "GROUP", "a"}}},
        TFileCase{"ControlZInsideLineCutsThatLine",
                  "0 GROUP x" + ControlZ + "junk\r\n0 RECORD y\r\n",
                  {{0, "", "GROUP", "x"}, {0, "", "RECORD", "y"}}},
        TFileCase{"SecondControlZInLineEndsFile",
                  "0 GROUP x" + ControlZ + "junk" + ControlZ + "more\r\n0 RECORD y\r\n",
                  {{0, "", "GROUP", "x"}}},
        TFileCase{"LongValueIsWhole",
                  "0 GROUP " + std::string(300, 'v') + "\r\n",
                  {{0, "", "GROUP", std::string(300, 'v')}}},
        TFileCase{"LevelTwoDigitsBeginsTag", "12\r\n", {{1, "", "2", ""}}}),
    [](const testing::TestParamInfo<TFileCase>& Info) { return std::string(Info.param.Name); });

TEST(ReadGedFile, LongLinesAcrossBlocksAreWhole) {
    // Lines much longer than the reader's block, with line ends split across blocks.
    std::string Bytes;
    for (int Index = 0; Index < 3; ++Index) {
        Bytes += "1 CONT " + std::string(400000, static_cast<char>('a' + Index)) + "\r\n";
    }
    const std::vector<TParsedLine> Lines = ReadAll(Bytes);
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Lines[2].Value, std::string(400000, 'c'));
}

// A file of some megabytes is read in blocks: its bytes come whole and in order,
// whatever its size against the blocks, also when it fills the last one exactly.
TEST(ReadGedFile, ABigFileIsReadWholeAndInOrder) {
    TTempFolder Folder;
    std::mt19937 Random(77);
    std::string Bytes;
    while (Bytes.size() < (std::size_t(3) << 20)) {
        Bytes += "1 CONT " + std::to_string(Random()) + "\r\n";
    }
    for (const std::size_t Size :
         {Bytes.size(), std::size_t(2) << 20, (std::size_t(2) << 20) + 3, std::size_t(1)}) {
        const std::string Content = Bytes.substr(0, Size);
        const TGedText Text = ReadDefinitionBytes(Folder.WriteFile("big.ged", Content));
        ASSERT_EQ(Text.Size, Content.size());
        EXPECT_TRUE(std::string_view(Text.Begin(), Text.Size) == Content) << Size << " bytes";
        EXPECT_EQ(Text.End()[0], '\n') << "the text ends in a line feed after its bytes";
    }
}

TEST(ReadGedFile, LastLineOfEveryLengthEndsWithTheFile) {
    // The scan for line ends reads a word at a time: lines that end near the end of
    // the file, with or without a line end, must still end there.
    for (std::size_t Length = 0; Length < 20; ++Length) {
        const std::string Value(Length, 'v');
        for (const std::string Ending : {"", "\r", "\n", "\r\n", "\x1a"}) {
            const std::string Bytes = "0 GROUP g\r\n1 CONT " + Value + Ending;
            const std::vector<TParsedLine> Expected = {{0, "", "GROUP", "g"},
                                                       {1, "", "CONT", Value}};
            EXPECT_EQ(ReadAll(Bytes), Expected) << Length << " bytes";
            EXPECT_EQ(ReadIntoList(Bytes), Expected) << Length << " bytes";
        }
    }
}

TEST(ReadGedFile, CarriageReturnsAndControlZInOneLineAmongOthers) {
    // The lines around a line that must be moved together stay as they were.
    const std::string Bytes = "0 @A\rB@ GR\rOUP v\ra\rl\r\n1 FIELD x\x1a\r\rjunk\n1 FIELD y\n";
    const std::vector<TParsedLine> Expected = {
        {0, "AB", "GROUP", "val"}, {1, "", "FIELD", "x"}, {1, "", "FIELD", "y"}};
    EXPECT_EQ(ReadAll(Bytes), Expected);
    EXPECT_EQ(ReadIntoList(Bytes), Expected);
}

// One line's text parsed by the grammar as the rules state it, a character at a time.
std::optional<TParsedLine> ParseAsStated(const std::string& Line) {
    std::size_t Cursor = 0;
    auto SkipSpaces = [&] {
        while (Cursor + 1 < Line.size() && Line[Cursor] == ' ') {
            ++Cursor;
        }
    };
    SkipSpaces();
    if (Cursor >= Line.size() || Line[Cursor] < '0' || Line[Cursor] > '9') {
        return std::nullopt;
    }
    TParsedLine Parsed{Line[Cursor++] - '0', "", "", ""};
    SkipSpaces();
    if (Cursor < Line.size() && Line[Cursor] == '@') {
        const std::size_t Closing = Line.find('@', Cursor + 1);
        if (Closing == std::string::npos) {
            return std::nullopt;
        }
        Parsed.XRef = Line.substr(Cursor + 1, Closing - Cursor - 1);
        Cursor = Closing + 1;
    }
    SkipSpaces();
    while (Cursor < Line.size() && Line[Cursor] != ' ') {
        Parsed.Tag += Line[Cursor++];
    }
    if (Parsed.Tag.empty()) {
        return std::nullopt;
    }
    Cursor += Cursor < Line.size() ? 1 : 0;
    Parsed.Value = Line.substr(std::min(Cursor, Line.size()));
    return Parsed;
}

struct TStatedRead {
    std::vector<TParsedLine> Lines;
    std::optional<TCutShort> CutShort;
};

// The line cutting as the rules state it, a character at a time, and whether the
// file was cut short: the line that stops the reading, or a line after it before
// the end of the file, has a character other than a space in its text. The random
// files' texts are ASCII or no UTF-8 at all, so that their characters are bytes.
TStatedRead ReadWholeAsStated(const std::string& Bytes) {
    TStatedRead Read;
    std::size_t Position = Bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int Number = 0;
    std::optional<TCutShort> Stopped;
    while (Position < Bytes.size()) {
        if (Bytes[Position] == '\x1a') {
            break;
        }
        std::string Line;
        bool Skipping = false;
        bool FileEnds = false;
        for (; Position < Bytes.size() && Bytes[Position] != '\n'; ++Position) {
            const char Character = Bytes[Position];
            if (Character == '\x1a') {
                FileEnds = Skipping;
                Skipping = true;
            } else if (!Skipping && Character != '\r') {
                Line += Character;
            }
        }
        ++Position;
        ++Number;
        if (!Stopped) {
            if (const std::optional<TParsedLine> Parsed = ParseAsStated(Line)) {
                Read.Lines.push_back(*Parsed);
            } else {
                Stopped = TCutShort{Number, Line.substr(0, 60)};
            }
        }
        if (Stopped && Line.find_first_not_of(' ') != std::string::npos) {
            Read.CutShort = Stopped;
            break;
        }
        if (FileEnds) {
            break;
        }
    }
    return Read;
}

std::vector<TParsedLine> ReadAsStated(const std::string& Bytes) {
    return ReadWholeAsStated(Bytes).Lines;
}

// Where the file with these bytes was cut short, read from a file and from memory.
std::optional<TCutShort> CutShortOf(const std::string& Bytes) {
    TTempFolder Folder;
    TObjectList List;
    const std::optional<TCutShort> CutShort =
        ReadDefinitionFile(Folder.WriteFile("control.ged", Bytes), List);
    TObjectList FromMemory;
    EXPECT_EQ(ReadDefinitionText(Bytes, FromMemory), CutShort) << "read from memory";
    return CutShort;
}

TEST(ReadGedFile, RandomFilesReadAsTheRulesState) {
    // Mostly usual lines, with now and then a character that takes the reader off
    // its quick way: doubled spaces, tabs, carriage returns, Ctrl-Z, @ signs.
    std::mt19937 Random(1118);
    int CutShort = 0;
    const std::string Odd = "  \t\r\x1a@@x\xe9";
    auto Pick = [&](int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(Random); };
    for (int Round = 0; Round < 1000; ++Round) {
        std::string Bytes;
        for (int Line = Pick(8); Line > 0; --Line) {
            std::string Text = std::to_string(Pick(10)) + " ";
            if (Pick(3) == 0) {
                Text += "@X" + std::string(static_cast<std::size_t>(Pick(12)), 'r') + "@ ";
            }
            Text += Pick(2) ? "FIELD" : "CONT";
            if (Pick(4) != 0) {
                Text += " " + std::string(static_cast<std::size_t>(Pick(20)), 'v');
            }
            for (int Change = Pick(3) == 0 ? Pick(3) + 1 : 0; Change > 0; --Change) {
                Text.insert(static_cast<std::size_t>(Pick(static_cast<int>(Text.size()) + 1)), 1,
                            Odd[static_cast<std::size_t>(Pick(static_cast<int>(Odd.size())))]);
            }
            Bytes += Text + (Pick(3) == 0 ? "\n" : "\r\n");
        }
        if (!Bytes.empty() && Pick(2) == 0) {
            Bytes.resize(Bytes.size() - static_cast<std::size_t>(Pick(2) + 1));
        }
        if (Pick(4) == 0) {
            // What may follow the last line: blank lines, or an end of file, alone or
            // before more.
            const std::string Trailers[] = {"\r\n\r\n", "\n   \n", "\r\n  ",
                                            "\n\x1ajunk",   "\n \x1a",  "\r\n\r\n0 GROUP x"};
            Bytes += Trailers[Pick(6)];
        }
        if (Pick(8) == 0) {
            Bytes.insert(0, "\xEF\xBB\xBF");
        }
        const TStatedRead Expected = ReadWholeAsStated(Bytes);
        ASSERT_EQ(ReadAll(Bytes), Expected.Lines) << "round " << Round;
        ASSERT_EQ(ReadIntoList(Bytes), Expected.Lines) << "round " << Round;
        ASSERT_EQ(CutShortOf(Bytes), Expected.CutShort) << "round " << Round;
        CutShort += Expected.CutShort ? 1 : 0;
    }
    EXPECT_GT(CutShort, 100) << "files cut short";
    EXPECT_LT(CutShort, 900) << "files read whole";
}

// Read into a list, longer texts give the lines the rules state, and whoever asked to
// see the bytes is shown them as they are in the file, before the cutter rewrites a
// line with a carriage return or Ctrl-Z inside it: lines that do not parse, a Ctrl-Z
// at the start of a line or twice in one, the last line without a line end.
TEST(ReadGedFile, TextsReadIntoAListAreShownWholeBeforeTheyAreCut) {
    std::mt19937 Random(1219);
    auto Pick = [&](int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(Random); };
    const std::string Odd = "\r\x1a \t@";
    const int OddCount = static_cast<int>(Odd.size());
    for (int Round = 0; Round < 200; ++Round) {
        std::string Bytes;
        const int Lines = 50 + Pick(600);
        const int Ender = Pick(2) == 0 ? Pick(Lines) : -1;
        for (int Line = 0; Line < Lines; ++Line) {
            std::string Text = std::to_string(Pick(10)) + " ";
            if (Pick(3) == 0) {
                Text += "@R" + std::to_string(Pick(100)) + "@ ";
            }
            Text += Pick(2) ? "FIELD" : "CONT";
            Text +=
                " " + std::string(static_cast<std::size_t>(Pick(Pick(20) == 0 ? 300 : 12)), 'v');
            if (Pick(6) == 0) {
                Text.insert(static_cast<std::size_t>(Pick(static_cast<int>(Text.size()) + 1)), 1,
                            Odd[static_cast<std::size_t>(Pick(OddCount))]);
            }
            if (Line == Ender) {
                // The last line parsed, a second Ctrl-Z in it, is still a line.
                const std::string Enders[] = {"\x1a", "x", "   ", "1 @open", "2 END\x1a\x1a"};
                Text = Enders[Pick(5)] + Text;
            }
            Bytes += Text + (Pick(2) == 0 ? "\n" : "\r\n");
        }
        if (Pick(2) == 0) {
            Bytes.resize(Bytes.size() - static_cast<std::size_t>(Pick(2) + 1));
        }
        SCOPED_TRACE("round " + std::to_string(Round));
        TTempFolder Folder;
        TObjectList List;
        std::string Shown;
        const std::optional<TCutShort> CutShort = ReadDefinitionFile(
            Folder.WriteFile("control.ged", Bytes), List, [&](std::string_view Read) { Shown = Read; });
        ASSERT_EQ(Shown, Bytes);
        const TStatedRead Expected = ReadWholeAsStated(Bytes);
        ASSERT_EQ(PartsOf(List), Expected.Lines);
        ASSERT_EQ(CutShort, Expected.CutShort);
        for (int Index = 0; Index < List.Count(); ++Index) {
            ASSERT_EQ(List.ReadPosition(Index), Index);
        }
    }
}

// A file of several megabytes, read from disk as the program reads it, in blocks into
// one buffer cut into lines in place, gives the lines the rules state.
TEST(ReadGedFile, ABigFileReadsAsTheRulesState) {
    std::mt19937 Random(1220);
    auto Pick = [&](int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(Random); };
    std::string Bytes;
    while (Bytes.size() < (std::size_t(5) << 20)) {
        std::string Text = std::to_string(Pick(4)) + " " + (Pick(4) == 0 ? "@R@ " : "") + "FIELD " +
                           std::string(static_cast<std::size_t>(Pick(40)), 'v');
        if (Pick(50) == 0) {
            // After the tag: the line still parses, and the file goes on.
            Text += std::string(1, "\r\x1a\t"[Pick(3)]) + "x";
        }
        Bytes += Text + (Pick(2) == 0 ? "\n" : "\r\n");
    }
    const std::vector<TParsedLine> Expected = ReadAsStated(Bytes);
    ASSERT_GT(Expected.size(), 100'000u);
    EXPECT_EQ(ReadIntoList(Bytes), Expected);
}

struct TCutShortCase {
    const char* Name;
    std::string Bytes;
    // The lines read, and where the file was cut short.
    int Lines;
    std::optional<TCutShort> Expected;
};

void PrintTo(const TCutShortCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class ReadGedCutShort : public testing::TestWithParam<TCutShortCase> {};

TEST_P(ReadGedCutShort, TellsTheLineThatStoppedTheReadingWhenMoreFollows) {
    const TCutShortCase& Case = GetParam();
    EXPECT_EQ(CutShortOf(Case.Bytes), Case.Expected);
    EXPECT_EQ(ReadIntoList(Case.Bytes).size(), static_cast<std::size_t>(Case.Lines));
}

std::string ManyLines(int Count) {
    std::string Bytes;
    for (int Index = 0; Index < Count; ++Index) {
        Bytes += "1 CONT " + std::to_string(Index) + "\r\n";
    }
    return Bytes;
}

const std::string Accented = "\xC3\xA9"; // é in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Files, ReadGedCutShort,
    testing::Values(
        TCutShortCase{"WholeFile", "0 HEAD\r\n0 @P@ RECORD\r\n", 2, std::nullopt},
        TCutShortCase{"BadLineEarly",
                      "0 HEAD\r\nthis line was typed by hand\r\n0 @P@ RECORD\r\n1 FIELD text\r\n",
                      1,
                      TCutShort{2, "this line was typed by hand"}},
        TCutShortCase{"BadLineLate", ManyLines(600) + "  @X@ no level\r\n0 @P@ RECORD\r\n", 600,
                      TCutShort{601, "  @X@ no level"}},
        TCutShortCase{"BadLastLine", "0 HEAD\r\n0 @P@ RECORD\r\nno level", 2,
                      TCutShort{3, "no level"}},
        TCutShortCase{"BadLastLineWithItsEnd", "0 HEAD\r\n0 @Q open\r\n", 1,
                      TCutShort{2, "0 @Q open"}},
        TCutShortCase{"BadFirstLine", "x\r\n", 0, TCutShort{1, "x"}},
        TCutShortCase{"EmptyLineMidFile", "0 HEAD\r\n\r\n0 @P@ RECORD\r\n", 1, TCutShort{2, ""}},
        TCutShortCase{"SpacesMidFile", "0 HEAD\n   \n0 @P@ RECORD\n", 1, TCutShort{2, "   "}},
        TCutShortCase{"TabAtTheEnd", "0 HEAD\r\n\r\n\t\r\n", 1, TCutShort{2, ""}},
        TCutShortCase{"TrailingEmptyLines", "0 HEAD\r\n0 @P@ RECORD\r\n\r\n\r\n", 2, std::nullopt},
        TCutShortCase{"SpacesThenEmptyLines", "0 HEAD\r\n   \r\n\r\n\n  ", 1, std::nullopt},
        TCutShortCase{"CarriageReturnsAloneAreBlank", "0 HEAD\r\n\r\r\n \r \r\n", 1,
                      std::nullopt},
        TCutShortCase{"ControlZEnd", "0 HEAD\r\n\x1a" "0 @P@ RECORD\r\n", 1, std::nullopt},
        TCutShortCase{"ControlZAfterAnEmptyLine", "0 HEAD\r\n\r\n\x1a" "0 @P@ RECORD\r\n", 1,
                      std::nullopt},
        TCutShortCase{"SecondControlZInABlankLineEndsTheFile",
                      "0 HEAD\r\n  \x1ajunk\x1a\r\n0 @P@ RECORD\r\n", 1, std::nullopt},
        TCutShortCase{"OneControlZEndsOnlyTheTextOfItsLine",
                      "0 HEAD\r\n  \x1ajunk\r\n0 @P@ RECORD\r\n", 1, TCutShort{2, "  "}},
        TCutShortCase{"BadLineWithControlZAtTheEnd", "0 HEAD\r\nbad\x1a", 1, TCutShort{2, "bad"}},
        TCutShortCase{"CarriageReturnsLeaveTheText", "0 HEAD\r\nab\rc\rd\r\n", 1,
                      TCutShort{2, "abcd"}},
        TCutShortCase{"ByteOrderMarkIsNoPartOfTheLine", "\xEF\xBB\xBF" "bad\r\n0 HEAD\r\n", 0,
                      TCutShort{1, "bad"}},
        TCutShortCase{"ByteOrderMarkAfterTheStart", "0 HEAD\r\n\xEF\xBB\xBF" "0 @P@ RECORD\r\n",
                      1, TCutShort{2, "\xEF\xBB\xBF" "0 @P@ RECORD"}},
        TCutShortCase{"SixtyCharacters", "0 HEAD\r\n" + std::string(100, 'x') + "\r\n", 1,
                      TCutShort{2, std::string(60, 'x')}},
        TCutShortCase{"SixtyUtf8Characters",
                      "0 HEAD\r\n" + [] {
                          std::string Line;
                          for (int Index = 0; Index < 70; ++Index) {
                              Line += Accented;
                          }
                          return Line;
                      }(),
                      1,
                      TCutShort{2,
                                [] {
                                    std::string Line;
                                    for (int Index = 0; Index < 60; ++Index) {
                                        Line += Accented;
                                    }
                                    return Line;
                                }()}},
        TCutShortCase{"SixtyBytesOfAnotherCodePage", "0 HEAD\r\n" + std::string(70, '\xE9'), 1,
                      TCutShort{2, std::string(60, '\xE9')}},
        TCutShortCase{"SixtyBytesWhenNotAllIsUtf8",
                      "0 HEAD\r\n" + Accented + std::string(70, 'y') + "\xFF", 1,
                      TCutShort{2, Accented + std::string(58, 'y')}}),
    [](const testing::TestParamInfo<TCutShortCase>& Info) { return std::string(Info.param.Name); });

// A byte-order mark at the start of the file is set aside before the first line is
// cut: the lines read are those without it, and the list writes it back first.
TEST(ReadGedFile, AByteOrderMarkIsNoLinesText) {
    // As the list writes them, so that the written form is the file.
    const std::string Lines = "0 HEAD \r\n0 @P@ RECORD \r\n";
    const std::string Bytes = "\xEF\xBB\xBF" + Lines;
    EXPECT_EQ(ReadIntoList(Bytes), ReadIntoList(Lines));
    EXPECT_EQ(ReadAll(Bytes), ReadAll(Lines)) << "line by line too";
    TObjectList List;
    EXPECT_EQ(ReadDefinitionText(Bytes, List), std::nullopt);
    EXPECT_TRUE(List.ByteOrderMark());
    EXPECT_EQ(WriteLines(List), Bytes);
    List.Delete(0);
    List.AddLine(1, "", "FIELD", "text");
    EXPECT_EQ(WriteLines(List), "\xEF\xBB\xBF" "0 @P@ RECORD \r\n1 FIELD text\r\n")
        << "the mark stays first, whatever becomes of the first line";

    TObjectList Moved(std::move(List));
    EXPECT_TRUE(Moved.ByteOrderMark());
    Moved.Clear();
    EXPECT_FALSE(Moved.ByteOrderMark());
    EXPECT_EQ(WriteLines(Moved), "");

    TObjectList Alone;
    EXPECT_EQ(ReadDefinitionText("\xEF\xBB\xBF", Alone), std::nullopt);
    EXPECT_EQ(Alone.Count(), 0);
    EXPECT_EQ(WriteLines(Alone), "\xEF\xBB\xBF");

    // Read after other lines, a file's mark would stand amid them: it goes.
    TObjectList Appended;
    ReadDefinitionText("0 FIRST\r\n", Appended);
    ReadDefinitionText(Bytes, Appended);
    EXPECT_FALSE(Appended.ByteOrderMark());
    EXPECT_EQ(WriteLines(Appended), "0 FIRST \r\n" + Lines);

    // Two bytes of it are no mark, and the first line does not parse.
    TObjectList Partial;
    EXPECT_EQ(ReadDefinitionText("\xEF\xBB" + Lines, Partial),
              (TCutShort{1, "\xEF\xBB" "0 HEAD "}));
    EXPECT_FALSE(Partial.ByteOrderMark());
}

TEST(ReadGedFile, EndOfFileKeepsTheLastLineParts) {
    TTempFolder Folder;
    TReadGed Reader(Folder.WriteFile("control.ged", "0 @P@ RECORD v\r\n"));
    ASSERT_TRUE(Reader.ReadLine());
    EXPECT_FALSE(Reader.ReadLine());
    EXPECT_FALSE(Reader.ReadLine()) << "every read after the end is false again";
    EXPECT_EQ(Reader.GetXRef(), "P");
    EXPECT_EQ(Reader.GetTag(), "RECORD");
    EXPECT_EQ(Reader.GetValue(), "v");
}

TEST(ReadGedErrors, MissingFileNamesFileAndReason) {
    TTempFolder Folder;
    const std::string Missing = PathString(Folder.Path() / "control.ged");
    Testing::ExpectError([&] { TReadGed Reader(Missing); },
                         "Cannot open file " + Missing + ": No such file or directory");
}

// POSIX opens a folder and fails at the read; Windows refuses to open it.
TEST(ReadGedErrors, ReadingAFolderIsAnInputOutputError) {
    TTempFolder Folder;
    const std::string Path = PathString(Folder.Path());
    Testing::ExpectError(
        [&] {
            TReadGed Reader(Path);
            Reader.ReadLine();
        },
        HostPathStyle == TPathStyle::Windows ? "Cannot open file " + Path + ": Permission denied"
                                             : "Cannot read file " + Path + ": Is a directory");
}

// A definition file above 1 GiB is refused by its size, before a byte of it is read
// or memory is taken for it: by the reader, and by a list, which keeps the lines it
// had. The same file within the limit again reads as ever.
TEST(ReadGedErrors, AFileLargerThan1GiBIsRefusedByItsSize) {
    TTempFolder Folder;
    const std::string Path = Folder.WriteFile("control.ged", "0 GROUP g\r\n");
    // Sparse: the zero bytes after the line take no room on the disk.
    std::filesystem::resize_file(FileSystemPath(Path), TReadGed::LargestFileSize + 1);
    const std::string Refusal = "Cannot read file " + Path +
                                ": it is 1073741825 bytes, larger than the 1 GiB a "
                                "definition file may have";
    Testing::ExpectError(
        [&] {
            TReadGed Reader(Path);
            Reader.ReadLine();
        },
        Refusal);
    Testing::ExpectError([&] { ReadDefinitionBytes(Path); }, Refusal);
    TObjectList List;
    ReadDefinitionText("0 RECORD kept\r\n", List);
    Testing::ExpectError([&] { ReadDefinitionFile(Path, List); }, Refusal);
    EXPECT_EQ(PartsOf(List), (std::vector<TParsedLine>{{0, "", "RECORD", "kept"}}));

    std::filesystem::resize_file(FileSystemPath(Path), 11);
    ReadDefinitionFile(Path, List);
    EXPECT_EQ(PartsOf(List),
              (std::vector<TParsedLine>{{0, "", "RECORD", "kept"}, {0, "", "GROUP", "g"}}));
}

// Paths are UTF-8 inside the program, whatever the system's code page.
TEST(ReadGedErrors, FileInAFolderWithAnAccentedNameIsRead) {
    TTempFolder Folder;
    TReadGed Reader(Folder.WriteFile("Zo\xC3\xAB/Quorvale/control.ged", "0 @A@ GROUP\r\n"));
    ASSERT_TRUE(Reader.ReadLine());
    EXPECT_EQ(Reader.GetXRef(), "A");
    EXPECT_FALSE(Reader.ReadLine());
}

} // namespace
} // namespace Orvinder
