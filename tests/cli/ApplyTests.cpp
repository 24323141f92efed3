// orvinder-cli apply: one plan carried to many destinations, each as copy would do it.
#include "CliFixture.h"
#include "cli/Commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Orvinder::Testing {
namespace {

const Strings PlanNodes = {"Groups/RESIDENCE", "Records/PERSON/Reports/Longevity",
                           "Records/PERSON/Reports/Birthdays"};

// Three copies of Parish: one that lacks the plan's nodes, one that holds them
// already, and one whose 20 reports leave no room for another.
class ApplyTest : public CliTest {
protected:
    void SetUp() override {
        Source = Example("Heritage");
        New = Example("Parish", "New");
        Same = Example("Parish", "Same");
        Full = Example("Parish", "Full");
        ASSERT_EQ(CopyAsPlanned(Same).Status, 0);
        ASSERT_EQ(Copy(Source, Full,
                       {"Records/PERSON/Reports/Ancestry", "Records/FAMILY/Reports/Anniversaries"})
                      .Status,
                  0);
        PlanFile = Folder.WriteFile(
            "plans/p.json",
            R"({"orvinder-plan": 1, "source": "../Heritage", "nodes": ["Groups/RESIDENCE",
                "Records/PERSON/Reports/Longevity", "Records/PERSON/Reports/Birthdays"],
                "include": ["PLACE", "COORDINATES"], "replace": "yes"})");
    }

    // orvinder-cli copy of the plan's nodes with its answers.
    TProgramResult CopyAsPlanned(const std::string& Dest) {
        Strings Arguments = PlanNodes;
        Arguments.insert(Arguments.end(), {"--include=PLACE,COORDINATES", "--replace=yes"});
        return Copy(Source, Dest, Arguments);
    }

    TProgramResult Apply(const Strings& DestinationsAndOptions) {
        Strings Arguments = {"apply", PlanFile};
        Arguments.insert(Arguments.end(), DestinationsAndOptions.begin(),
                         DestinationsAndOptions.end());
        return Cli(Arguments);
    }

    std::string Source, New, Same, Full, PlanFile;
};

TEST_F(ApplyTest, EachDestinationGetsWhatCopyWritesAndALineOfItsOwn) {
    // What copy writes into a copy of each destination, to compare bytes with.
    const std::string Expected = Example("Parish", "Expected");
    ASSERT_EQ(CopyAsPlanned(Expected).Status, 0);
    const std::string FullCopy = Path("FullCopy");
    std::filesystem::copy(FileSystemPath(Full), FileSystemPath(FullCopy),
                          std::filesystem::copy_options::recursive);
    const auto Refused = CopyAsPlanned(FullCopy);
    ASSERT_EQ(Refused.Status, 1);
    auto Before = Snapshot();

    const auto Result = Apply({New, Same, Full, New});

    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(OutputLines(Result.Out),
              (Strings{"saved " + New + ": 2 copied, 1 replaced", "unchanged " + Same,
                       "failed " + Full + ": Too many Reports"}));
    EXPECT_EQ(OutputLines(Result.Err),
              (Strings{New + ": Confirm: Include Group/Record PLACE [Yes]",
                       New + ": Confirm: Include Group/Record COORDINATES [Yes]",
                       New + ": Confirm: PERSON REPORT Birthdays already exists: replace it? [OK]",
                       Full + ": Confirm: Include Group/Record PLACE [Yes]",
                       Full + ": Confirm: Include Group/Record COORDINATES [Yes]",
                       Full + ": Warning: Too many Reports",
                       Full + ": Error: Records/PERSON/Reports/Longevity failed; nothing was "
                              "written"}))
        << "the messages as copy prints them, with the destination, the duplicate once";
    Before["New/control.ged"] = Before.at("Expected/control.ged");
    Before["New/control.gbk"] = Before.at("Expected/control.gbk");
    for (const char* Name : {"PLACE.dat", "PLACE.ind", "PLACE.spc"}) {
        Before[std::string("New/") + Name] = Before.at(std::string("Expected/") + Name);
    }
    EXPECT_EQ(Snapshot(), Before) << "New as copy wrote Expected; Same and Full untouched";
}

