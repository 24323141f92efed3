// orvinder-cli on Windows end to end: definition files that another program holds open,
// the text written to a file, and definition files named in capitals.
#include "CliFixture.h"
#include "platform/WindowsText.h"
#include "support/HeldFileWindows.h"

#include <nlohmann/json.hpp>
#include <windows.h>

namespace Orvinder {
namespace {

using nlohmann::json;
using Testing::CliTest;
using Testing::OutputLines;
using Testing::ReadWholeFile;
using Testing::ShareReadWrite;
using Testing::Strings;
using Testing::THeldFile;

// A program that holds the file for itself alone shares nothing.
constexpr DWORD ShareNothing = 0;

// A definition file that another program holds for itself alone cannot be
// opened: the error names the file and the C library's reason.
TEST_F(CliTest, DefinitionFileHeldAloneElsewhereCannotBeOpened) {
    const std::string Held = Database("Held", {"0 HEAD", "0 @G@ GROUP"});
    const THeldFile Holder(Path("Held/control.ged"), ShareNothing);
    const auto Result = Cli({"show", Held});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "Error: Cannot open file " + Path("Held/control.ged") + ": Permission denied\n");
    EXPECT_EQ(Result.Out, "");
}

// The destination held open by another program cannot be replaced: the command
// fails with the system's reason, the definition file keeps its content, the
// back-up holds the same, and nothing else is left. Once the file is let go the
// same command saves.
TEST_F(CliTest, DestinationHeldOpenIsNotReplaced) {
    const Strings ToLines = {"0 HEAD", "0 @R@ RECORD ", "0 TRLR "};
    const std::string From = Database("From", {"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"});
    const std::string To = Database("To", ToLines);
    THeldFile Holder(Path("To/control.ged"), ShareReadWrite);
    const auto Refused = Cli({"copy", From, To, "Records/PLACE"});
    EXPECT_EQ(Refused.Status, 1);
    // Named for the definition file, not for the new file renamed onto it.
    const std::string Start = "Error: Rename file " + Path("To/control.ged") + ": ";
    EXPECT_TRUE(Refused.Err == Start + SystemMessage(ERROR_ACCESS_DENIED) + "\n" ||
                Refused.Err == Start + SystemMessage(ERROR_SHARING_VIOLATION) + "\n")
        << Refused.Err;
    EXPECT_EQ(Snapshot(),
              (std::map<std::string, std::string>{
                  {"From/control.ged", Joined({"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"})},
                  {"To/control.gbk", Joined(ToLines)},
                  {"To/control.ged", Joined(ToLines)}}));

    Holder.Close();
    const auto Saved = Cli({"copy", From, To, "Records/PLACE"});
    EXPECT_EQ(Saved.Status, 0) << Saved.Err;
    EXPECT_EQ(LinesOf("To/control.ged"), (Strings{"0 HEAD ", "0 @R@ RECORD ", "0 @PLACE@ RECORD ",
                                                  "1 FIELD text", "0 TRLR "}));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Path("To/control.gbk"))), Joined(ToLines))
        << "a new run makes its back-up anew, of the file as it stood";
}

// Names as Quorvale writes them, in the ANSI code page Windows 1252 (0xE9 "e"
// with an acute, 0x80 the euro sign, which Latin-1 lacks), beside a name that a
// UTF-8 program wrote and a folder name beyond ASCII.
class AnsiNamesTest : public CliTest {
protected:
    void SetUp() override {
        if (::GetACP() != 1252) {
            GTEST_SKIP() << "the names are written in the code page Windows 1252, not "
                         << ::GetACP();
        }
        Source = Database("H\xC3\xA9ritage",
                          {"0 HEAD", "0 @Caf\xE9@ GROUP", "1 FIELD text", "0 @Th\xC3\xA9@ GROUP",
                           "0 @INN@ RECORD", "1 FIELD Caf\xE9", "0 @\x80uro@ REPORT", "1 FOR INN"});
        Dest = Database("Paroisse", {"0 HEAD", "0 @K@ CHOICE ", "0 @R@ RECORD ", "0 TRLR "});
    }

    std::string Source;
    std::string Dest;
};

