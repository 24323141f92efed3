// orvinder-cli history and restore, and the versions that copy keeps: two sessions of
// saves, restores that round trip, the number kept, links, and what refuses a save.
#include "CliFixture.h"

#include <nlohmann/json.hpp>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::OutputLines;
using Testing::ReadWholeFile;
using Testing::Strings;

// Sets an environment variable for the programs a test starts, and removes it after.
class TEnvironment {
public:
    TEnvironment(std::string Name, const std::string& Value) : Name(std::move(Name)) {
        Testing::SetEnvironment(this->Name, Value);
    }
    ~TEnvironment() { Testing::SetEnvironment(Name, ""); }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    std::string Name;
};

class HistoryTest : public CliTest {
protected:
    void SetUp() override {
        Source = Example("Heritage");
        Dest = Example("Parish");
        Original = DestBytes();
    }

    std::string DestBytes() const { return ReadWholeFile(FileSystemPath(Dest) / "control.ged"); }

    // Two sessions of saves, each a run of copy.
    void SaveTwice() {
        ASSERT_EQ(Copy(Source, Dest, {"Groups/COORDINATES"}).Status, 0);
        AfterFirst = DestBytes();
        ASSERT_EQ(Copy(Source, Dest, {"Charts/Trees/Pictures/NORMAL", "--replace=yes"}).Status, 0);
        AfterSecond = DestBytes();
    }

    nlohmann::json HistoryJson() {
        const auto Result = Cli({"history", Dest, "--json"});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        return nlohmann::json::parse(Result.Out);
    }
    // The bytes of each version, newest first.
    Strings VersionBytes() {
        Strings Bytes;
        for (const auto& Version : HistoryJson()) {
            Bytes.push_back(ReadWholeFile(FileSystemPath(Version["file"].get<std::string>())));
        }
        return Bytes;
    }

    std::string Source;
    std::string Dest;
    std::string Original;
    std::string AfterFirst;
    std::string AfterSecond;
};

// A history line with its time (always 19 characters) taken out.
std::string WithoutTime(const std::string& Line) {
    const std::size_t Start = Line.find("  ");
    return Line.size() > Start + 21 ? Line.substr(0, Start + 2) + "TIME" + Line.substr(Start + 21)
                                    : Line;
}

TEST_F(HistoryTest, TwoSessionsOfSavesKeepBothReplacedVersionsNewestFirst) {
    SaveTwice();
    EXPECT_EQ(VersionBytes(), (Strings{AfterFirst, Original}));
    const auto Result = Cli({"history", Dest});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "");
    const Strings Lines = OutputLines(Result.Out);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(WithoutTime(Lines[0]), "1  TIME  176 lines  Replaced picture NORMAL of Trees");
    EXPECT_EQ(WithoutTime(Lines[1]), "2  TIME  170 lines  Copied group COORDINATES");

    const nlohmann::json Versions = HistoryJson();
    ASSERT_EQ(Versions.size(), 2u);
    EXPECT_EQ(Versions[0]["number"], 1);
    EXPECT_EQ(Versions[0]["lines"], 176);
    EXPECT_EQ(Versions[0]["summary"], nlohmann::json::array({"Replaced picture NORMAL of Trees"}));
    EXPECT_EQ(Versions[1]["number"], 2);
    const std::string Time = Versions[1]["time"];
    EXPECT_EQ(Time.size(), 20u) << Time;
    EXPECT_TRUE(Time.ends_with("Z")) << Time;
    // The history is in the user's data folder, nothing of it in the database's.
    EXPECT_TRUE(Versions[1]["file"].get<std::string>().starts_with(
        PathString(DataFolder.Path() / "Orvinder" / "history")));
    Strings InParish;
    for (const auto& [Name, Bytes] : Snapshot()) {
        if (Name.starts_with("Parish/")) {
            InParish.push_back(Name);
        }
    }
    EXPECT_EQ(InParish, (Strings{"Parish/control.gbk", "Parish/control.ged"}));
}

