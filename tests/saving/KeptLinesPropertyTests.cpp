// What a copy and a save promise the lines they do not copy, over random destinations:
// each is written back with its level, cross-reference, tag and whole value, in its
// order; and a destination cut short is never written at all.
#include "copying/CopySession.h"
#include "dialogs/Messages.h"
#include "saving/HostFileSystem.h"
#include "saving/Save.h"
#include "support/GedBuilder.h"
#include "support/HostFiles.h"
#include "support/RandomDialogs.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace Orvinder {
namespace {

using Testing::Dump;
using Testing::FileBytes;
using Testing::ReadWholeFile;
using Strings = std::vector<std::string>;
using Testing::TRandomDialogs;

// Groups with long notes, records with pictures, and a chart.
const Strings KeptSource = {
    "0 HEAD",
    "0 @GAMMA@ GROUP",
    "1 FIELD text",
    "2 NOTE " + std::string(400, 'g'),
    "0 @DELTA@ GROUP",
    "1 FIELD PERSON",
    "0 @PERSON@ RECORD",
    "1 FIELD text",
    "1 @Card@ PICTURE " + std::string(260, 'c'),
    "2 CONT c1",
    "1 @Photo@ PICTURE p",
    "0 @PLACE@ RECORD",
    "1 FIELD date",
    "0 ACHART",
    "1 BRIEF b",
};

struct TRandomDest {
    std::string Bytes;
    // The lines as far as they are read, as Dump gives them.
    Strings Lines;
    bool CutShort = false;
};

class TDestGenerator {
public:
    explicit TDestGenerator(std::mt19937& Random) : Random(Random) {}

    TRandomDest Make() {
        Strings Lines = {"0 HEAD"};
        for (const std::string& Name : Some({"ADDRESS", "GAMMA", "NAME"})) {
            Lines.push_back("0 @" + Name + "@ GROUP");
            Lines.push_back("1 FIELD text");
            if (Chance(50)) {
                Lines.push_back("2 NOTE " + Value());
            }
        }
        Lines.push_back("0 @SEX@ CHOICE");
        Lines.push_back("1 VALUE " + Value());
        for (const std::string& Name : Some({"OLD", "PERSON", "HOUSE"})) {
            Lines.push_back("0 @" + Name + "@ RECORD");
            Lines.push_back("1 FIELD date");
            for (const std::string& Picture : Some({"Card", "Photo"})) {
                Lines.push_back("1 @" + Picture + "@ PICTURE " + Value());
                if (Chance(50)) {
                    Lines.push_back("2 CONT " + Value());
                }
            }
        }
        Lines.push_back("0 ACHART");
        if (Chance(50)) {
            Lines.push_back("1 BRIEF " + Value());
        }

        TRandomDest Dest;
        Dest.Lines = Lines;
        std::vector<std::string> Written;
        for (const std::string& Line : Lines) {
            // Spaced and ended otherwise now and then: the save rewrites such a line
            // in its own form, with the same parts.
            std::string Text = Line;
            if (Chance(10)) {
                Text.insert(1, " ");
            }
            Written.push_back(Text + (Chance(10) ? "\n" : "\r\n"));
        }
        if (Chance(30)) {
            // Something that does not parse before one of the lines, or at the end.
            const std::string Damage[] = {"this line was typed by hand", "", "   ", "x@y", "@"};
            const std::string& Bad = Damage[Pick(5)];
            const std::size_t At = 1 + Pick(static_cast<int>(Written.size()));
            Dest.CutShort = At < Written.size() || Bad.find_first_not_of(' ') != std::string::npos;
            Dest.Lines.resize(At);
            Written.insert(Written.begin() + static_cast<std::ptrdiff_t>(At), Bad + "\r\n");
        } else if (Chance(30)) {
            const std::string Ends[] = {"\r\n\r\n", "  \r\n\r\n   ", "\x1a" "0 @LOST@ GROUP\r\n",
                                        "\r\n\x1a" "junk"};
            Written.push_back(Ends[Pick(4)]);
        }
        for (const std::string& Text : Written) {
            Dest.Bytes += Text;
        }
        if (Chance(25)) {
            Dest.Bytes.insert(0, "\xEF\xBB\xBF");
        }
        return Dest;
    }

private:
    bool Chance(int Percent) { return Pick(100) < Percent; }
    int Pick(int Count) { return std::uniform_int_distribution<int>(0, Count - 1)(Random); }

    Strings Some(const Strings& From) {
        Strings Chosen;
        for (const std::string& Text : From) {
            if (Chance(60)) {
                Chosen.push_back(Text);
            }
        }
        return Chosen;
    }

