// Plan files: the plans read and the exact message for each that is not one, and
// plans written by copy --plan read back.
#include "CliFixture.h"
#include "plans/Plan.h"
#include "support/ExpectError.h"
#include "support/HostFiles.h"

#include <gtest/gtest.h>

namespace Orvinder::Testing {
namespace {

TPlan PlanOf(std::string Source, Strings Nodes, bool IncludeAll, Strings IncludeNames,
             bool Replace) {
    TPlan Plan;
    Plan.Source = std::move(Source);
    Plan.Nodes = std::move(Nodes);
    Plan.IncludeAll = IncludeAll;
    Plan.IncludeNames = std::move(IncludeNames);
    Plan.Replace = Replace;
    return Plan;
}

TEST(PlanFile, ValidPlansAreReadAsWritten) {
    const std::vector<std::pair<std::string, TPlan>> Cases = {
        {R"({"orvinder-plan": 1, "source": "../Heritage", "nodes": ["Groups/RESIDENCE",
            "Records/PERSON/Reports/Monthly"], "include": ["PLACE", "COORDINATES"],
            "replace": "yes"})",
         PlanOf("../Heritage", {"Groups/RESIDENCE", "Records/PERSON/Reports/Monthly"}, false,
                {"PLACE", "COORDINATES"}, true)},
        {R"({"replace": "no", "include": "yes", "nodes": ["Groups/A\\/B"], "source": "/x",
             "orvinder-plan": 1})",
         PlanOf("/x", {"Groups/A\\/B"}, true, {}, false)},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["Records/P"], "include": "no",
             "replace": "no"})",
         PlanOf("S", {"Records/P"}, false, {}, false)},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["Records/P"], "include": [],
             "replace": "yes"})",
         PlanOf("S", {"Records/P"}, false, {}, true)},
    };
    for (const auto& [Text, Expected] : Cases) {
        const TPlan Plan = ParsePlan(Text, "p.json");
        EXPECT_EQ(Plan, Expected) << Text;
        EXPECT_EQ(ParsePlan(PlanText(Plan), "again.json"), Plan) << PlanText(Plan);
    }
}

TEST(PlanFile, EachPlanThatIsNotOneIsNamedWithItsKeyAndWhatWasExpected) {
    const std::string Good = R"("source": "S", "nodes": ["Records/P"], "include": "no", )"
                             R"("replace": "no")";
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {"{\"orvinder-plan\": 1,\n  \"source\": x}", "plan p.json: not JSON at line 2, column 13"},
        {"", "plan p.json: not JSON at line 1, column 1"},
        {"{\"orvinder-plan\": 1e999}", "plan p.json: a number too large to read"},
        {"[1]", "plan p.json: expected a JSON object with the keys orvinder-plan, source, nodes, "
                "include and replace"},
        {"{\"orvinder-plan\": 2, " + Good + "}",
         "plan p.json: key \"orvinder-plan\": expected the number 1"},
        {"{\"orvinder-plan\": \"1\", " + Good + "}",
         "plan p.json: key \"orvinder-plan\": expected the number 1"},
        {"{" + Good + "}", "plan p.json: key \"orvinder-plan\" is missing: expected the number 1"},
        {"{\"orvinder-plan\": 1, \"extra\": 0, " + Good + "}",
         "plan p.json: unknown key \"extra\": expected orvinder-plan, source, nodes, include or "
         "replace"},
        {R"({"orvinder-plan": 1, "source": 3, "nodes": ["A"], "include": "no", "replace": "no"})",
         "plan p.json: key \"source\": expected a database as a string"},
        {R"({"orvinder-plan": 1, "nodes": ["A"], "include": "no", "replace": "no"})",
         "plan p.json: key \"source\" is missing: expected a database as a string"},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": [], "include": "no", "replace": "no"})",
         "plan p.json: key \"nodes\": expected a non-empty array of node paths as strings"},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": "A", "include": "no", "replace": "no"})",
         "plan p.json: key \"nodes\": expected a non-empty array of node paths as strings"},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["A\\x"], "include": "no",
             "replace": "no"})",
         "plan p.json: key \"nodes\": NODE A\\x: a \"\\\" must be followed by \"/\" or \"\\\""},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["A"], "include": "ask",
             "replace": "no"})",
         "plan p.json: key \"include\": expected \"yes\", \"no\" or an array of group and record "
         "names as strings"},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["A"], "include": [1],
             "replace": "no"})",
         "plan p.json: key \"include\": expected \"yes\", \"no\" or an array of group and record "
         "names as strings"},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["A"], "include": "no",
             "replace": true})",
         "plan p.json: key \"replace\": expected \"yes\" or \"no\""},
        {R"({"orvinder-plan": 1, "source": "S", "nodes": ["A"], "include": "no"})",
         "plan p.json: key \"replace\" is missing: expected \"yes\" or \"no\""},
    };
    for (const auto& [Text, Message] : Cases) {
        try {
            ParsePlan(Text, "p.json");
            ADD_FAILURE() << "no error for " << Text;
        } catch (const TPlanError& Error) {
            EXPECT_EQ(std::string(Error.what()), Message) << Text;
        }
    }
}

