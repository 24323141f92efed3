// orvinder-cli compare with several destinations end to end: the table of statuses, --only,
// --json, the exit statuses, and one destination printed as before.
#include "CliFixture.h"
#include "paths/PathRules.h"

#include <nlohmann/json.hpp>

namespace Orvinder {
namespace {

using nlohmann::json;
using Testing::CliTest;
using Testing::OutputLines;
using Testing::Strings;

// A source with a group and its picture, and destinations in which they are the
// same, lacking, differing and the group alone.
class CompareAcrossTest : public CliTest {
protected:
    void SetUp() override {
        const Strings Base = {"0 HEAD", "0 @G@ GROUP", "1 @P@ PICTURE", "0 @SEX@ CHOICE"};
        Source = Database("Source", Base);
        Same = Database("Same", Base);
        Lacking = Database("Lacking", {"0 HEAD", "0 @SEX@ CHOICE"});
        Differs =
            Database("Differs", {"0 HEAD", "0 @G@ GROUP", "1 @P@ PICTURE x", "0 @SEX@ CHOICE"});
        Bare = Database("Bare", {"0 HEAD", "0 @G@ GROUP", "0 @SEX@ CHOICE"});
    }

    std::string Source, Same, Lacking, Differs, Bare;
};

TEST_F(CompareAcrossTest, TableHasAColumnForEachDestinationInTheOrderGiven) {
    const auto Result = Cli({"compare", Source, Same, Lacking, Differs, Bare});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out, "NODE\tSame\tLacking\tDiffers\tBare\n"
                          "Groups/G\tsame\tnew\tdiffers\tdiffers\n"
                          "Groups/G/Pictures/P\tsame\tno-owner\tdiffers\tnew\n");

