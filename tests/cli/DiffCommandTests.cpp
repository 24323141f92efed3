// orvinder-cli diff end to end: each node's unified diff against its counterpart, its exit
// statuses as diff has them, and its JSON.
#include "CliFixture.h"
#include "cli/CommandLine.h"
#include "paths/PathRules.h"
#include "trees/NodePath.h"

#include <nlohmann/json.hpp>

namespace Orvinder {
namespace {

using json = nlohmann::json;
using Testing::CliTest;
using Testing::Strings;

// Line numbers on the right: the hunks below name them.
const Strings SourceLines = {
    "0 HEAD",          // 1
    "0 @G@ GROUP",     // 2
    "1 FIELD text",    // 3
    "1 @P@ PICTURE x", // 4
    "2 CONT one",      // 5
    "0 @NEW@ GROUP",   // 6
    "1 FIELD date",    // 7
    "0 @SEX@ CHOICE",  // 8
    "0 @R@ RECORD",    // 9
    "0 @T@ TABLE",     // 10
    "1 OF R",          // 11
};

const Strings DestLines = {
    "0 HEAD",          // 1
    "0 @SEX@ CHOICE",  // 2
    "0 @G@ GROUP",     // 3
    "1 FIELD text",    // 4
    "1 @P@ PICTURE y", // 5
    "2 CONT one",      // 6
};

class DiffCommandTest : public CliTest {
protected:
    void SetUp() override {
        Source = Database("Source", SourceLines);
        Dest = Database("Dest", DestLines);
    }

    Testing::TProgramResult Diff(const Strings& NodesAndOptions) const {
        Strings Arguments = {"diff", Source, Dest};
        Arguments.insert(Arguments.end(), NodesAndOptions.begin(), NodesAndOptions.end());
        return Cli(Arguments);
    }

    // The two lines that open a node's diff, the destination's side first, as diff
    // names its two files.
    std::string Heading(const std::string& Node) const {
        return "--- " + Dest + "/" + Node + "\n+++ " + Source + "/" + Node + "\n";
    }