// Whatever goes to a file is UTF-8: the folder name as it is, each name of the
// definition file read in the ANSI code page unless it is UTF-8 already, in the
// plain output and in the JSON alike.
TEST_F(AnsiNamesTest, StandardOutputToAFileIsUtf8) {
    const auto Shown = Cli({"show", Source});
    EXPECT_EQ(Shown.Status, 0) << Shown.Err;
    EXPECT_EQ(OutputLines(Shown.Out),
              (Strings{"H\xC3\xA9ritage", "  Groups", "    Caf\xC3\xA9", "    Th\xC3\xA9",
                       "  Records", "    INN", "      Reports", "        \xE2\x82\xACuro",
                       "Reports 1/20", "Tables 0/20"}));

    const auto ShownJson = Cli({"show", Source, "--json"});
    EXPECT_EQ(ShownJson.Status, 0) << ShownJson.Err;
    const json Tree = json::parse(ShownJson.Out).at("tree");
    EXPECT_EQ(Tree.at("text"), "H\xC3\xA9ritage");
    EXPECT_EQ(Tree.at("children").at(0).at("children").at(0).at("text"), "Caf\xC3\xA9");
    EXPECT_EQ(Tree.at("children").at(0).at("children").at(1).at("text"), "Th\xC3\xA9");

    const auto Compared = Cli({"compare", Source, Dest});
    EXPECT_EQ(Compared.Status, 1) << Compared.Err;
    EXPECT_EQ(OutputLines(Compared.Out),
              (Strings{"new Groups/Caf\xC3\xA9", "new Groups/Th\xC3\xA9", "new Records/INN",
                       "no-owner Records/INN/Reports/\xE2\x82\xACuro"}));
    const auto ComparedJson = Cli({"compare", Source, Dest, "--json", "--only=no-owner"});
    EXPECT_EQ(json::parse(ComparedJson.Out).at(0).at("path"),
              json({"Records", "INN", "Reports", "\xE2\x82\xACuro"}));
}

// The messages on standard error, and the diff of a copy, are UTF-8 the same way.
TEST_F(AnsiNamesTest, StandardErrorAndTheDiffToAFileAreUtf8) {
    const auto Asked = Copy(Source, Dest, {"Records/INN"});
    EXPECT_EQ(Asked.Status, 1);
    EXPECT_EQ(Asked.Err, "Error: a question needs an answer: Include Group/Record Caf\xC3\xA9 "
                         "(use --include or --replace)\n");

    const auto Diffed = Copy(Source, Dest, {"Records/INN", "--include=yes", "--diff", "--dry-run"});
    EXPECT_EQ(Diffed.Status, 0) << Diffed.Err;
    EXPECT_EQ(OutputLines(Diffed.Err), (Strings{"Confirm: Include Group/Record Caf\xC3\xA9 [Yes]",
                                                "Dry run: nothing was written"}));
    EXPECT_NE(Diffed.Out.find("\n+0 @Caf\xC3\xA9@ GROUP \n"), std::string::npos) << Diffed.Out;
    EXPECT_NE(Diffed.Out.find("\n+1 FIELD Caf\xC3\xA9\n"), std::string::npos) << Diffed.Out;

    // What is written is the file's own bytes.
    const auto Copied = Copy(Source, Dest, {"Records/INN", "--include=yes"});
    EXPECT_EQ(Copied.Status, 0) << Copied.Err;
    EXPECT_EQ(LinesOf("Paroisse/control.ged"),
              (Strings{"0 HEAD ", "0 @Caf\xE9@ GROUP ", "1 FIELD text", "0 @K@ CHOICE ",
                       "0 @R@ RECORD ", "0 @INN@ RECORD ", "1 FIELD Caf\xE9", "0 TRLR "}));
}

// File names on Windows ignore case: a definition file named in capitals, as
// Windows programs often write it, is the definition file, read and saved, and
// the same file as the folder's control.ged.
TEST_F(CliTest, DefinitionFileNamedInCapitalsIsTheDefinitionFile) {
    const std::string From = Database("From", {"0 HEAD", "0 @PLACE@ RECORD", "1 FIELD text"});
    const std::string To = Database("To", {"0 HEAD", "0 @R@ RECORD ", "0 TRLR "});
    const std::string Capitals = Path("To/CONTROL.GED");

    const auto Shown = Cli({"show", Capitals});
    EXPECT_EQ(Shown.Status, 0) << Shown.Err;
    EXPECT_EQ(Shown.Out, "To\n  Records\n    R\nReports 0/20\nTables 0/20\n");

    const auto Same = Copy(To, Capitals, {"Records/PLACE"});
    EXPECT_EQ(Same.Status, 1);
    EXPECT_EQ(Same.Err, "Warning: Destination may not be same as Source\n");

    const auto Copied = Copy(Path("From/Control.Ged"), Capitals, {"Records/PLACE"});
    EXPECT_EQ(Copied.Status, 0) << Copied.Err;
    EXPECT_EQ(Copied.Err, "");
    EXPECT_EQ(LinesOf("To/control.ged"), (Strings{"0 HEAD ", "0 @R@ RECORD ", "0 @PLACE@ RECORD ",
                                                  "1 FIELD text", "0 TRLR "}));
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Path("To/control.gbk"))),
              "0 HEAD\r\n0 @R@ RECORD \r\n0 TRLR \r\n")
        << "the back-up of the file as it stood";
}

} // namespace
} // namespace Orvinder