    // A destination named twice, or by its control.ged, is one more column.
    const auto Twice = Cli({"compare", Source, Lacking, Lacking + "/control.ged"});
    EXPECT_EQ(Twice.Status, 1);
    EXPECT_EQ(Twice.Out, "NODE\tLacking\tLacking\n"
                         "Groups/G\tnew\tnew\n"
                         "Groups/G/Pictures/P\tno-owner\tno-owner\n");
}

// Each column is what compare prints for that destination alone, and that output
// is the one of one destination: no header, no tabs.
TEST_F(CliTest, EachColumnIsTheComparisonWithThatDestinationAlone) {
    const std::string Master = Example("Heritage");
    const Strings Destinations = {Example("Parish"), Example("Heritage", "Twin"),
                                  Example("Parish", "Branch")};
    ASSERT_EQ(Cli({"copy", Master, Destinations[2], "Records/FAMILY/Pictures/Wedding"}).Status, 0);
    Strings Arguments = {"compare", Master};
    Arguments.insert(Arguments.end(), Destinations.begin(), Destinations.end());
    const auto Table = Cli(Arguments);
    EXPECT_EQ(Table.Status, 1);
    EXPECT_EQ(Table.Err, "");
    const Strings Rows = OutputLines(Table.Out);
    ASSERT_EQ(Rows.size(), 45u);
    EXPECT_EQ(Rows[0], "NODE\tParish\tTwin\tBranch");

    std::vector<Strings> Alone;
    for (const std::string& Destination : Destinations) {
        const auto Result = Cli({"compare", Master, Destination});
        EXPECT_EQ(Result.Out.find('\t'), std::string::npos);
        Alone.push_back(OutputLines(Result.Out));
        ASSERT_EQ(Alone.back().size(), Rows.size() - 1);
    }
    EXPECT_EQ(Cli({"compare", Master, Destinations[1]}).Status, 0);
    for (std::size_t Row = 1; Row < Rows.size(); ++Row) {
        // "differs Groups/NAME" in each, the row "Groups/NAME\tdiffers\t...".
        const std::size_t Space = Alone[0][Row - 1].find(' ');
        std::string Expected = Alone[0][Row - 1].substr(Space + 1);
        for (const Strings& Lines : Alone) {
            Expected += '\t' + Lines[Row - 1].substr(0, Lines[Row - 1].find(' '));
        }
        EXPECT_EQ(Rows[Row], Expected);
    }
    // The copy made the picture the same in Branch alone.
    EXPECT_NE(
        std::find(Rows.begin(), Rows.end(), "Records/FAMILY/Pictures/Wedding\tnew\tsame\tsame"),
        Rows.end());
}

// Two databases in folders of one name, as copies of one database often are: each
// column is headed by its path from the first folder in which the two differ.
TEST_F(CompareAcrossTest, DestinationsOfOneFolderNameAreToldApartByTheirPaths) {
    const std::string North = Database("North/Lacking", {"0 HEAD", "0 @SEX@ CHOICE"});
    const std::string South = Database("South/Lacking", {"0 HEAD", "0 @G@ GROUP"});
    const auto Result = Cli({"compare", Source, North, Lacking, South + "/control.ged"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    const std::string Slash = HostPathStyle == TPathStyle::Windows ? "\\" : "/";
    const std::string Top = PathString(Folder.Path().filename());
    EXPECT_EQ(OutputLines(Result.Out).front(), "NODE\tNorth" + Slash + "Lacking\t" + Top + Slash +
                                                   "Lacking\tSouth" + Slash + "Lacking");
    const auto Json = Cli({"compare", Source, North, South, "--json"});
    EXPECT_EQ(json::parse(Json.Out).at("destinations"),
              json::array({"North" + Slash + "Lacking", "South" + Slash + "Lacking"}));
}

TEST_F(CompareAcrossTest, OnlyKeepsTheNodesOfThoseStatusesInSomeDestination) {
    const std::string Header = "NODE\tSame\tLacking\tBare\n";
    const std::string Group = "Groups/G\tsame\tnew\tdiffers\n";
    const std::string Picture = "Groups/G/Pictures/P\tsame\tno-owner\tnew\n";
    const struct {
        std::string Only;
        std::string Out;
    } Cases[] = {
        {"--only=same", Header + Group + Picture},
        {"--only=new", Header + Group + Picture},
        {"--only=differs", Header + Group},
        {"--only=no-owner", Header + Picture},
        {"--only=differs,no-owner", Header + Group + Picture},
    };
    for (const auto& Case : Cases) {
        const auto Result = Cli({"compare", Source, Same, Lacking, Bare, Case.Only});
        EXPECT_EQ(Result.Status, 1) << Case.Only << ": --only does not change the exit status";
        EXPECT_EQ(Result.Out, Case.Out) << Case.Only;
        EXPECT_EQ(Result.Err, "");
    }
    const auto None = Cli({"compare", Source, Same, Same, "--only=differs,new"});
    EXPECT_EQ(None.Status, 0);
    EXPECT_EQ(None.Out, "NODE\tSame\tSame\n");
}

TEST_F(CompareAcrossTest, JsonHoldsTheDestinationsAndEachNodesStatuses) {
    const auto Result = Cli({"compare", Source, Same, Lacking, Bare, "--json"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 1) << "one document";
    EXPECT_EQ(json::parse(Result.Out), json::parse(R"({
        "destinations": ["Same", "Lacking", "Bare"],
        "nodes": [
            {"path": ["Groups", "G"], "kind": "group", "statuses": ["same", "new", "differs"]},
            {"path": ["Groups", "G", "Pictures", "P"], "kind": "picture",
             "statuses": ["same", "no-owner", "new"]}
        ]})"));

    const auto Only = Cli({"compare", Source, Same, Lacking, "--json", "--only=no-owner"});
    EXPECT_EQ(Only.Status, 1);
    EXPECT_EQ(json::parse(Only.Out), json::parse(R"({
        "destinations": ["Same", "Lacking"],
        "nodes": [{"path": ["Groups", "G", "Pictures", "P"], "kind": "picture",
                   "statuses": ["same", "no-owner"]}]})"));
    const auto None = Cli({"compare", Source, Same, Same, "--json", "--only=new"});
    EXPECT_EQ(None.Status, 0);
    EXPECT_EQ(None.Out, "{\"destinations\":[\"Same\",\"Same\"],\"nodes\":[]}\n");
}

TEST_F(CompareAcrossTest, ExitStatusIsOverAllDestinations) {
    const struct {
        Strings Arguments;
        int Status;
    } Cases[] = {
        {{"compare", Source, Same, Same + "/control.ged"}, 0},
        {{"compare", Source, Same, Lacking}, 1},
        {{"compare", Source, Lacking, Same}, 1},
        {{"compare", Source, Same, Same, Differs}, 1},
        // A source of nothing but a choice has no node to be new or differ anywhere.
        {{"compare", Lacking, Same, Bare}, 0},
    };
    for (const auto& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, Case.Status) << Case.Arguments.back();
        EXPECT_EQ(Result.Err, "");
    }
}

TEST_F(CompareAcrossTest, TroubleWithAnyDestinationExitsWithTwoAndPrintsNoTable) {
    const struct {
        Strings Arguments;
        std::string Err;
    } Cases[] = {
        {{"compare", Source, Same, Path("Missing")},
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {{"compare", Source, Path("Missing"), Same},
         "Error: Cannot open file " + Path("Missing") + ": No such file or directory\n"},
        {{"compare", Source, Same, Lacking, Source + "/control.ged"},
         "Warning: Destination may not be same as Source\n"},
    };
    for (const auto& Case : Cases) {
        const auto Result = Cli(Case.Arguments);
        EXPECT_EQ(Result.Status, 2) << Case.Err;
        EXPECT_EQ(Result.Err, Case.Err);
        EXPECT_EQ(Result.Out, "");
    }
}

} // namespace
} // namespace Orvinder
