// orvinder-cli on definition files off the beaten track: a destination cut short is
// refused by copy and apply with nothing written; read only to be looked at, or as a
// source, it is read up to where it stops, with a warning; a byte-order mark and long
// values come through a copy whole.
#include "CliFixture.h"

#include <algorithm>
#include <optional>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::OutputLines;
using Testing::ReadWholeFile;
using Testing::Strings;

// The lines of a file's bytes, split at CR LF, the last one whatever is left.
Strings SplitLines(const std::string& Bytes) {
    Strings Lines;
    std::size_t Start = 0;
    for (std::size_t End; (End = Bytes.find("\r\n", Start)) != std::string::npos;
         Start = End + 2) {
        Lines.push_back(Bytes.substr(Start, End - Start) + "\r\n");
    }
    if (Start < Bytes.size()) {
        Lines.push_back(Bytes.substr(Start));
    }
    return Lines;
}

struct TDamageCase {
    const char* Name;
    // Damage goes before line Before of Parish's definition file (from 1; one past
    // its last line puts it at the end).
    int Before;
    std::string Damage;
    // The line and beginning the refusal names; none when the file reads whole.
    std::optional<std::pair<int, std::string>> CutShort;
};

const TDamageCase DamageCases[] = {
    {"a bad line early", 3, "this line was typed by hand\r\n",
     std::pair{3, std::string("this line was typed by hand")}},
    {"a bad line late", 170, "  @open GROUP " + std::string(70, 'g') + "\r\n",
     std::pair{170, "  @open GROUP " + std::string(46, 'g')}},
    {"a bad last line", 171, "no level", std::pair{171, std::string("no level")}},
    {"an empty line mid-file", 24, "\r\n", std::pair{24, std::string()}},
    {"a Ctrl-Z end", 171, "\x1a" "0 @LOST@ GROUP \r\n", std::nullopt},
    {"trailing empty lines", 171, "\r\n   \r\n\r\n", std::nullopt},
};

class DamagedFileTest : public CliTest {
protected:
    void SetUp() override {
        Source = Example("Heritage");
        Clean = Example("Parish", "Clean");
    }

    // A copy of Parish, in the folder Name, with the case's damage.
    std::string Damaged(const std::string& Name, const TDamageCase& Case) {
        Strings Lines = SplitLines(
            ReadWholeFile(std::filesystem::path(ORVINDER_EXAMPLES_DIR) / "Parish" / "control.ged"));
        EXPECT_EQ(Lines.size(), 170u);
        Lines.insert(Lines.begin() + (Case.Before - 1), Case.Damage);
        std::string Bytes;
        for (const std::string& Line : Lines) {
            Bytes += Line;
        }
        return PathString(FileSystemPath(Folder.WriteFile(Name + "/control.ged", Bytes))
                              .parent_path());
    }

    // The definition file of a database folder, as the program names it.
    static std::string DefinitionFile(const std::string& Database) {
        return PathString(FileSystemPath(Database) / "control.ged");
    }

    static std::string Refusal(const std::string& Database, const std::pair<int, std::string>& At) {
        return DefinitionFile(Database) + " cannot be read whole: line " +
               std::to_string(At.first) + " is not a definition line (\"" + At.second +
               "\"). It may not be the Destination; nothing was changed.";
    }

    static std::string Warning(const std::string& Database,
                               const std::pair<int, std::string>& At) {
        return "Warning: " + DefinitionFile(Database) + " cannot be read whole: line " +
               std::to_string(At.first) + " is not a definition line (\"" + At.second +
               "\"). Only the lines before it are read.";
    }

    std::string Source;
    std::string Clean;
};

const Strings CopyNodes = {"Groups/COORDINATES", "--include=yes"};

