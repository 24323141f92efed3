// orvinder-cli compare and show --json end to end: the printed nodes, the paths copy takes,
// the JSON documents and the exit statuses.
#include "CliFixture.h"
#include "paths/PathRules.h"

#include <nlohmann/json.hpp>

namespace Orvinder {
namespace {

using nlohmann::json;
using Testing::CliTest;
using Testing::OutputLines;
using Testing::RunProgram;
using Testing::Strings;

// The node texts that the path of a compare line names, split as copy splits them.
Strings PathsOf(const std::string& Output, const std::string& Status) {
    Strings Paths;
    for (const std::string& Line : OutputLines(Output)) {
        // The space is part of the match, so a status counts only as a whole word. The cut drops
        // the word and that one space, and later spaces stay: "new Records/C D" gives "Records/C
        // D".
        if (Line.starts_with(Status + " ")) {
            Paths.push_back(Line.substr(Status.size() + 1));
        }
    }
    return Paths;
}

TEST_F(CliTest, CompareOfTheExamplesListsEveryCopyableNodeInTreeOrder) {
    const auto Result = Cli({"compare", Example("Heritage"), Example("Parish")});
    EXPECT_EQ(Result.Status, 1) << "Parish lacks some nodes";
    EXPECT_EQ(Result.Err, "");
    const Strings Lines = OutputLines(Result.Out);
    ASSERT_EQ(Lines.size(), 44u);
    EXPECT_EQ(Strings(Lines.begin(), Lines.begin() + 7),
              (Strings{"differs Groups/NAME", "differs Groups/NAME/Pictures/Formal",
                       "new Groups/NAME/Pictures/Index", "differs Groups/EVENT",
                       "differs Groups/EVENT/Pictures/Line", "new Groups/RESIDENCE",
                       "no-owner Groups/RESIDENCE/Pictures/Summary"}));
    EXPECT_EQ(
        Strings(Lines.end() - 4, Lines.end()),
        (Strings{"same Charts/Trees/Pictures/BRIEF", "differs Charts/Trees/Pictures/NORMAL",
                 "no-script Charts/Trees/Pictures/DETAILED", "new Charts/Trees/Pictures/Heading"}));
}

// A chart script that the chart lacks is not new: copy refuses it with its reason.
TEST_F(CliTest, CompareCallsAChartScriptWithNoneToReplaceNoScript) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Result = Cli({"compare", Source, Dest, "--only=no-script"});
    EXPECT_EQ(Result.Status, 1) << "other nodes are new or differ";
    EXPECT_EQ(OutputLines(Result.Out), (Strings{"no-script Charts/Ancestor Chart/Pictures/DETAILED",
                                                "no-script Charts/Trees/Pictures/DETAILED"}));
    for (const std::string& Node : PathsOf(Result.Out, "no-script")) {
        const auto Copy = Cli({"copy", Source, Dest, Node, "--dry-run"});
        EXPECT_EQ(Copy.Status, 1);
        EXPECT_EQ(Copy.Err, "Error: cannot copy " + Node + ": " +
                                Node.substr(7, Node.find("/Pictures") - 7) +
                                " of Parish has no such script to replace\n");
    }
    // Nothing but no-script nodes differs from a source without the scripts: none
    // is a difference for the exit status, as a missing owner is none.
    const std::string Lean = Database("Lean", {"0 HEAD", "0 ACHART", "1 BRIEF b"});
    const std::string Rich = Database("Rich", {"0 HEAD", "0 ACHART", "1 BRIEF b", "1 NORMAL n"});
    const auto Only = Cli({"compare", Rich, Lean});
    EXPECT_EQ(Only.Status, 0);
    EXPECT_EQ(Only.Out, "same Charts/Ancestor Chart/Pictures/BRIEF\n"
                        "no-script Charts/Ancestor Chart/Pictures/NORMAL\n");
}

// What compare promises: each node it calls new is one that copy takes (or refuses
// for want of room), and after the copy it is the same.
TEST_F(CliTest, EveryNewNodeOfCompareIsOneThatCopyTakes) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Compared = Cli({"compare", Source, Dest, "--only=new"});
    const Strings New = PathsOf(Compared.Out, "new");
    ASSERT_EQ(New.size(), OutputLines(Compared.Out).size()) << "--only=new prints new nodes only";
    ASSERT_GT(New.size(), 10u);
    int Copied = 0;
    for (const std::string& Node : New) {
        const auto Copy = Cli({"copy", Source, Dest, Node, "--include=no", "--dry-run"});
        if (Copy.Status == 0) {
            ++Copied;
            continue;
        }
        EXPECT_TRUE(Copy.Err.starts_with("Warning: Too many Reports\n"))
            << Node << ": " << Copy.Err;
    }
    EXPECT_GT(Copied, 10);

