// orvinder-cli's usage, version, database arguments and the show command, run end to end.
#include "CliFixture.h"
#include "cli/CommandLine.h"
#include "paths/PathRules.h"

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::OutputLines;
using Testing::Strings;

TEST_F(CliTest, HelpPrintsTheUsageOnStandardOutput) {
    const auto Result = Cli({"--help"});
    EXPECT_EQ(Result.Status, 0);
    // The whole output is compared with the text the library gives, so a stray line before or
    // after it fails the test.
    EXPECT_EQ(Result.Out, UsageText());
    EXPECT_EQ(Result.Err, "");
    // Written out here because the comparison above would follow a change of the text without
    // complaint. The index 2 is the third line; at() throws if there are fewer.
    EXPECT_EQ(OutputLines(Result.Out).at(2),
              "  orvinder-cli copy SOURCE DESTINATION NODE... [--include=ask|yes|no] "
              "[--replace=ask|yes|no] [--dry-run] [--diff]");
}

TEST_F(CliTest, VersionIsTheProjectVersionAndTheLicence) {
    const auto Result = Cli({"--version"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "orvinder-cli " ORVINDER_PROJECT_VERSION "\n"
                          "License GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://gnu.org/licenses/gpl.html>\n");
    EXPECT_EQ(Result.Err, "");
}

// One wrong command line, without the program's name, and the words expected between "Error: " and
// the line end.
struct TUsageCase {
    Strings Arguments;
    std::string Reason;
};

// Arguments are checked before any database is looked at: "a" and "b" do not exist.
TEST_F(CliTest, UsageErrorsExitWithTwoAndPointToTheHelpOnStandardError) {
    const std::vector<TUsageCase> Cases = {
        {{}, "no command"},
        {{"list"}, "unknown command \"list\""},
        {{"--help", "show"}, "--help takes no arguments"},
        {{"--version", "x"}, "--version takes no arguments"},
        {{"show"}, "show takes one DATABASE"},
        {{"show", "a", "b"}, "show takes one DATABASE"},
        {{"show", "a", "--dry-run"}, "show takes no option --dry-run"},
        {{"copy", "a", "b"}, "copy takes SOURCE, DESTINATION and at least one NODE"},
        {{"copy", "a", "--dry-run", "b"}, "copy takes SOURCE, DESTINATION and at least one NODE"},
        {{"copy", "a", "b", "Records/X", "--include=maybe"},
         "--include takes ask, yes or no, not \"maybe\""},
        {{"copy", "a", "b", "Records/X", "--replace="}, "--replace takes ask, yes or no, not \"\""},
        {{"copy", "a", "b", "Records/X", "--replace"}, "unknown option --replace"},
        {{"copy", "a", "b", "Records/X", "--force"}, "unknown option --force"},
        {{"copy", "a", "b", "Records/X\\Y"},
         "NODE Records/X\\Y: a \"\\\" must be followed by \"/\" or \"\\\""},
        {{"copy", "a", "b", "Records/X\\"},
         "NODE Records/X\\: a \"\\\" must be followed by \"/\" or \"\\\""},
        {{"copy", "a", "b", "Records/X", "--json"}, "unknown option --json"},
        {{"show", "a", "--only=new"}, "show takes no option --only=new"},
        {{"compare", "a"}, "compare takes SOURCE and DESTINATION"},
        {{"compare", "--json", "a"}, "compare takes SOURCE and DESTINATION"},
        {{"compare", "a", "b", "--only=bogus"},
         "--only takes new, same, differs, no-owner or no-script, not \"bogus\""},
        {{"compare", "a", "b", "--only=new,"},
         "--only takes new, same, differs, no-owner or no-script, not \"\""},
        {{"compare", "a", "b", "--only=New"},
         "--only takes new, same, differs, no-owner or no-script, not \"New\""},
        {{"compare", "a", "b", "--only"}, "compare takes no option --only"},
        {{"compare", "a", "b", "--dry-run"}, "compare takes no option --dry-run"},
    };
    for (const TUsageCase& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, 2) << Case.Reason;
        // The one line, and where to read more, not the whole usage.
        EXPECT_EQ(Result.Err,
                  "Error: " + Case.Reason + "\nTry 'orvinder-cli --help' for more information.\n");
        EXPECT_EQ(Result.Out, "") << Case.Reason;
    }
}