    // Mostly short; now and then far longer than a byte's count.
    std::string Value() {
        const int Length = Chance(20) ? 250 + Pick(800) : 1 + Pick(12);
        std::string Text;
        for (int Index = 0; Index < Length; ++Index) {
            Text += static_cast<char>('a' + Pick(26));
        }
        return Text;
    }

    std::mt19937& Random;
};

// Whether Part stands in Whole in its order, other lines between.
bool InOrderWithin(const Strings& Part, const Strings& Whole) {
    std::size_t Next = 0;
    for (const std::string& Line : Whole) {
        if (Next < Part.size() && Line == Part[Next]) {
            ++Next;
        }
    }
    return Next == Part.size();
}

TEST(KeptLinesProperty, LinesNoCopyTouchedAreWrittenBackAndACutShortFileNever) {
    std::mt19937 Random(3131);
    TDestGenerator Generator(Random);
    int Saves = 0;
    int Refused = 0;
    int LongKept = 0;
    int LongCopied = 0;
    const Strings SourceLines = Dump(Testing::Lines(KeptSource));
    for (int Round = 0; Round < 150; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        const TRandomDest Dest = Generator.Make();
        Testing::TTempFolder Folder;
        const std::string SourceFile =
            Folder.WriteFile("Source/control.ged", FileBytes(KeptSource));
        const std::string DestFile = Folder.WriteFile("Dest/control.ged", Dest.Bytes);
        TRandomDialogs Answers(Random);
        TWatchedDialogs Dialogs(Answers);
        TCopySession Session(Dialogs);
        Session.SourceChosen(SourceFile);
        Session.DestinationChosen(DestFile);
        if (Dest.CutShort) {
            ++Refused;
            ASSERT_EQ(Dialogs.ProblemCount(), 1);
            EXPECT_TRUE(Dialogs.FirstProblem().starts_with(
                DestFile + " cannot be read whole: line " + std::to_string(Dest.Lines.size() + 1) +
                " is not a definition line"))
                << Dialogs.FirstProblem();
            EXPECT_EQ(Session.DestFile(), "");
        } else {
            ASSERT_EQ(Dialogs.ProblemCount(), 0) << Dialogs.FirstProblem();
            ASSERT_EQ(Dump(Session.DestLines()), Dest.Lines) << "read whole";
        }
        for (const TTreeNode Node : NodesInOrder(Session.SourceTree())) {
            Session.SourceTree().Select(Node);
            Session.SourceSelected();
            Session.Copy();
        }
        std::set<int> Removed;
        Session.ForEachRemovedReadLine([&](int Position, const TGedLine&) {
            Removed.insert(Position);
        });
        THostFileSystem Files;
        SaveChanges(Session, Files);
        const std::string Saved = ReadWholeFile(DestFile);
        if (Dest.CutShort) {
            EXPECT_FALSE(Session.Modified());
            EXPECT_EQ(Saved, Dest.Bytes) << "never written";
            EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "Dest" / "control.gbk"));
            continue;
        }
        if (Saved == Dest.Bytes) {
            continue;
        }
        ++Saves;
        EXPECT_EQ(Saved.starts_with("\xEF\xBB\xBF"), Dest.Bytes.starts_with("\xEF\xBB\xBF"));
        TObjectList ReadBack;
        EXPECT_EQ(ReadDefinitionText(Saved, ReadBack), std::nullopt);
        Strings Kept;
        for (std::size_t Index = 0; Index < Dest.Lines.size(); ++Index) {
            if (Removed.count(static_cast<int>(Index)) == 0) {
                Kept.push_back(Dest.Lines[Index]);
                LongKept += Dest.Lines[Index].size() > 255 ? 1 : 0;
            }
        }
        const Strings Written = Dump(ReadBack);
        EXPECT_TRUE(InOrderWithin(Kept, Written));
        // A copy brings the source's lines as they are: a line of neither file, such
        // as a value cut short, is a fault.
        for (const std::string& Line : Written) {
            const bool FromSource = std::find(SourceLines.begin(), SourceLines.end(), Line) !=
                                    SourceLines.end();
            EXPECT_TRUE(FromSource || std::find(Kept.begin(), Kept.end(), Line) != Kept.end())
                << Line;
            LongCopied += FromSource && Line.size() > 255 ? 1 : 0;
        }
    }
    EXPECT_GT(Refused, 20);
    EXPECT_GT(Saves, 50);
    EXPECT_GT(LongKept, 50);
    EXPECT_GT(LongCopied, 50);
}

} // namespace
} // namespace Orvinder