// A node that cannot go into a destination fails it with the reason that copy
// gives, in the words of the window's tooltip, and writes nothing there.
TEST_F(ApplyTest, ANodeThatCannotGoThereFailsWithTheReason) {
    const std::string Twin = Example("Heritage", "Twin");
    const struct {
        std::string Node;
        std::string Reason;
    } Cases[] = {
        {"Charts/Ancestor Chart/Pictures/DETAILED",
         "cannot copy Charts/Ancestor Chart/Pictures/DETAILED: Ancestor Chart of New has no such "
         "script to replace"},
        {"Records/PLACE/Pictures/Gazetteer",
         "cannot copy Records/PLACE/Pictures/Gazetteer: New has no PLACE"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Node);
        const std::string Plan = Folder.WriteFile(
            "plans/one.json", R"({"orvinder-plan": 1, "source": "../Heritage", "nodes": [")" +
                                  Case.Node + R"("], "include": "no", "replace": "yes"})");
        const auto Before = Snapshot();
        const auto Result = Cli({"apply", Plan, New, Twin});
        EXPECT_EQ(Result.Status, 1);
        EXPECT_EQ(OutputLines(Result.Out),
                  (Strings{"failed " + New + ": " + Case.Reason, "unchanged " + Twin}));
        EXPECT_EQ(OutputLines(Result.Err), (Strings{New + ": Error: " + Case.Reason}));
        EXPECT_EQ(Snapshot(), Before);
    }
}

TEST_F(ApplyTest, DryRunAndDiffWriteNothing) {
    const auto Before = Snapshot();
    const auto Diffed =
        Cli({"copy", Source, New, PlanNodes[0], PlanNodes[1], PlanNodes[2],
             "--include=PLACE,COORDINATES", "--replace=yes", "--dry-run", "--diff"});
    ASSERT_EQ(Diffed.Status, 0);

    const auto Result = Apply({New, Same, "--dry-run", "--diff"});

    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Diffed.Out + "would save " + New + ": 2 copied, 1 replaced\nunchanged " +
                              Same + "\nDry run: nothing was written\n");
    EXPECT_EQ(Snapshot(), Before);
}

// A dry run finds what the real run would find, the save's own refusals among it,
// and says what would happen.
TEST_F(ApplyTest, DryRunSaysWhatWouldBeSavedAndWhatWouldFail) {
    const std::string ReadOnly = Example("Parish", "ReadOnly");
    const std::string ReadOnlyFile = PathString(FileSystemPath(ReadOnly) / "control.ged");
    std::filesystem::permissions(FileSystemPath(ReadOnlyFile), std::filesystem::perms(0444));
    const std::string Refusal =
        ReadOnlyFile + " is read-only, so Orvinder does not replace it. Nothing was written.";
    const auto Before = Snapshot();
    for (const bool Json : {false, true}) {
        Strings Arguments = {New, Full, ReadOnly, Same, "--dry-run"};
        if (Json) {
            Arguments.push_back("--json");
        }
        const auto Result = Apply(Arguments);
        EXPECT_EQ(Result.Status, 1);
        if (!Json) {
            EXPECT_EQ(OutputLines(Result.Out),
                      (Strings{"would save " + New + ": 2 copied, 1 replaced",
                               "would fail " + Full + ": Too many Reports",
                               "would fail " + ReadOnly + ": " + Refusal, "unchanged " + Same,
                               "Dry run: nothing was written"}));
            continue;
        }
        const nlohmann::json Document = nlohmann::json::parse(Result.Out);
        ASSERT_EQ(Document.size(), 4u);
        EXPECT_EQ(Document[0]["result"], "would-save");
        EXPECT_EQ(Document[1]["result"], "would-fail");
        EXPECT_EQ(Document[2]["result"], "would-fail");
        EXPECT_EQ(Document[2]["messages"].back(), "Warning: " + Refusal);
        EXPECT_EQ(Document[3]["result"], "unchanged");
        EXPECT_TRUE(Result.Err.ends_with("\nDry run: nothing was written\n")) << Result.Err;
    }
    EXPECT_EQ(Snapshot(), Before);

    // The real run fails there the same way.
    const auto Real = Apply({ReadOnly});
    EXPECT_EQ(Real.Status, 1);
    EXPECT_EQ(Real.Out, "failed " + ReadOnly + ": " + Refusal + "\n");
    EXPECT_EQ(Snapshot(), Before);
    std::filesystem::permissions(FileSystemPath(ReadOnlyFile), std::filesystem::perms(0644));
}