TEST_F(CliTest, ArgumentsThatNameNoDefinitionFileAreRefused) {
    Database("Real", {"0 HEAD"});
    Folder.WriteFile("Empty/notes.txt", "");
    std::filesystem::create_directories(Folder.Path() / "Nested/control.ged");
    // The window's rule and message: a folder stands for its control.ged, any other
    // path for the file itself, and where no file is, the error of opening it.
    const std::string Here = PathString(std::filesystem::current_path() / "control.ged");
    const struct {
        std::string Argument;
        std::string Error;
    } Cases[] = {
        {Path("Missing"), "Cannot open file " + Path("Missing") + ": No such file or directory"},
        {Path("Missing/control.ged"),
         "Cannot open file " + Path("Missing/control.ged") + ": No such file or directory"},
        {Path("Empty"),
         "Cannot open file " + Path("Empty/control.ged") + ": No such file or directory"},
        {Path("Nested"), "Cannot open file " + Path("Nested/control.ged") + ": Is a directory"},
        {"", "Cannot open file " + Here + ": No such file or directory"},
    };
    ASSERT_FALSE(std::filesystem::exists(Here)) << "the tests run where no database is";
    for (const auto& Case : Cases) {
        const std::string Expected = "Error: " + Case.Error + "\n";
        const auto Shown = Cli({"show", Case.Argument});
        EXPECT_EQ(Shown.Status, 1) << Case.Argument;
        EXPECT_EQ(Shown.Err, Expected);
        EXPECT_EQ(Shown.Out, "");

        const auto AsDestination = Cli({"copy", Path("Real"), Case.Argument, "Records/X"});
        EXPECT_EQ(AsDestination.Status, 1) << Case.Argument;
        EXPECT_EQ(AsDestination.Err, Expected);
    }
}

// Only a control.ged is a definition file: any other file named, the back-up among
// them, is refused before anything is read or written.
TEST_F(CliTest, FileThatIsNoDefinitionFileIsNoDatabase) {
    const std::string Heritage = Example("Heritage");
    const std::string Parish = Example("Parish");
    Folder.WriteFile("Parish/control.gbk",
                     Testing::ReadWholeFile(FileSystemPath(Parish + "/control.ged")));
    Folder.WriteFile("notes/mydata.txt", "0 HEAD\r\n0 @NOTE@ GROUP\r\n");
    Folder.WriteFile("Other/other.ged", "0 HEAD\r\n");
    const auto Refusal = [](const std::string& File) {
        return "Error: Cannot open file " + File +
               ": Not a database: a database is a folder that holds control.ged, or that "
               "folder's control.ged\n";
    };
    const auto Before = Snapshot();
    if (HostPathStyle == TPathStyle::Posix && std::filesystem::exists("/etc/passwd")) {
        const auto Shown = Cli({"show", "/etc/passwd"});
        EXPECT_EQ(Shown.Status, 1);
        EXPECT_EQ(Shown.Err, Refusal("/etc/passwd"));
        EXPECT_EQ(Shown.Out, "");
    }
    for (const std::string Name : {"Parish/control.gbk", "notes/mydata.txt", "Other/other.ged"}) {
        for (const Strings& Arguments :
             {Strings{"copy", Heritage, Path(Name), "Records/SOURCE"},
              Strings{"copy", Path(Name), Parish, "Records/SOURCE"}, Strings{"show", Path(Name)},
              Strings{"compare", Heritage, Path(Name)},
              Strings{"diff", Heritage, Path(Name), "Records/SOURCE"}}) {
            const auto Result = Cli(Arguments);
            EXPECT_EQ(Result.Status, Arguments[0] == "copy" || Arguments[0] == "show" ? 1 : 2)
                << Arguments[0] << " " << Name;
            EXPECT_EQ(Result.Err, Refusal(Path(Name))) << Arguments[0];
            EXPECT_EQ(Result.Out, "") << Arguments[0];
        }
    }
    EXPECT_EQ(Snapshot(), Before) << "nothing written";
}

TEST_F(CliTest, DefinitionFileNamedInAnyCaseIsRead) {
    Database("Real", {"0 HEAD"});
    Folder.WriteFile("Other/CONTROL.GED", "0 HEAD\r\n");
    const struct {
        std::string Argument;
        std::string Root;
    } Cases[] = {
        {Path("Other/CONTROL.GED"), "Other"},
        {Path("Real/control.ged/"), "Real"},
        {Path("Empty/../Real/./"), "Real"},
    };
    for (const auto& Case : Cases) {
        const auto Shown = Cli({"show", Case.Argument});
        EXPECT_EQ(Shown.Status, 0) << Case.Argument;
        EXPECT_EQ(Shown.Err, "");
        EXPECT_EQ(Shown.Out, Case.Root + "\nReports 0/20\nTables 0/20\n");
    }
}