TEST_F(DamagedFileTest, CopyAndApplyRefuseADestinationCutShortAndWriteNothing) {
    // What the copy writes into Parish unharmed.
    ASSERT_EQ(Copy(Source, Clean, CopyNodes).Status, 0);
    const std::string CleanSaved = ReadWholeFile(Clean + "/control.ged");
    const std::string PlanFile = Folder.WriteFile(
        "plans/p.json", R"({"orvinder-plan": 1, "source": "../Heritage",
            "nodes": ["Groups/COORDINATES"], "include": "yes", "replace": "no"})");
    int Index = 0;
    for (const TDamageCase& Case : DamageCases) {
        SCOPED_TRACE(Case.Name);
        const std::string ByCopy = Damaged("ByCopy" + std::to_string(Index), Case);
        const std::string ByApply = Damaged("ByApply" + std::to_string(Index), Case);
        ++Index;
        const auto Before = Snapshot();
        const auto Copied = Copy(Source, ByCopy, CopyNodes);
        const auto Applied = Cli({"apply", PlanFile, ByApply});
        if (!Case.CutShort) {
            EXPECT_EQ(Copied.Status, 0) << Copied.Err;
            EXPECT_EQ(Applied.Status, 0) << Applied.Err;
            EXPECT_EQ(Applied.Out, "saved " + ByApply + ": 1 copied, 0 replaced\n");
            EXPECT_EQ(ReadWholeFile(ByCopy + "/control.ged"), CleanSaved)
                << "the lines of the file, and nothing after its end";
            EXPECT_EQ(ReadWholeFile(ByApply + "/control.ged"), CleanSaved);
            continue;
        }
        const std::string CopyRefusal = Refusal(ByCopy, *Case.CutShort);
        EXPECT_EQ(Copied.Status, 1);
        EXPECT_EQ(Copied.Out, "");
        EXPECT_EQ(OutputLines(Copied.Err), Strings{"Error: " + CopyRefusal});
        const std::string ApplyRefusal = Refusal(ByApply, *Case.CutShort);
        EXPECT_EQ(Applied.Status, 1);
        EXPECT_EQ(Applied.Out, "failed " + ByApply + ": " + ApplyRefusal + "\n");
        EXPECT_EQ(OutputLines(Applied.Err), Strings{ByApply + ": Error: " + ApplyRefusal});
        EXPECT_EQ(Snapshot(), Before) << "nothing written anywhere";
    }
}

TEST_F(DamagedFileTest, ShowCompareAndDiffLookAtItWithAWarning) {
    const TDamageCase& Case = DamageCases[1];
    const std::string Dest = Damaged("Dest", Case);
    const auto Before = Snapshot();
    const std::string Warned = Warning(Dest, *Case.CutShort);

    const auto Shown = Cli({"show", Dest});
    EXPECT_EQ(Shown.Status, 0);
    EXPECT_EQ(OutputLines(Shown.Err), Strings{Warned});
    EXPECT_EQ(Shown.Out, Cli({"show", Clean}).Out.replace(0, 5, "Dest"))
        << "the lines before the last one are those of Parish";

    const auto Compared = Cli({"compare", Source, Dest, "--only=new"});
    EXPECT_EQ(Compared.Status, 1);
    EXPECT_EQ(OutputLines(Compared.Err), Strings{Warned});
    EXPECT_EQ(Compared.Out, Cli({"compare", Source, Clean, "--only=new"}).Out);

    const auto Across = Cli({"compare", Source, Clean, Dest});
    EXPECT_EQ(OutputLines(Across.Err), Strings{Warned});

    const auto Diffed = Cli({"diff", Source, Dest, "Groups/COORDINATES"});
    EXPECT_EQ(Diffed.Status, 1);
    EXPECT_EQ(OutputLines(Diffed.Err), Strings{Warned});
    EXPECT_EQ(Snapshot(), Before) << "looking writes nothing";

    // Cut short early, the destination lacks what comes after the line.
    const std::string Early = Damaged("Early", DamageCases[0]);
    const auto EarlyShown = Cli({"show", Early});
    EXPECT_EQ(EarlyShown.Status, 0);
    EXPECT_EQ(OutputLines(EarlyShown.Out),
              (Strings{"Early", "  Groups", "    NAME", "Reports 0/20", "Tables 0/20"}));
}