    std::string Source;
    std::string Dest;
};

TEST_F(DiffCommandTest, TwoNodesAtOncePrintTheirDiffsInTheOrderGiven) {
    const auto Result = Diff({"Groups/NEW", "Groups/G"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out, Heading("Groups/NEW") +
                              "@@ -0,0 +6,2 @@\n"
                              "+0 @NEW@ GROUP \n"
                              "+1 FIELD date\n" +
                              Heading("Groups/G") +
                              "@@ -3,4 +2,4 @@\n"
                              " 0 @G@ GROUP \n"
                              " 1 FIELD text\n"
                              "-1 @P@ PICTURE y\n"
                              "+1 @P@ PICTURE x\n"
                              " 2 CONT one\n");
}

TEST_F(DiffCommandTest, ExitsAsDiffDoes) {
    const std::string Same = Database("Same", SourceLines);
    struct TCase {
        std::string Why;
        Strings Arguments;
        int Status;
        std::string Out;
        std::string Err;
    };
    const std::vector<TCase> Cases = {
        {"every node the same prints nothing",
         {"diff", Source, Same, "Groups/G", "Records/R/Tables/T"},
         0,
         "",
         ""},
        {"a differing item",
         {"diff", Source, Dest, "Groups/G/Pictures/P"},
         1,
         Heading("Groups/G/Pictures/P") +
             "@@ -5,2 +4,2 @@\n-1 @P@ PICTURE y\n+1 @P@ PICTURE x\n 2 CONT one\n",
         ""},
        {"operands after --", {"diff", Source, Same, "Groups/G", "--", "Groups/NEW"}, 0, "", ""},
        {"a no-owner node: its reason, no diff",
         {"diff", Source, Dest, "Records/R/Tables/T"},
         2,
         "",
         "Error: Records/R/Tables/T: Dest has no R\n"},
        {"a no-owner node among others, whose diffs are printed",
         {"diff", Source, Dest, "Records/R/Tables/T", "Groups/NEW"},
         2,
         Heading("Groups/NEW") + "@@ -0,0 +6,2 @@\n+0 @NEW@ GROUP \n+1 FIELD date\n",
         "Error: Records/R/Tables/T: Dest has no R\n"},
        {"no such node: nothing is printed",
         {"diff", Source, Dest, "Groups/NEW", "Groups/NONE"},
         2,
         "",
         "Error: no such node: Groups/NONE\n"},
        {"a node without a status",
         {"diff", Source, Dest, "Groups/G/Pictures"},
         2,
         "",
         "Error: not a node that compare lists: Groups/G/Pictures\n"},
        {"a destination that cannot be read",
         {"diff", Source, Path("Missing"), "Groups/G"},
         2,
         "",
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {"a source that cannot be read",
         {"diff", Path("Missing"), Dest, "Groups/G"},
         2,
         "",
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {"the source itself as destination",
         {"diff", Source, Source + "/control.ged", "Groups/G"},
         2,
         "",
         "Warning: Destination may not be same as Source\n"},
    };
    for (const TCase& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, Case.Status) << Case.Why;
        EXPECT_EQ(Result.Out, Case.Out) << Case.Why;
        EXPECT_EQ(Result.Err, Case.Err) << Case.Why;
    }
}

TEST_F(DiffCommandTest, OutputThatCannotBeWrittenIsTrouble) {
    // Shown with the POSIX shell and /dev/full, which Windows lacks.
    if (HostPathStyle != TPathStyle::Posix) {
        GTEST_SKIP() << "no /dev/full";
    }
    const auto Full = Testing::RunProgram(
        "/bin/sh", {"-c", std::string(ORVINDER_CLI_PATH) + " diff \"$0\" \"$1\" \"$2\" >/dev/full",
                    Source, Dest, "Groups/G"});
    EXPECT_EQ(Full.Status, 2);
    EXPECT_EQ(Full.Err, "Error: cannot write the standard output\n");
}

TEST_F(DiffCommandTest, UsageErrorsExitWithTwoAndPointToTheHelp) {
    struct TCase {
        Strings Arguments;
        std::string Reason;
    };
    const std::vector<TCase> Cases = {
        {{"diff", Source, Dest}, "diff takes SOURCE, DESTINATION and at least one NODE"},
        {{"diff", Source, Dest, "Groups/G", "--only=new"}, "diff takes no option --only=new"},
        {{"diff", Source, Dest, "Groups/G", "--dry-run"}, "diff takes no option --dry-run"},
        {{"diff", Source, Dest, "Groups\\G"},
         "NODE Groups\\G: a \"\\\" must be followed by \"/\" or \"\\\""},
    };
    for (const TCase& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, 2) << Case.Reason;
        EXPECT_EQ(Result.Out, "") << Case.Reason;
        // The one line, and where to read more, not the whole usage.
        EXPECT_EQ(Result.Err,
                  "Error: " + Case.Reason + "\nTry 'orvinder-cli --help' for more information.\n");
    }
}

TEST_F(DiffCommandTest, JsonHoldsEachNodeWithItsStatusAndHunks) {
    const auto Result =
        Diff({"--json", "Groups/G/Pictures/P", "Groups/G/Pictures/P", "Records/R", "Groups/G"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(json::parse(Result.Out), json::parse(R"([
        {"status": "differs", "path": ["Groups", "G", "Pictures", "P"], "kind": "picture",
         "owner": "G", "hunks": [
            {"dest_start": 5, "dest_count": 2, "source_start": 4, "source_count": 2, "lines": [
                {"mark": "-", "text": "1 @P@ PICTURE y"},
                {"mark": "+", "text": "1 @P@ PICTURE x"},
                {"mark": " ", "text": "2 CONT one"}]}]},
        {"status": "differs", "path": ["Groups", "G", "Pictures", "P"], "kind": "picture",
         "owner": "G", "hunks": [
            {"dest_start": 5, "dest_count": 2, "source_start": 4, "source_count": 2, "lines": [
                {"mark": "-", "text": "1 @P@ PICTURE y"},
                {"mark": "+", "text": "1 @P@ PICTURE x"},
                {"mark": " ", "text": "2 CONT one"}]}]},
        {"status": "new", "path": ["Records", "R"], "kind": "record", "owner": null, "hunks": [
            {"dest_start": 0, "dest_count": 0, "source_start": 9, "source_count": 1, "lines": [
                {"mark": "+", "text": "0 @R@ RECORD "}]}]},
        {"status": "differs", "path": ["Groups", "G"], "kind": "group", "owner": null, "hunks": [
            {"dest_start": 3, "dest_count": 4, "source_start": 2, "source_count": 4, "lines": [
                {"mark": " ", "text": "0 @G@ GROUP "},
                {"mark": " ", "text": "1 FIELD text"},
                {"mark": "-", "text": "1 @P@ PICTURE y"},
                {"mark": "+", "text": "1 @P@ PICTURE x"},
                {"mark": " ", "text": "2 CONT one"}]}]}
    ])"));
    EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 1) << "one document";

    // A same node has no hunks, and a no-owner node is listed with none beside its
    // reason.
    const std::string Same = Database("Same", SourceLines);
    const auto Quiet = Cli({"diff", Source, Same, "Groups/NEW", "--json"});
    EXPECT_EQ(Quiet.Status, 0);
    EXPECT_EQ(json::parse(Quiet.Out), json::parse(R"([{"status": "same",
        "path": ["Groups", "NEW"], "kind": "group", "owner": null, "hunks": []}])"));
    const auto Orphan = Diff({"Records/R/Tables/T", "--json"});
    EXPECT_EQ(Orphan.Status, 2);
    EXPECT_EQ(Orphan.Err, "Error: Records/R/Tables/T: Dest has no R\n");
    EXPECT_EQ(json::parse(Orphan.Out), json::parse(R"([{"status": "no-owner",
        "path": ["Records", "R", "Tables", "T"], "kind": "table", "owner": "R", "hunks": []}])"));
}

// A chart script that the destination's chart lacks has no counterpart to diff
// against: like a no-owner node, its reason goes to the error stream among the
// diffs of the others, and it is trouble.
TEST_F(CliTest, DiffOfAChartScriptWithNoneToReplaceGivesItsReason) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Result = Cli({"diff", Source, Dest, "Charts/Ancestor Chart/Pictures/DETAILED",
                             "Charts/Ancestor Chart/Pictures/NORMAL"});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "Error: Charts/Ancestor Chart/Pictures/DETAILED: Ancestor Chart of "
                          "Parish has no such script to replace\n");
    EXPECT_TRUE(Result.Out.starts_with("--- " + Dest + "/Charts/Ancestor Chart/Pictures/NORMAL\n"))
        << Result.Out;
    const auto Json = Cli({"diff", Source, Dest, "Charts/Trees/Pictures/DETAILED", "--json"});
    EXPECT_EQ(Json.Status, 2);
    EXPECT_EQ(json::parse(Json.Out), json::parse(R"([{"status": "no-script",
        "path": ["Charts", "Trees", "Pictures", "DETAILED"], "kind": "chart-script",
        "owner": "Trees", "hunks": []}])"));
}

