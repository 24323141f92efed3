// orvinder-cli copy --diff end to end: the diff printed, with and without a dry run.
#include "CliFixture.h"
#include "support/PatchApply.h"

namespace Orvinder {
namespace {

using Testing::ApplyUnifiedDiff;
using Testing::CliTest;
using Testing::OutputLines;
using Testing::ReadWholeFile;
using Testing::Strings;

class DiffTest : public CliTest {
protected:
    // Both header lines name the same file, as the diff compares its content before and after the
    // save. The path has to match the one printed by the program character for character.
    std::string Headers(const std::string& Folder) const {
        const std::string File = Path(Folder + "/control.ged");
        return "--- " + File + "\n+++ " + File + "\n";
    }
};

TEST_F(DiffTest, DryRunPrintsTheDiffOfWhatTheSaveWouldWriteAndWritesNothing) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    // Read before any run, as this is the text the diff has to apply to.
    const std::string AsRead = ReadWholeFile(Dest + "/control.ged");
    const auto Before = Snapshot();
    const Strings Nodes = {"Groups/RESIDENCE", "Records/PERSON/Reports/Longevity", "--include=yes"};

    Strings DryRun = Nodes;
    DryRun.insert(DryRun.end(), {"--diff", "--dry-run"});
    const auto Shown = Copy(Source, Dest, DryRun);
    EXPECT_EQ(Shown.Status, 0) << Shown.Err;
    // Compares all files of the snapshot, so a back-up or a data file for PLACE left by the dry
    // run would fail here too.
    EXPECT_EQ(Snapshot(), Before) << "a dry run writes nothing";
    EXPECT_EQ(OutputLines(Shown.Err), (Strings{"Confirm: Include Group/Record PLACE [Yes]",
                                               "Confirm: Include Group/Record COORDINATES [Yes]",
                                               "Dry run: nothing was written"}))
        << "standard output holds the diff alone";
    // An output shorter than the headers gives a shorter substring and a plain mismatch. The
    // assertion ends the test, since the checks below make no sense without a diff.
    ASSERT_EQ(Shown.Out.substr(0, Headers("Parish").size()), Headers("Parish"));
    // The leading line break and plus sign tie the match to an added line, not to a context line
    // with the same text.
    EXPECT_NE(Shown.Out.find("\n+0 @RESIDENCE@ GROUP \n"), std::string::npos) << Shown.Out;
    EXPECT_NE(Shown.Out.find("\n+0 @Longevity@ REPORT \n"), std::string::npos) << Shown.Out;

    // The same copy saved in earnest writes what the diff says.
    const std::string Other = Example("Parish", "Other");
    // Saves into a second Parish with the same nodes but neither diff option, so its file is made
    // independently of the printed diff.
    const auto Saved = Copy(Source, Other, Nodes);
    ASSERT_EQ(Saved.Status, 0) << Saved.Err;
    EXPECT_EQ(ApplyUnifiedDiff(AsRead, Shown.Out), ReadWholeFile(Other + "/control.ged"));
}

TEST_F(DiffTest, DiffThenSavesAsBefore) {
    const std::string Source = Example("Heritage");
    const std::string Dest = Example("Parish");
    const std::string AsRead = ReadWholeFile(Dest + "/control.ged");
    const auto Result = Copy(Source, Dest, {"Records/PERSON/Reports/Longevity", "--diff"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    // An empty diff would make the comparison below a misleading way to learn that nothing was
    // printed.
    ASSERT_FALSE(Result.Out.empty());
    // Here one run both prints and saves, so the diff must describe the very file it leaves
    // behind.
    EXPECT_EQ(ApplyUnifiedDiff(AsRead, Result.Out), ReadWholeFile(Dest + "/control.ged"));
    EXPECT_EQ(ReadWholeFile(Dest + "/control.gbk"), AsRead) << "the save made its back-up";
}

TEST_F(DiffTest, TheDiffShowsLinesTheSaveDropsOrRewrites) {
    const std::string Source =
        Database("Source", {"0 HEAD", "0 @PERSON@ RECORD", "1 @Card@ PICTURE new", "2 CONT n"});
    const std::string Dest = Path("Dest");
    Folder.WriteFile("Dest/control.ged",
                     "0 HEAD \r\n0 @PERSON@ RECORD \r\n1 @Card@ PICTURE old\r\n   \r\n");
    const auto Result =
        Copy(Source, Dest, {"Records/PERSON/Pictures/Card", "--replace=yes", "--diff"});
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Headers("Dest") + "@@ -1,4 +1,4 @@\n"
                                            " 0 HEAD \n"
                                            " 0 @PERSON@ RECORD \n"
                                            "-1 @Card@ PICTURE old\n"
                                            "-   \n"
                                            "+1 @Card@ PICTURE new\n"
                                            "+2 CONT n\n");
    EXPECT_EQ(ReadWholeFile(Dest + "/control.ged"),
              "0 HEAD \r\n0 @PERSON@ RECORD \r\n1 @Card@ PICTURE new\r\n2 CONT n\r\n");
}

// No diff, and the destination is reported unchanged, as apply reports it.
TEST_F(DiffTest, NoDiffIsPrintedWhenTheFileWouldNotChange) {
    const Strings Same = {"0 HEAD ", "0 @PERSON@ RECORD ", "1 @Card@ PICTURE same", "2 CONT s"};
    const std::string Source = Database("Source", Same);
    const std::string Dest = Database("Dest", Same);
    for (const Strings& Options : {Strings{"--diff", "--dry-run"}, Strings{"--diff"}}) {
        Strings Arguments = {"Records/PERSON/Pictures/Card", "--replace=yes"};
        Arguments.insert(Arguments.end(), Options.begin(), Options.end());
        const auto Result = Copy(Source, Dest, Arguments);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, "unchanged " + Dest + "\n") << Options.size();
    }
    EXPECT_EQ(LinesOf("Dest/control.ged"), Same);
}

} // namespace
} // namespace Orvinder