TEST_F(DamagedFileTest, ASourceCutShortIsCopiedFromWithOneWarningForEachCommand) {
    const TDamageCase Case{"a bad line in the source", 60, "stop\r\n",
                           std::pair{60, std::string("stop")}};
    Strings Lines = SplitLines(ReadWholeFile(Source + "/control.ged"));
    Lines.insert(Lines.begin() + (Case.Before - 1), Case.Damage);
    std::string Bytes;
    for (const std::string& Line : Lines) {
        Bytes += Line;
    }
    const std::string Damaged =
        PathString(FileSystemPath(Folder.WriteFile("Damaged/control.ged", Bytes)).parent_path());
    const std::string Warned = Warning(Damaged, *Case.CutShort);

    const auto Copied = Copy(Damaged, Clean, CopyNodes);
    EXPECT_EQ(Copied.Status, 0) << Copied.Err;
    EXPECT_EQ(OutputLines(Copied.Err), Strings{Warned});
    const std::string PlanFile = Folder.WriteFile(
        "plans/p.json", R"({"orvinder-plan": 1, "source": "../Damaged",
            "nodes": ["Groups/COORDINATES"], "include": "yes", "replace": "no"})");
    const std::string Other = Example("Parish", "Other");
    const auto Applied = Cli({"apply", PlanFile, Other, Clean});
    EXPECT_EQ(OutputLines(Applied.Err), Strings{Warned}) << "the source is read once";
    EXPECT_EQ(OutputLines(Applied.Out),
              (Strings{"saved " + Other + ": 1 copied, 0 replaced", "unchanged " + Clean}));
    EXPECT_EQ(OutputLines(Cli({"compare", Damaged, Clean}).Err), Strings{Warned});
}

// Notepad's byte-order mark and values longer than 255 characters, one in the
// destination and one copied from the source: all come through a copy whole.
TEST_F(DamagedFileTest, AByteOrderMarkAndLongValuesComeThroughACopy) {
    const std::string LongNote = "2 NOTE " + std::string(300, 'n') + "\r\n";
    Strings Lines = SplitLines(ReadWholeFile(Clean + "/control.ged"));
    Lines.insert(Lines.begin() + 3, LongNote); // after NAME's first field
    std::string Bytes;
    for (const std::string& Line : Lines) {
        Bytes += Line;
    }
    const std::string Plain =
        PathString(FileSystemPath(Folder.WriteFile("Plain/control.ged", Bytes)).parent_path());
    const std::string Marked = PathString(
        FileSystemPath(Folder.WriteFile("Marked/control.ged", "\xEF\xBB\xBF" + Bytes))
            .parent_path());
    Strings SourceLines = SplitLines(ReadWholeFile(Source + "/control.ged"));
    const auto Coordinates = std::find(SourceLines.begin(), SourceLines.end(),
                                       "0 @COORDINATES@ GROUP \r\n");
    ASSERT_NE(Coordinates, SourceLines.end());
    const std::string CopiedNote = "2 NOTE " + std::string(280, 'c') + "\r\n";
    SourceLines.insert(Coordinates + 2, CopiedNote); // after its first field
    std::string SourceBytes;
    for (const std::string& Line : SourceLines) {
        SourceBytes += Line;
    }
    Folder.WriteFile("Heritage/control.ged", SourceBytes);

    for (const std::string& Dest : {Plain, Marked}) {
        const auto Result = Copy(Source, Dest, CopyNodes);
        ASSERT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");
    }
    const std::string Saved = ReadWholeFile(Plain + "/control.ged");
    const Strings SavedLines = SplitLines(Saved);
    EXPECT_EQ(std::count(SavedLines.begin(), SavedLines.end(), LongNote), 1);
    EXPECT_EQ(std::count(SavedLines.begin(), SavedLines.end(), CopiedNote), 1);
    EXPECT_EQ(SavedLines.size(), Lines.size() + 7) << "the six lines of COORDINATES and its note";
    EXPECT_EQ(ReadWholeFile(Marked + "/control.ged"), "\xEF\xBB\xBF" + Saved);
    EXPECT_EQ(ReadWholeFile(Marked + "/control.gbk"), "\xEF\xBB\xBF" + Bytes);
}

} // namespace
} // namespace Orvinder