TEST_F(ApplyTest, JsonGivesOneDocument) {
    const auto Result = Apply({New, Full, Path("Nowhere"), "--json"});
    EXPECT_EQ(Result.Status, 1);
    const auto Entry = [](const std::string& Destination, const char* Outcome, int Copied,
                          int Replaced, const Strings& Messages) {
        return nlohmann::json{{"destination", Destination},
                              {"result", Outcome},
                              {"copied", Copied},
                              {"replaced", Replaced},
                              {"messages", Messages}};
    };
    const Strings Included = {"Confirm: Include Group/Record PLACE [Yes]",
                              "Confirm: Include Group/Record COORDINATES [Yes]"};
    Strings NewMessages = Included;
    NewMessages.push_back("Confirm: PERSON REPORT Birthdays already exists: replace it? [OK]");
    Strings FullMessages = Included;
    FullMessages.insert(FullMessages.end(),
                        {"Warning: Too many Reports",
                         "Error: Records/PERSON/Reports/Longevity failed; nothing was written"});
    const nlohmann::json Expected = {
        Entry(New, "saved", 2, 1, NewMessages), Entry(Full, "failed", 0, 0, FullMessages),
        Entry(Path("Nowhere"), "failed", 0, 0,
              {"Error: Cannot open file " + Path("Nowhere") + ": No such file or directory"})};
    EXPECT_EQ(nlohmann::json::parse(Result.Out), Expected) << Result.Out;
}

TEST_F(ApplyTest, TroubleWithThePlanOrItsSourceReadsAndWritesNothing) {
    const auto Before = Snapshot();
    const std::string Lacking = Folder.WriteFile(
        "plans/lacking.json", R"({"orvinder-plan": 1, "source": "../Heritage", "nodes":
            ["Groups/RESIDENCE", "Groups/NOWHERE"], "include": "no", "replace": "no"})");
    const std::string NoSource = Folder.WriteFile(
        "plans/nosource.json", R"({"orvinder-plan": 1, "source": "../Gone", "nodes":
            ["Groups/RESIDENCE"], "include": "no", "replace": "no"})");
    const std::string Version =
        Folder.WriteFile("plans/v2.json", R"({"orvinder-plan": 2, "source": "../Heritage", "nodes":
            ["Groups/RESIDENCE"], "include": "no", "replace": "no"})");
    const std::string SourceFile = PathString(FileSystemPath(Source) / "control.ged");
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {Lacking, "Error: plan " + Lacking + ": key \"nodes\": the source " + SourceFile +
                      " has no node Groups/NOWHERE\n"},
        {NoSource, "Error: Cannot open file " + Path("Gone") + ": No such file or directory\n"},
        {Version, "Error: plan " + Version + ": key \"orvinder-plan\": expected the number 1\n"},
        {Path("plans"), "Error: Cannot open file " + Path("plans") + ": Is a directory\n"},
    };
    for (const auto& [Plan, Err] : Cases) {
        const auto Result = Cli({"apply", Plan, New});
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Err, Err);
        EXPECT_EQ(Result.Out, "");
    }
    EXPECT_EQ(Snapshot().size(), Before.size() + 3) << "the three plans written here alone";
}

TEST_F(ApplyTest, TheSourceAsDestinationFailsWithTheCopysMessage) {
    const auto Before = Snapshot();
    const auto Result = Apply({Source, Path("Empty")});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(OutputLines(Result.Out),
              (Strings{"failed " + Source + ": Destination may not be same as Source",
                       "failed " + Path("Empty") + ": Cannot open file " + Path("Empty") +
                           ": No such file or directory"}));
    EXPECT_EQ(Snapshot(), Before);
}

// The progress line is rewritten in place on a terminal, and absent elsewhere
// (the program's standard error is a pipe in the tests above).
TEST_F(ApplyTest, ProgressLineOnlyOnATerminal) {
    std::istringstream In;
    std::ostringstream Out;
    std::ostringstream Err;
    TConsole Console{In, Out, Err, false, true};
    const int Status = RunCommandLine({"apply", PlanFile, Same, Same + "/control.ged"}, Console);
    EXPECT_EQ(Status, 0);
    EXPECT_EQ(Out.str(), "unchanged " + Same + "\n");
    EXPECT_EQ(Err.str(), "\rapply: 1/1 Same\x1b[K\r\x1b[K");
}

} // namespace
} // namespace Orvinder::Testing
