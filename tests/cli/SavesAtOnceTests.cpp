// Two orvinder-cli runs saving into one destination at the same moment: one saves, the other
// finds the file changed and writes nothing, and no copy that was reported saved is lost.
#include "CliFixture.h"
#include "paths/PathRules.h"

#include <algorithm>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::Strings;

constexpr int Rounds = 60;
constexpr int DestLineCount = 20000;

// A destination big enough that reading, checking and writing it take a while.
Strings BigDestination() {
    Strings Lines = {"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text"};
    for (int Group = 0; static_cast<int>(Lines.size()) + 2 < DestLineCount; ++Group) {
        Lines.push_back("0 @G" + std::to_string(Group) + "@ GROUP ");
        Lines.push_back("1 FIELD text");
    }
    Lines.push_back("0 TRLR ");
    return Lines;
}

TEST_F(CliTest, TwoCopiesSavedAtOnceLoseNeitherCopyThatWasReportedSaved) {
    const std::string From = Database(
        "From", {"0 HEAD", "0 @ALPHA@ RECORD", "1 FIELD text", "0 @BETA@ RECORD", "1 FIELD date"});
    const Strings Original = BigDestination();
    ASSERT_EQ(static_cast<int>(Original.size()), DestLineCount);
    const std::string DestFile = Path("To/control.ged");
    const std::string Refusal = "Warning: " + DestFile +
                                " has been changed by another program since Orvinder read it. "
                                "nothing was written\n";
    // Windows lets no one open a file in the moment that a rename replaces it: a run
    // that reads the destination just then fails before it copies anything.
    const std::string ReadRefused =
        "Error: Cannot open file " + DestFile + ": Permission denied\n";
    const Strings Records = {"ALPHA", "BETA"};
    int BothSaved = 0;
    for (int Round = 0; Round < Rounds && !HasFailure(); ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round + 1));
        std::filesystem::remove_all(Folder.Path() / "To");
        const std::string To = Database("To", Original);
        // Both started before either is waited for.
        Testing::TStartedProgram First(ORVINDER_CLI_PATH, {"copy", From, To, "Records/ALPHA"});
        Testing::TStartedProgram Second(ORVINDER_CLI_PATH, {"copy", From, To, "Records/BETA"});
        const Testing::TProgramResult Results[] = {First.Finish(), Second.Finish()};
        const Strings Saved = LinesOf("To/control.ged");
        int Succeeded = 0;
        for (std::size_t Index = 0; Index < Records.size(); ++Index) {
            const Testing::TProgramResult& Result = Results[Index];
            const std::string& Record = Records[Index];
            const bool InFile =
                std::find(Saved.begin(), Saved.end(), "0 @" + Record + "@ RECORD ") != Saved.end();
            const bool HasDataFile =
                std::filesystem::exists(Folder.Path() / "To" / (Record + ".dat"));
            if (Result.Status == 0) {
                ++Succeeded;
                EXPECT_EQ(Result.Err, "") << Record;
                EXPECT_TRUE(InFile) << Record << " was reported saved and is not in the file";
                EXPECT_TRUE(HasDataFile) << Record;
            } else {
                EXPECT_EQ(Result.Status, 1) << Record;
                if (HostPathStyle != TPathStyle::Windows || Result.Err != ReadRefused) {
                    EXPECT_EQ(Result.Err, Refusal) << Record;
                }
                EXPECT_FALSE(InFile) << Record << " was refused and is in the file";
                EXPECT_FALSE(HasDataFile) << Record;
            }
            EXPECT_EQ(Result.Out, "") << Record;
        }
        EXPECT_GE(Succeeded, 1) << "one of two saves at once always saves";
        BothSaved += Succeeded == 2 ? 1 : 0;
        EXPECT_EQ(Saved.size(), Original.size() + 2 * static_cast<std::size_t>(Succeeded));
    }
    RecordProperty("RoundsWithBothSaved", BothSaved);
}

} // namespace
} // namespace Orvinder