TEST_F(CliTest, DefinitionFileThatCannotBeReadIsAnError) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "Windows has no /proc; a locked definition file stands in for it there";
    }
    // Reading /proc/self/mem from its start fails with an input/output error, for
    // root too.
    std::filesystem::create_directories(Folder.Path() / "Broken");
    // The link gives a control.ged that is there and can be opened, so the failure comes from
    // reading it and not from finding it.
    std::filesystem::create_symlink("/proc/self/mem", Folder.Path() / "Broken/control.ged");
    const auto Result = Cli({"show", Path("Broken")});
    EXPECT_EQ(Result.Status, 1);
    // The message names the path below the given database, not the target of the link, and ends
    // with the system's own words for the error.
    EXPECT_EQ(Result.Err,
              "Error: Cannot read file " + Path("Broken/control.ged") + ": Input/output error\n");
    EXPECT_EQ(Result.Out, "");
}

// A definition file above 1 GiB is refused as a read error, as source and as
// destination, and nothing is written.
TEST_F(CliTest, DefinitionFileLargerThan1GiBIsAnError) {
    const std::string Huge = Database("Huge", {"0 @R@ RECORD"});
    std::filesystem::resize_file(Folder.Path() / "Huge/control.ged", (std::uintmax_t(1) << 30) + 1);
    const std::string Real = Database("Real", {"0 @R@ RECORD"});
    const std::string Expected = "Error: Cannot read file " + Path("Huge/control.ged") +
                                 ": it is 1073741825 bytes, larger than the 1 GiB a definition "
                                 "file may have\n";
    for (const Strings& Arguments :
         {Strings{"show", Huge}, Strings{"copy", Huge, Real, "Records/R"},
          Strings{"copy", Real, Huge, "Records/R"}}) {
        const auto Result = Cli(Arguments);
        EXPECT_EQ(Result.Status, 1) << Arguments[0];
        EXPECT_EQ(Result.Err, Expected) << Arguments[0];
        EXPECT_EQ(Result.Out, "") << Arguments[0];
    }
    // Listed by name only: the big file is not read to show that it stayed.
    Strings Files;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Folder.Path())) {
        std::string Name = PathString(std::filesystem::relative(Entry.path(), Folder.Path()));
        std::replace(Name.begin(), Name.end(), '\\', '/'); // as on POSIX
        Files.push_back(Name);
    }
    std::sort(Files.begin(), Files.end());
    EXPECT_EQ(Files, (Strings{"Huge", "Huge/control.ged", "Real", "Real/control.ged"}));
    EXPECT_EQ(LinesOf("Real/control.ged"), Strings{"0 @R@ RECORD"});
}

TEST_F(CliTest, ShowPrintsTheDestinationTreeIndentedWithItsCounts) {
    // A picture without a name gives an empty text, still indented; a report that
    // comes before its record is listed nowhere and not counted; a choice is no node.
    const std::string Folder = Database(
        "Small", {"0 HEAD", "0 @R0@ REPORT", "1 FOR PERSON", "0 @G@ GROUP", "1 PICTURE no name",
                  "0 @C@ CHOICE", "0 @PERSON@ RECORD", "1 @P@ PLANPIC", "0 @T@ TABLE",
                  "1 FOR person", "0 @R1@ REPORT", "1 FOR PERSON", "0 TREE", "1 BRIEF x"});
    // The variable Folder is the path of the small database and hides the fixture's member of that
    // name for the rest of the test.
    const auto Result = Cli({"show", Folder});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    // R0 comes before PERSON and is left out, R1 comes after it and is listed, hence 1/20 for the
    // reports. The table says "person" in small letters and still finds PERSON. Reports stand
    // before Tables although the table comes first in the text, and the nameless picture is the
    // line of eight spaces. C appears nowhere.
    EXPECT_EQ(OutputLines(Result.Out),
              (Strings{"Small", "  Groups", "    G", "      Pictures", "        ", "  Records",
                       "    PERSON", "      Plan Pictures", "        P", "      Reports",
                       "        R1", "      Tables", "        T", "  Charts", "    Trees",
                       "      Pictures", "        BRIEF", "Reports 1/20", "Tables 1/20"}));
}