TEST(PlanFile, RelativeSourcesAreInThePlansFolder) {
    const TPlan Relative =
        PlanOf(PathString(FileSystemPath("../Heritage")), {"A"}, false, {}, false);
    EXPECT_EQ(FileSystemPath(SourceOfPlan(Relative, PathString(FileSystemPath("plans/p.json")))),
              FileSystemPath("plans") / FileSystemPath("../Heritage"));
    EXPECT_EQ(SourceOfPlan(Relative, "p.json"), Relative.Source);
    const std::string Absolute = PathString(std::filesystem::absolute(FileSystemPath("Heritage")));
    EXPECT_EQ(SourceOfPlan(PlanOf(Absolute, {"A"}, false, {}, false), "plans/p.json"), Absolute);
}

// A plan saved beside its databases, or in a folder below theirs, names its source
// relative to itself and finds it again there; saved anywhere else it names it whole.
TEST(PlanFile, APlanBesideOrBelowItsSourcesFolderNamesItRelatively) {
    const std::string Source = Testing::HostPath("/d/Quorvale/Heritage/control.ged");
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {"/d/Quorvale/plan.json", "Heritage/control.ged"},
        {"/d/Quorvale/plans/2024/plan.json", "../../Heritage/control.ged"},
        {"/d/Quorvale/Heritage/plan.json", "control.ged"},
        {"/d/Quorvale/Parish/plan.json", "../Heritage/control.ged"},
        {"/d/Quorvale/plans/../plan.json", "Heritage/control.ged"},
        {"/d/plan.json", Source},
        {"/d/Quorvale2/plan.json", Source},
        {"/e/Quorvale/plan.json", Source},
    };
    for (const auto& [Plan, Named] : Cases) {
        const std::string PlanName = Testing::HostPath(Plan);
        const std::string Written = PlanSourceFor(Source, PlanName);
        EXPECT_EQ(Written, Named) << Plan;
        EXPECT_EQ(FileSystemPath(SourceOfPlan(PlanOf(Written, {"A"}, false, {}, false), PlanName))
                      .lexically_normal(),
                  FileSystemPath(Source))
            << Plan;
    }
    // A definition file with no folder above its database's stays as it is.
    const std::string AtTheTop = Testing::HostPath("/control.ged");
    EXPECT_EQ(PlanSourceFor(AtTheTop, Testing::HostPath("/plan.json")), AtTheTop);
}

TEST_F(CliTest, APlanThatIsAFolderOrMissingCannotBeRead) {
    const std::string Missing = Path("missing.json");
    ExpectError([&] { ReadPlan(Missing); },
                "Cannot open file " + Missing + ": No such file or directory");
    const std::string FolderPlan = Path("folder.json");
    std::filesystem::create_directories(FileSystemPath(FolderPlan));
    ExpectError([&] { ReadPlan(FolderPlan); },
                "Cannot open file " + FolderPlan + ": Is a directory");
}

// A dry run that writes a plan finds and copies every node first, and writes no
// plan where the copy would fail.
TEST_F(CliTest, PlanOfACopyThatWouldFailIsNotWritten) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Before = Snapshot();
    const std::string PlanFile = Path("p.json");
    const struct {
        Strings Nodes;
        Strings Err;
    } Cases[] = {
        {{"Groups/RESIDENCE", "Records/NOPE"},
         {"Confirm: Include Group/Record PLACE [Yes]",
          "Confirm: Include Group/Record COORDINATES [Yes]", "Error: no such node: Records/NOPE"}},
        {{"Records/PERSON"},
         {"Error: cannot copy Records/PERSON: Parish already has a group or record named "
          "PERSON"}},
    };
    for (const auto& Case : Cases) {
        Strings Arguments = Case.Nodes;
        Arguments.insert(Arguments.end(),
                         {"--include=yes", "--replace=no", "--dry-run", "--plan=" + PlanFile});
        const auto Result = Copy(Source, Dest, Arguments);
        EXPECT_EQ(Result.Status, 1) << Case.Nodes.back();
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Snapshot(), Before) << "no plan, and nothing else written";
    }
}