TEST_F(HistoryTest, RestoreRoundTripsThroughTheOrdinarySave) {
    SaveTwice();
    auto Result = Cli({"restore", Dest, "2"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "restored " + Dest + ": version 2\n");
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(DestBytes(), Original) << "the version's bytes, exactly";
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Dest) / "control.gbk"), AfterSecond)
        << "a save of its own, with its own back-up";
    EXPECT_EQ(VersionBytes(), (Strings{AfterSecond, AfterFirst, Original}));
    const nlohmann::json Versions = HistoryJson();
    const std::string Replaced = OutputLines(Cli({"history", Dest}).Out)[2].substr(3, 19);
    EXPECT_EQ(Versions[0]["summary"],
              nlohmann::json::array({"Restored the version replaced at " + Replaced}));

    // The restore undone by restoring what it replaced.
    Result = Cli({"restore", Dest, "1"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(DestBytes(), AfterSecond);
    EXPECT_EQ(VersionBytes(), (Strings{Original, AfterSecond, AfterFirst, Original}));

    // Version 3 is the file as it stands.
    Result = Cli({"restore", Dest, "2"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "unchanged " + Dest + "\n");
    EXPECT_EQ(VersionBytes().size(), 4u) << "nothing written, nothing kept";
}

// A file another program wrote, with line ends and spacing of its own.
TEST_F(HistoryTest, RestoreGivesTheVersionsOwnBytesAndSpacingAloneIsNoChange) {
    const std::string Own = "0 HEAD\n0 @OLD@ RECORD\n1 FIELD text\n0 @SEX@ CHOICE\n";
    const std::string Plain = Folder.WriteFile("Plain/control.ged", Own);
    const std::string Database = PathString(FileSystemPath(Plain).parent_path());
    ASSERT_EQ(Copy(Source, Database, {"Groups/COORDINATES"}).Status, 0);
    ASSERT_NE(ReadWholeFile(FileSystemPath(Plain)), Own);

    auto Result = Cli({"restore", Database, "1"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(ReadWholeFile(FileSystemPath(Plain)), Own) << "byte for byte, not rewritten";

    // The same lines as version 2 (the file before the restore), written as a save
    // writes them: nothing to restore.
    Folder.WriteFile("Plain/control.ged", "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\n"
                                          "0 @SEX@ CHOICE \r\n");
    Result = Cli({"restore", Database, "2", "--diff"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "unchanged " + Database + "\n");
}

TEST_F(HistoryTest, DryRunPrintsTheDiffAndWritesNothing) {
    SaveTwice();
    const auto Before = Snapshot();
    const std::string HistoryBefore = Cli({"history", Dest, "--json"}).Out;
    const auto Result = Cli({"restore", Dest, "2", "--dry-run", "--diff"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Err, "Dry run: nothing was written\n");
    const Strings Lines = OutputLines(Result.Out);
    ASSERT_GE(Lines.size(), 3u);
    const std::string DestFile = PathString(FileSystemPath(Dest) / "control.ged");
    EXPECT_EQ(Lines[0], "--- " + DestFile);
    EXPECT_EQ(Lines[1], "+++ " + DestFile);
    EXPECT_EQ(Lines[2], "@@ -18,12 +18,6 @@");
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "-0 @COORDINATES@ GROUP "), 1);
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "-1 NORMAL [Given names] [Surname]"), 1);
    EXPECT_EQ(Snapshot(), Before);
    EXPECT_EQ(Cli({"history", Dest, "--json"}).Out, HistoryBefore);
}

// A dry run makes the checks the save makes: it says what the restore would do,
// and refuses where the restore would, with the same message and status.
TEST_F(HistoryTest, DryRunSaysWhatTheRestoreWouldDoAndRefusesWhereItWould) {
    SaveTwice();
    const std::string HistoryBefore = Cli({"history", Dest, "--json"}).Out;
    auto Before = Snapshot();
    auto Result = Cli({"restore", Dest, "2", "--dry-run"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "would restore " + Dest + ": version 2\nDry run: nothing was written\n");
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Snapshot(), Before);

    namespace fs = std::filesystem;
    // The definition file, and the back-up that the restore's first save replaces.
    for (const char* Name : {"control.ged", "control.gbk"}) {
        SCOPED_TRACE(Name);
        const std::string ReadOnly = PathString(FileSystemPath(Dest) / Name);
        fs::permissions(FileSystemPath(ReadOnly), fs::perms(0444));
        Before = Snapshot();
        const std::string Refusal =
            "Warning: " + ReadOnly +
            " is read-only, so Orvinder does not replace it. Nothing was written.\n";
        Result = Cli({"restore", Dest, "2", "--dry-run"});
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Err, Refusal);
        EXPECT_EQ(Result.Out, "Dry run: nothing was written\n");
        Result = Cli({"restore", Dest, "2"});
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Err, Refusal);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Snapshot(), Before);
        fs::permissions(FileSystemPath(ReadOnly), fs::perms(0644));
    }
    EXPECT_EQ(Cli({"history", Dest, "--json"}).Out, HistoryBefore);
}