    // A copy that is made turns its node from new to the same.
    ASSERT_EQ(Cli({"copy", Source, Dest, "Records/FAMILY/Pictures/Wedding"}).Status, 0);
    const auto After = Cli({"compare", Source, Dest, "--only=same"});
    EXPECT_EQ(PathsOf(After.Out, "same"),
              (Strings{"Records/FAMILY/Pictures/Wedding", "Charts/Trees/Pictures/BRIEF"}));
}

// A slash or backslash inside a text gets a backslash before it, and a space stays bare. The text
// Back\/Slash therefore prints as Back\\\/Slash. The destination spells its group a/b, yet compare
// pairs it with A/B: the line says differs, not new, and shows the source's spelling. The choice
// SEX gets no line.
TEST_F(CliTest, ComparePrintsPathsWithTheEscapesThatCopyTakes) {
    const std::string From =
        Database("From", {"0 HEAD", "0 @A/B@ GROUP", "1 @x\\y@ PICTURE", "0 @SEX@ CHOICE",
                          "0 @C D@ RECORD", "1 @Back\\/Slash@ PICTURE", "0 ACHART"});
    const std::string To =
        Database("To", {"0 HEAD", "0 @a/b@ GROUP", "0 @SEX@ CHOICE", "0 @C D@ RECORD", "0 ACHART"});
    const auto Result = Cli({"compare", From, To});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(OutputLines(Result.Out),
              (Strings{"differs Groups/A\\/B", "new Groups/A\\/B/Pictures/x\\\\y",
                       "differs Records/C D", "new Records/C D/Pictures/Back\\\\\\/Slash"}));
    // The listed paths, cut after the status as a script cuts them, name the nodes.
    for (const std::string& Node : PathsOf(Result.Out, "new")) {
        const auto Copy = Cli({"copy", From, To, Node, "--dry-run"});
        EXPECT_EQ(Copy.Status, 0) << Node << ": " << Copy.Err;
    }
}

// Status 0 means that no listed node needs attention and 1 that at least one is not the same; the
// next test covers 2 for trouble. Each case also checks that a mere difference prints nothing to
// the error output.
TEST_F(CliTest, CompareExitsAsDiffDoes) {
    const Strings Base = {"0 HEAD", "0 @G@ GROUP", "1 @P@ PICTURE", "0 @SEX@ CHOICE", "0 ACHART"};
    const std::string Same = Database("Same", Base);
    const std::string Copy = Database("Copy", Base);
    // The added x changes only the picture P, but its group G is reported as differing as well,
    // because a group is compared together with its items.
    const std::string Differs =
        Database("Differs", {"0 HEAD", "0 @G@ GROUP", "1 @P@ PICTURE x", "0 @SEX@ CHOICE"});
    const std::string Lacking = Database("Lacking", {"0 HEAD", "0 @SEX@ CHOICE"});
    // T belongs to R through its OF line. Lacking has neither of them, so R is new and T is
    // no-owner.
    const std::string OnlyOrphans =
        Database("Orphans", {"0 HEAD", "0 @R@ RECORD", "0 @T@ TABLE", "1 OF R", "0 @SEX@ CHOICE"});
    struct TCase {
        std::string Why;
        Strings Arguments;
        int Status;
        std::string Out;
    };
    // --only filters the lines and leaves the status alone. Given twice, the option adds up:
    // "no-owner,new" followed by "new" still prints both kinds, and in tree order, not in the
    // order the statuses were named.
    const std::vector<TCase> Cases = {
        {"all the same", {"compare", Same, Copy}, 0, "same Groups/G\nsame Groups/G/Pictures/P\n"},
        {"a differing item, and so its group",
         {"compare", Same, Differs},
         1,
         "differs Groups/G\ndiffers Groups/G/Pictures/P\n"},
        {"a new group",
         {"compare", Same, Lacking},
         1,
         "new Groups/G\nno-owner Groups/G/Pictures/P\n"},
        {"--only does not change the status",
         {"compare", Same, Lacking, "--only=no-owner"},
         1,
         "no-owner Groups/G/Pictures/P\n"},
        {"statuses named twice and in any order",
         {"compare", Same, Lacking, "--only=no-owner,new", "--only=new"},
         1,
         "new Groups/G\nno-owner Groups/G/Pictures/P\n"},
        {"no node of those statuses", {"compare", Same, Copy, "--only=new"}, 0, ""},
        {"no-owner alone is nothing to copy",
         {"compare", OnlyOrphans, Lacking},
         1,
         "new Records/R\nno-owner Records/R/Tables/T\n"},
        {"a source with nothing to copy", {"compare", Lacking, Same}, 0, ""},
    };
    for (const TCase& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, Case.Status) << Case.Why;
        EXPECT_EQ(Result.Out, Case.Out) << Case.Why;
        EXPECT_EQ(Result.Err, "") << Case.Why;
    }
}