// So many nodes that the tree is written in many pieces: every line, in tree order,
// as for a small tree.
TEST_F(CliTest, ShowOfABigDatabasePrintsEveryNodeInOrder) {
    // The definition lines and the expected output grow side by side, so each record adds to both
    // lists in the same step.
    Strings Text = {"0 HEAD", "0 @G@ GROUP", "1 @Label@ PICTURE x"};
    Strings Expected = {"Big", "  Groups", "    G", "      Pictures", "        Label", "  Records"};
    constexpr int Records = 20000;
    for (int Number = 0; Number < Records; ++Number) {
        const std::string Name = "REC" + std::to_string(Number);
        Text.push_back("0 @" + Name + "@ RECORD");
        Expected.push_back("    " + Name);
        // Every third record, from REC0 on, has no picture and so no Pictures line: REC0 is one
        // line, while REC1 is followed by Pictures and Card1. A piece lost or put in the wrong
        // place therefore cannot go unnoticed among equal blocks.
        if (Number % 3 != 0) {
            Text.push_back("1 @Card" + std::to_string(Number) + "@ PICTURE c");
            Expected.insert(Expected.end(),
                            {"      Pictures", "        Card" + std::to_string(Number)});
        }
    }
    // The chart comes after the last record, so the end of the tree is checked as well as its long
    // middle part.
    Text.insert(Text.end(), {"0 ACHART", "1 BRIEF b"});
    Expected.insert(Expected.end(), {"  Charts", "    Ancestor Chart", "      Pictures",
                                     "        BRIEF", "Reports 0/20", "Tables 0/20"});
    // Of the 20000 records 6667 have no picture and 13333 have one, which makes 46666 lines for
    // the records and 46678 with the six lines before and the six after them.
    const auto Result = Cli({"show", Database("Big", Text)});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    // Compared to a plain true or false, so that a failure prints the short message and not the
    // two long lists.
    EXPECT_TRUE(OutputLines(Result.Out) == Expected) << "the output differs";
}

// A file of no bytes, without even the HEAD line, is still a database. No category is printed for
// it, but the two count lines are.
TEST_F(CliTest, ShowOfAnEmptyDefinitionFileIsTheRootAlone) {
    Folder.WriteFile("Blank/control.ged", "");
    const auto Result = Cli({"show", Path("Blank")});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "Blank\nReports 0/20\nTables 0/20\n");
}

// The working folder, put back at the end of the test.
class TWorkingFolder {
public:
    // Notes the folder at the start, before the test has had a chance to change it.
    TWorkingFolder() : Saved(std::filesystem::current_path()) {}
    // Runs however the test ends, early return included, so later tests in this process start from
    // the same folder. It also runs before the fixture's temporary folder is destroyed, so the
    // process is not left standing inside it.
    ~TWorkingFolder() { std::filesystem::current_path(Saved); }
    // Not copied, since a second object would set the folder back once more at the end of its own
    // life.
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    // Kept as a path object, so it goes back to the system in the form in which it came.
    std::filesystem::path Saved;
};

TEST_F(CliTest, RootTextIsTheFolderNameHoweverTheDatabaseIsWritten) {
    // With nothing but a HEAD line the output is the root text and the two counts, so the
    // comparison below is about the root text.
    Database("Parish", {"0 HEAD"});
    const TWorkingFolder Working;
    // Leads from the folder the tests run in to the database, and may climb through several ".."
    // on the way.
    std::string Relative = PathString(
        std::filesystem::relative(FileSystemPath(Path("Parish")), std::filesystem::current_path()));
    // An empty result means that the two paths have no common root, not that they are the same
    // folder.
    if (Relative.empty()) {
        // No relative path leads to another drive (Wine runs the tests on Z:,
        // with the temporary folder on C:): the program starts beside it instead.
        std::filesystem::current_path(Folder.Path());
        // From the temporary folder the bare name is enough.
        Relative = "Parish";
    }
    // Taken as plain text, the last parts of these would be "Parish", nothing, ".", "control.ged"
    // and "Parish" again. The program has to work out the folder itself before it can name it.
    for (const std::string& Argument :
         {Path("Parish"), Path("Parish/"), Path("Parish/."), Path("Parish/control.ged"),
          Path("Parish/../Parish"), Relative}) {
        const auto Result = Cli({"show", Argument});
        EXPECT_EQ(Result.Status, 0) << Argument;
        // The argument is added to the message because the comparison is the same for each form
        // and would not tell which one failed.
        EXPECT_EQ(Result.Out, "Parish\nReports 0/20\nTables 0/20\n") << Argument;
    }
}