TEST_F(HistoryTest, TroubleIsExitStatusTwoWithItsMessage) {
    auto Result = Cli({"history", Dest});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, "");
    const std::string DestFile = PathString(FileSystemPath(Dest) / "control.ged");
    EXPECT_EQ(Result.Err, "No version of " + DestFile + " is kept in the history\n");

    Result = Cli({"restore", Dest, "1"});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err,
              "Error: " + DestFile + " has no version 1 in the history, which holds 0 versions\n");

    const std::string Missing = Path("Nowhere");
    Result = Cli({"history", Missing});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_TRUE(Result.Err.starts_with("Error: Cannot open file " + Missing)) << Result.Err;

    const std::vector<std::pair<Strings, std::string>> UsageCases = {
        {{"restore", Dest, "0"}, "restore takes the number of a version from 1 up, not \"0\""},
        {{"restore", Dest, "2x"}, "restore takes the number of a version from 1 up, not \"2x\""},
        {{"restore", Dest}, "restore takes DATABASE and N, the number of a version"},
        {{"history", Dest, "1"}, "history takes one DATABASE"},
        {{"restore", Dest, "1", "--json"}, "restore takes no option --json"},
        {{"history", Dest, "--diff"}, "history takes no option --diff"},
    };
    for (const auto& [Arguments, Reason] : UsageCases) {
        Result = Cli(Arguments);
        EXPECT_EQ(Result.Status, 2) << Reason;
        EXPECT_EQ(Result.Err,
                  "Error: " + Reason + "\nTry 'orvinder-cli --help' for more information.\n");
    }
}

TEST_F(HistoryTest, VersionThatCannotBeKeptRefusesTheSaveBeforeAnythingIsWritten) {
    // A file where the history's folder would go.
    Testing::TTempFolder Blocked;
    Blocked.WriteFile("Orvinder", "not a folder");
    Testing::SetUserDataFolder(PathString(Blocked.Path()));
    const auto Before = Snapshot();
    const auto Result = Copy(Source, Dest, {"Groups/COORDINATES"});
    EXPECT_EQ(Result.Status, 1);
    const std::string DestFile = PathString(FileSystemPath(Dest) / "control.ged");
    const Strings Err = OutputLines(Result.Err);
    ASSERT_FALSE(Err.empty());
    EXPECT_TRUE(Err.front().starts_with("Error: Unable to keep " + DestFile +
                                        " in the history of its versions: Create file " +
                                        PathString(Blocked.Path() / "Orvinder") + ": "))
        << Err.front();
    EXPECT_TRUE(Err.front().ends_with(". Nothing was written.")) << Err.front();
    EXPECT_EQ(Snapshot(), Before) << "no control.gbk, no temporary file";
}

TEST_F(HistoryTest, TheNumberKeptIsTheEnvironmentsAndZeroKeepsNone) {
    {
        const TEnvironment Keep("ORVINDER_HISTORY_VERSIONS", "1");
        SaveTwice();
        EXPECT_EQ(VersionBytes(), Strings{AfterFirst});
    }
    {
        const TEnvironment Keep("ORVINDER_HISTORY_VERSIONS", "0");
        ASSERT_EQ(Copy(Source, Dest, {"Groups/RESIDENCE", "--include=yes"}).Status, 0);
        EXPECT_EQ(VersionBytes(), Strings{AfterFirst}) << "none kept, none dropped";
    }
    const TEnvironment Keep("ORVINDER_HISTORY_VERSIONS", "many");
    const std::string Bytes = DestBytes();
    const auto Result = Copy(Source, Dest, {"Groups/NAME/Pictures/Index"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "Error: ORVINDER_HISTORY_VERSIONS takes a number of versions from 0 "
                          "up, not \"many\"\n");
    EXPECT_EQ(DestBytes(), Bytes);
}

TEST_F(HistoryTest, ApplyKeepsAVersionOfEachDestination) {
    const std::string Other = Example("Parish", "Other");
    const std::string Plan = Path("plan.json");
    ASSERT_EQ(Copy(Source, Dest,
                   {"Groups/COORDINATES", "--include=yes", "--replace=yes", "--plan=" + Plan,
                    "--dry-run"})
                  .Status,
              0);
    const auto Result = Cli({"apply", Plan, Dest, Other});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(VersionBytes(), Strings{Original});
    EXPECT_EQ(OutputLines(Cli({"history", Other}).Out).size(), 1u);
    EXPECT_NE(HistoryJson()[0]["file"],
              nlohmann::json::parse(Cli({"history", Other, "--json"}).Out)[0]["file"]);
}

TEST_F(HistoryTest, OneDatabaseThroughALinkHasOneHistory) {
    const std::filesystem::path Link = Folder.Path() / "Linked";
    try {
        std::filesystem::create_directory_symlink(FileSystemPath(Dest), Link);
    } catch (const std::filesystem::filesystem_error&) {
        GTEST_SKIP() << "no symbolic links here";
    }
    ASSERT_EQ(Copy(Source, PathString(Link), {"Groups/COORDINATES"}).Status, 0);
    ASSERT_EQ(Copy(Source, Dest, {"Charts/Trees/Pictures/NORMAL", "--replace=yes"}).Status, 0);
    EXPECT_EQ(OutputLines(Cli({"history", PathString(Link)}).Out),
              OutputLines(Cli({"history", Dest}).Out));
    EXPECT_EQ(VersionBytes().size(), 2u);
}

} // namespace
} // namespace Orvinder