TEST_F(CliTest, CompareTroubleExitsWithTwo) {
    const std::string Real = Database("Real", {"0 HEAD"});
    struct TCase {
        Strings Arguments;
        std::string Err;
    };
    std::vector<TCase> Cases = {
        {{"compare", Real, Path("Missing")},
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {{"compare", Path("Missing"), Real},
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {{"compare", Real, Real + "/control.ged"},
         "Warning: Destination may not be same as Source\n"},
    };
    // Windows has no /proc to give a file whose reading fails.
    if (HostPathStyle == TPathStyle::Posix) {
        std::filesystem::create_directories(Folder.Path() / "Broken");
        std::filesystem::create_symlink("/proc/self/mem", Folder.Path() / "Broken/control.ged");
        Cases.push_back(
            {{"compare", Real, Path("Broken")},
             "Error: Cannot read file " + Path("Broken/control.ged") + ": Input/output error\n"});
    }
    for (const TCase& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, 2) << Case.Err;
        EXPECT_EQ(Result.Err, Case.Err);
        EXPECT_EQ(Result.Out, "");
    }

    // Output that cannot be written is trouble too, not a difference (shown with
    // the POSIX shell and /dev/full, which Windows lacks).
    if (HostPathStyle == TPathStyle::Posix) {
        const auto Full = RunProgram(
            "/bin/sh", {"-c", std::string(ORVINDER_CLI_PATH) + " compare \"$0\" \"$1\" >/dev/full",
                        Example("Heritage"), Example("Parish")});
        EXPECT_EQ(Full.Status, 2);
        EXPECT_EQ(Full.Err, "Error: cannot write the standard output\n");
    }
}

// Paths are arrays of raw texts here, so A/B carries no path escape; the doubled backslash in x\\y
// is JSON's own. Groups and records have a null owner, while items name theirs.
TEST_F(CliTest, CompareJsonIsAnArrayOfNodesWithPlainTexts) {
    const std::string From =
        Database("From", {"0 HEAD", "0 @A/B@ GROUP", "1 @x\\y@ PICTURE", "0 @SEX@ CHOICE",
                          "0 @R@ RECORD", "0 @T@ TABLE", "1 OF R", "0 ACHART", "1 BRIEF b"});
    const std::string To = Database("To", {"0 HEAD", "0 @SEX@ CHOICE", "0 ACHART", "1 BRIEF c"});
    const auto Result = Cli({"compare", From, To, "--json"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    // Both sides are parsed first, so spacing and the order of keys do not matter, but the order
    // of the nodes does.
    EXPECT_EQ(json::parse(Result.Out), json::parse(R"([
        {"status": "new", "path": ["Groups", "A/B"], "kind": "group", "owner": null},
        {"status": "no-owner", "path": ["Groups", "A/B", "Pictures", "x\\y"], "kind": "picture",
         "owner": "A/B"},
        {"status": "new", "path": ["Records", "R"], "kind": "record", "owner": null},
        {"status": "no-owner", "path": ["Records", "R", "Tables", "T"], "kind": "table",
         "owner": "R"},
        {"status": "differs", "path": ["Charts", "Ancestor Chart", "Pictures", "BRIEF"],
         "kind": "chart-script", "owner": "Ancestor Chart"}
    ])"));
    // The single newline is the one that ends the output, so the whole array stands on one line.
    EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 1) << "one document";

    const auto Only = Cli({"compare", From, To, "--json", "--only=differs"});
    EXPECT_EQ(Only.Status, 1);
    // The ASSERT stops the test before the index below reads a node that is not there.
    ASSERT_EQ(json::parse(Only.Out).size(), 1u);
    EXPECT_EQ(json::parse(Only.Out)[0]["kind"], "chart-script");
    const auto None = Cli({"compare", From, To, "--json", "--only=same"});
    // When the filter leaves nothing, the output is still a valid document, whereas the plain form
    // prints nothing at all.
    EXPECT_EQ(None.Out, "[]\n");
}

// Walks the JSON tree as show prints the tree: two spaces per level.
void AddLines(const json& Node, int Depth, Strings& Lines) {
    // Exactly two members are allowed, so a leaf must carry a children array too, even an empty
    // one. A failed ASSERT leaves only this call and not the test, and it compiles only in a
    // function that returns void.
    ASSERT_EQ(Node.size(), 2u) << Node.dump();
    Lines.push_back(std::string(static_cast<std::size_t>(Depth) * 2, ' ') +
                    Node.at("text").get<std::string>());
    for (const json& Child : Node.at("children")) {
        AddLines(Child, Depth + 1, Lines);
    }
}

TEST_F(CliTest, ShowJsonHoldsTheTreeAndTheCountsThatShowPrints) {
    // Name is a std::string built from each literal, because the braces hold plain character
    // pointers.
    for (const std::string Name : {"Heritage", "Parish"}) {
        const std::string Database = Example(Name);
        const auto Plain = Cli({"show", Database});
        const auto Json = Cli({"show", Database, "--json"});
        EXPECT_EQ(Json.Status, 0);
        EXPECT_EQ(Json.Err, "");
        const json Document = json::parse(Json.Out);
        Strings Lines;
        AddLines(Document.at("tree"), 0, Lines);
        // The plain output ends with two count lines that share one limit. Parish, with 18 reports
        // and a limit of 20, must give "Reports 18/20".
        Lines.push_back("Reports " + std::to_string(Document.at("reports").get<int>()) + "/" +
                        std::to_string(Document.at("limit").get<int>()));
        Lines.push_back("Tables " + std::to_string(Document.at("tables").get<int>()) + "/" +
                        std::to_string(Document.at("limit").get<int>()));
        EXPECT_EQ(Lines, OutputLines(Plain.Out)) << Name;
        // The four members are tree, reports, tables and limit, so a further one fails here until
        // this test takes it into account.
        EXPECT_EQ(Document.size(), 4u);
    }
}

TEST_F(CliTest, JsonTextsThatAreNoUtf8ComeOutAsReplacementCharacters) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "on Windows such texts are read in the ANSI code page (AnsiNamesTest)";
    }
    // The plain output keeps the bytes; JSON holds only text.
    const std::string Db =
        Database("Bytes", {"0 HEAD", "0 @Caf\xe9@ GROUP", "0 @Caf\xc3\xa9@ GROUP"});
    const auto Plain = Cli({"show", Db});
    EXPECT_EQ(OutputLines(Plain.Out).at(2), "    Caf\xe9");
    const auto Json = Cli({"show", Db, "--json"});
    EXPECT_EQ(Json.Status, 0);
    const json Groups = json::parse(Json.Out).at("tree").at("children").at(0).at("children");
    EXPECT_EQ(Groups.at(0).at("text"), "Caf\xef\xbf\xbd");
    EXPECT_EQ(Groups.at(1).at("text"), "Caf\xc3\xa9");
}