TEST_F(CliTest, ShowOfTheDestinationExample) {
    // Example gives the scratch copy the same folder name as the original, and that name is the
    // root line expected below.
    const auto Result = Cli({"show", Example("Parish")});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    // The counts can be checked against the list: 14 reports under PERSON, 3 under FAMILY and 1
    // under CHURCH make 18, and Census and Incumbents are the 2 tables. Banns occurs twice under
    // FAMILY, as a picture and as a report, because names are separate for each kind. A change to
    // the example database has to be repeated here.
    EXPECT_EQ(OutputLines(Result.Out), (Strings{
                                           "Parish",
                                           "  Groups",
                                           "    NAME",
                                           "      Pictures",
                                           "        Formal",
                                           "    EVENT",
                                           "      Pictures",
                                           "        Line",
                                           "    MEMORIAL",
                                           "      Pictures",
                                           "        Stone",
                                           "  Records",
                                           "    PERSON",
                                           "      Pictures",
                                           "        Portrait",
                                           "        Register",
                                           "      Plan Pictures",
                                           "        Pew",
                                           "      Reports",
                                           "        Birthdays",
                                           "        Baptisms",
                                           "        Burials",
                                           "        Memorials",
                                           "        Surnames",
                                           "        Infants",
                                           "        Strangers",
                                           "        Godparents",
                                           "        Paupers",
                                           "        Yearly",
                                           "        Twins",
                                           "        Boys",
                                           "        Girls",
                                           "        Unbaptised",
                                           "      Tables",
                                           "        Census",
                                           "    FAMILY",
                                           "      Pictures",
                                           "        Banns",
                                           "      Reports",
                                           "        Marriages",
                                           "        Banns",
                                           "        Couples",
                                           "    CHURCH",
                                           "      Pictures",
                                           "        Notice",
                                           "      Reports",
                                           "        Registers",
                                           "      Tables",
                                           "        Incumbents",
                                           "  Charts",
                                           "    Ancestor Chart",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "    Descendant Chart",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "        DETAILED",
                                           "    Trees",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "Reports 18/20",
                                           "Tables 2/20",
                                       }));
}

TEST_F(CliTest, ShowOfTheSourceExample) {
    // Names the definition file itself and not its folder, unlike the test above; the root line is
    // still the folder's name.
    const auto Result = Cli({"show", Example("Heritage") + "/control.ged"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    // Here too the counts follow from the list: 3 reports under PERSON and 1 each under FAMILY,
    // PLACE and SOURCE make 6; 2 tables under PERSON and 1 each under FAMILY and PLACE make 4. A
    // kind that a record does not have gets no heading, as with SOURCE, which has neither plan
    // pictures nor tables. Pictures with names of their own, such as Banner and Heading, stand
    // beside the fixed names in the charts.
    EXPECT_EQ(OutputLines(Result.Out), (Strings{
                                           "Heritage",
                                           "  Groups",
                                           "    NAME",
                                           "      Pictures",
                                           "        Formal",
                                           "        Index",
                                           "    EVENT",
                                           "      Pictures",
                                           "        Line",
                                           "    RESIDENCE",
                                           "      Pictures",
                                           "        Summary",
                                           "    COORDINATES",
                                           "      Pictures",
                                           "        Grid",
                                           "    OCCUPATION",
                                           "      Pictures",
                                           "        Trade",
                                           "  Records",
                                           "    PERSON",
                                           "      Pictures",
                                           "        Portrait",
                                           "        Card",
                                           "      Plan Pictures",
                                           "        Household",
                                           "      Reports",
                                           "        Birthdays",
                                           "        Longevity",
                                           "        Ancestry",
                                           "      Tables",
                                           "        Census",
                                           "        Lifespans",
                                           "    FAMILY",
                                           "      Pictures",
                                           "        Wedding",
                                           "      Plan Pictures",
                                           "        Hearth",
                                           "      Reports",
                                           "        Anniversaries",
                                           "      Tables",
                                           "        Children",
                                           "    PLACE",
                                           "      Pictures",
                                           "        Gazetteer",
                                           "      Plan Pictures",
                                           "        Map",
                                           "      Reports",
                                           "        Gazetteer",
                                           "      Tables",
                                           "        Parishes",
                                           "    SOURCE",
                                           "      Pictures",
                                           "        Citation",
                                           "      Reports",
                                           "        Bibliography",
                                           "  Charts",
                                           "    Ancestor Chart",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "        DETAILED",
                                           "        Banner",
                                           "    Descendant Chart",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "        DETAILED",
                                           "    Trees",
                                           "      Pictures",
                                           "        BRIEF",
                                           "        NORMAL",
                                           "        DETAILED",
                                           "        Heading",
                                           "Reports 6/20",
                                           "Tables 4/20",
                                       }));
}

} // namespace
} // namespace Orvinder