// Over the examples, diff gives every node that compare lists compare's status, and
// hunks exactly to the new and differing ones.
TEST_F(CliTest, DiffOfTheExamplesAgreesWithCompare) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Compared = Cli({"compare", Source, Dest, "--json"});
    ASSERT_EQ(Compared.Status, 1) << Compared.Err;
    const json Nodes = json::parse(Compared.Out);
    Strings Arguments = {"diff", Source, Dest, "--json"};
    for (const json& Node : Nodes) {
        Arguments.push_back(JoinNodePath(Node.at("path").get<Strings>()));
    }
    const auto Diffed = Cli(Arguments);
    EXPECT_EQ(Diffed.Status, 2) << "the examples have no-owner and no-script nodes";
    const json Diffs = json::parse(Diffed.Out);
    ASSERT_EQ(Diffs.size(), Nodes.size());
    int NoCounterpart = 0;
    for (std::size_t Index = 0; Index < Nodes.size(); ++Index) {
        const json& Diff = Diffs[Index];
        SCOPED_TRACE(Diff.dump());
        EXPECT_EQ(Diff.at("path"), Nodes[Index].at("path"));
        EXPECT_EQ(Diff.at("status"), Nodes[Index].at("status"));
        EXPECT_EQ(Diff.at("kind"), Nodes[Index].at("kind"));
        EXPECT_EQ(Diff.at("owner"), Nodes[Index].at("owner"));
        const std::string Status = Diff.at("status").get<std::string>();
        const bool Missing = Status == "no-owner" || Status == "no-script";
        EXPECT_EQ(Diff.at("hunks").empty(), Status == "same" || Missing);
        NoCounterpart += Missing;
    }
    EXPECT_GT(NoCounterpart, 0);
    EXPECT_EQ(std::count(Diffed.Err.begin(), Diffed.Err.end(), '\n'), NoCounterpart)
        << "one reason for each no-owner or no-script node";
}

} // namespace
} // namespace Orvinder