// The README's example, run as written there.
TEST_F(CliTest, ReadmeExampleCopiesEveryNewReportOfTheMaster) {
    if (HostPathStyle == TPathStyle::Windows) {
        GTEST_SKIP() << "the README's example is a POSIX shell script";
    }
    const std::string Master = Example("Heritage");
    const std::string Parish = Example("Parish");
    // cut drops the status but keeps spaces within the path. The pattern takes a text as a run of
    // plain characters or escaped pairs, so an escaped slash does not end it. IFS= and -r keep
    // blanks and backslashes as printed. A refused copy ends in the echo, so the loop goes on.
    const std::string Script = R"(
orvinder-cli compare "$master" "$parish" --only=new | cut -d' ' -f2- |
    grep -E '^Records/([^/\\]|\\.)*/Reports/([^/\\]|\\.)*$' |
    while IFS= read -r node; do
        orvinder-cli copy "$master" "$parish" "$node" || echo "not copied: $node" >&2
    done
)";
    // The expectation is taken before the script runs, since the script changes Parish. It is the
    // list of new nodes less the two reports that still fit.
    Strings StillNew = PathsOf(Cli({"compare", Master, Parish}).Out, "new");
    std::erase_if(StillNew, [](const std::string& Node) {
        return Node == "Records/PERSON/Reports/Longevity" ||
               Node == "Records/PERSON/Reports/Ancestry";
    });
    // The script calls orvinder-cli by its bare name, so the folder of the program under test goes
    // first on the PATH.
    const std::string Folder = std::filesystem::path(ORVINDER_CLI_PATH).parent_path().string();
    const auto Result =
        RunProgram("/bin/bash", {"-c", "PATH=\"" + Folder + ":$PATH\" master=\"" + Master +
                                           "\" parish=\"" + Parish + "\"; " + Script});
    // Parish holds 18 reports: two fit, the third meets the limit.
    EXPECT_EQ(OutputLines(Result.Err),
              (Strings{"Warning: Too many Reports",
                       "Error: Records/FAMILY/Reports/Anniversaries failed; nothing was written",
                       "not copied: Records/FAMILY/Reports/Anniversaries"}));
    // Each pass of the loop is a command of its own, so the two reports copied earlier stay when
    // the third fails. Within a single copy command the same failure would discard all three.
    EXPECT_EQ(PathsOf(Cli({"compare", Master, Parish}).Out, "new"), StillNew);
    EXPECT_NE(Cli({"show", Parish}).Out.find("\nReports 20/20\n"), std::string::npos);
}

} // namespace
} // namespace Orvinder