// copy --plan writes what it was given, and copies as usual; with --dry-run it
// copies without writing, as a check, and then writes the plan alone.
TEST_F(CliTest, CopyWritesThePlanOfItsArguments) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Before = Snapshot();
    const std::string PlanFile = Path("p.json");
    const auto DryRun =
        Copy(Source, Dest,
             {"Groups/RESIDENCE", "Records/PERSON/Reports/Birthdays", "--include=PLACE,coordinates",
              "--replace=yes", "--dry-run", "--plan=" + PlanFile});
    EXPECT_EQ(DryRun.Status, 0) << DryRun.Err;
    EXPECT_EQ(DryRun.Out, "");
    EXPECT_EQ(OutputLines(DryRun.Err),
              (Strings{"Confirm: Include Group/Record PLACE [Yes]",
                       "Confirm: Include Group/Record COORDINATES [Yes]",
                       "Confirm: PERSON REPORT Birthdays already exists: replace it? [OK]"}))
        << "answered as the copy would answer";
    auto Expected = Before;
    Expected["p.json"] = ReadWholeFile(FileSystemPath(PlanFile));
    EXPECT_EQ(Snapshot(), Expected) << "the plan alone";
    EXPECT_EQ(ReadPlan(PlanFile), PlanOf(PathString(FileSystemPath(Source) / "control.ged"),
                                         {"Groups/RESIDENCE", "Records/PERSON/Reports/Birthdays"},
                                         false, {"PLACE", "coordinates"}, true));

    const auto Copied = Copy(
        Source, Dest, {"Groups/RESIDENCE", "--include=yes", "--replace=no", "--plan=" + PlanFile});
    EXPECT_EQ(Copied.Status, 0) << Copied.Err;
    EXPECT_NE(Snapshot().at("Parish/control.ged"), Before.at("Parish/control.ged"));
    EXPECT_EQ(ReadPlan(PlanFile), PlanOf(PathString(FileSystemPath(Source) / "control.ged"),
                                         {"Groups/RESIDENCE"}, true, {}, false));
}

TEST_F(CliTest, CopyIncludesTheTypesNamedAndNoOther) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const auto Result = Copy(Source, Dest, {"Groups/RESIDENCE", "--include=place"});
    EXPECT_EQ(Result.Status, 2) << "one word in small letters is a mistyped answer";
    const auto Listed = Copy(Source, Dest, {"Groups/RESIDENCE", "--include=Place,OTHER"});
    EXPECT_EQ(Listed.Status, 0) << Listed.Err;
    EXPECT_EQ(OutputLines(Listed.Err), (Strings{"Confirm: Include Group/Record PLACE [Yes]",
                                                "Confirm: Include Group/Record COORDINATES [No]"}));
}

TEST_F(CliTest, PlanNeedsItsAnswersAndIncludeNamesNoEmptyType) {
    const struct {
        Strings Arguments;
        std::string Error;
    } Cases[] = {
        {{"copy", "a", "b", "Records/X", "--plan=p.json"},
         "--plan needs the answers it writes: --include and --replace other than ask"},
        {{"copy", "a", "b", "Records/X", "--plan=p.json", "--include=yes"},
         "--plan needs the answers it writes: --include and --replace other than ask"},
        {{"copy", "a", "b", "Records/X", "--include=A,,B"},
         "--include takes ask, yes, no or TYPE[,TYPE...], not \"A,,B\""},
        {{"apply", "p.json"}, "apply takes PLAN and at least one DESTINATION"},
        {{"apply", "p.json", "d", "--include=yes"}, "apply takes no option --include=yes"},
        {{"apply", "p.json", "d", "--diff", "--json"}, "apply takes --diff or --json, not both"},
    };
    for (const auto& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, 2);
        EXPECT_TRUE(Result.Err.starts_with("Error: " + Case.Error + "\n")) << Result.Err;
        EXPECT_EQ(Result.Out, "");
    }
}

} // namespace
} // namespace Orvinder::Testing
