// The review of a save: the diff of the definition file, the data files and the summary.
#include "SaveFixture.h"
#include "definitions/ReadGed.h"
#include "saving/DefinitionDiff.h"
#include "saving/Review.h"
#include "support/PatchApply.h"
#include "support/RandomDialogs.h"

#include <random>

namespace Orvinder {
namespace {

using Testing::ApplyUnifiedDiff;
using Testing::FileBytes;
using Testing::NodeAt;
using Testing::ReadWholeFile;
using Testing::SaveFixture;
using Testing::TRandomDialogs;
using Testing::Strings;

// The destination in the form a save writes, so that only the copies show.
const std::string Written =
    FileBytes({"0 HEAD ", "0 @OLD@ RECORD ", "1 FIELD text", "0 @SEX@ CHOICE "});

// Adds to the save fixture a destination given as raw bytes, so that a test can use lone line
// feeds, a last line without an end or lines that cannot be read. The tests compare the diff with
// a fixed text, then apply it and save, which ties what the review shows to what the save really
// writes.
class Review : public SaveFixture {
protected:
    void LoadBytes(const std::string& DestBytes) {
        SourcePath = Folder.WriteFile("Source/control.ged", FileBytes(Testing::SaveSource));
        DestPath = Folder.WriteFile("Dest/control.ged", DestBytes);
        Session.SourceChosen(SourcePath);
        // A test may load again while a copy is still unsaved, as the loop over changed files
        // does. The question this raises in MayChooseDestination then finds its answer waiting.
        if (Session.Modified()) {
            Dialogs.Answer({TAnswer::Yes});
        }
        ASSERT_TRUE(Session.MayChooseDestination());
        Session.DestinationChosen(DestPath);
    }

    std::string Diff() const { return DefinitionFileDiff(Session); }
    // Both header lines name the same path, because the save replaces the file under its own name.
    std::string Headers() const { return "--- " + DestPath + "\n+++ " + DestPath + "\n"; }

    // The diff applied to the file on disk gives the bytes the save writes.
    void ExpectDiffMakesTheSavedBytes() {
        // Read before Save runs: the diff describes the old bytes, and afterwards they are no
        // longer under this name.
        const std::string Before = ReadWholeFile(DestPath);
        const std::string Patched = ApplyUnifiedDiff(Before, Diff());
        EXPECT_EQ(Patched, WriteLines(Session.DestLines()));
        Save();
        EXPECT_EQ(ReadWholeFile(DestPath), Patched);
    }
};

TEST_F(Review, ACopyShowsItsLinesWithThreeLinesAround) {
    LoadBytes(Written);
    EXPECT_EQ(Diff(), "") << "nothing to show before a copy";
    Copy("Groups/GAMMA");
    // GAMMA's two lines go in before SEX. The hunk covers the four old lines, three before the
    // change and the one after it, and 4 + 2 = 6 new ones.
    EXPECT_EQ(Diff(), Headers() + "@@ -1,4 +1,6 @@\n"
                                  " 0 HEAD \n"
                                  " 0 @OLD@ RECORD \n"
                                  " 1 FIELD text\n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  " 0 @SEX@ CHOICE \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, ChangesFarApartAreHunksOfTheirOwnAndNearOnesShareOne) {
    Strings Lines = {"0 HEAD ", "0 @ALPHA@ RECORD "};
    for (int Index = 1; Index <= 8; ++Index) {
        Lines.push_back("1 LINE " + std::to_string(Index));
    }
    Lines.push_back("0 @SEX@ CHOICE ");
    for (int Index = 1; Index <= 7; ++Index) {
        Lines.push_back("1 COL " + std::to_string(Index));
    }
    Lines.push_back("0 ACHART ");
    LoadBytes(FileBytes(Lines));
    Copy("Groups/GAMMA");                 // before SEX, line 11
    Copy("Records/ALPHA/Tables/Listing"); // before ACHART, line 19
    EXPECT_EQ(Diff(), Headers() + "@@ -8,6 +8,8 @@\n"
                                  " 1 LINE 6\n"
                                  " 1 LINE 7\n"
                                  " 1 LINE 8\n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  " 0 @SEX@ CHOICE \n"
                                  " 1 COL 1\n"
                                  " 1 COL 2\n"
                                  "@@ -16,4 +18,7 @@\n"
                                  " 1 COL 5\n"
                                  " 1 COL 6\n"
                                  " 1 COL 7\n"
                                  "+0 @Listing@ TABLE \n"
                                  "+1 OF ALPHA\n"
                                  "+1 COLUMN a\n"
                                  " 0 ACHART \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, SixLinesBetweenTwoChangesKeepThemInOneHunk) {
    Strings Lines = {"0 HEAD ", "0 @ALPHA@ RECORD ", "0 @SEX@ CHOICE "};
    for (int Index = 1; Index <= 5; ++Index) {
        Lines.push_back("1 COL " + std::to_string(Index));
    }
    Lines.push_back("0 ACHART ");
    LoadBytes(FileBytes(Lines));
    Copy("Groups/GAMMA");
    Copy("Records/ALPHA/Tables/Listing");
    const std::string Hunks = Diff().substr(Headers().size());
    // Three lines of context after the first change and three before the second use up all six, so
    // the hunks meet and become one. It spans the 9 old lines and 9 + 2 + 3 = 14 new ones.
    EXPECT_EQ(Hunks.substr(0, Hunks.find('\n')), "@@ -1,9 +1,14 @@");
    // The first hunk's header stands at the very start of the text, so a match after a line break
    // could only be a second hunk.
    EXPECT_EQ(Hunks.find("\n@@"), std::string::npos) << "one hunk: " << Hunks;
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, LinesAfterTheReadStoppedAreShownAsTheSaveDropsThem) {
    LoadBytes("0 HEAD \r\n0 @OLD@ RECORD \r\n0 @SEX@ CHOICE \r\n\r\n   \r\n");
    ASSERT_EQ(Session.DestLines().Count(), 3);
    Copy("Groups/GAMMA");
    EXPECT_EQ(Diff(), Headers() + "@@ -1,5 +1,5 @@\n"
                                  " 0 HEAD \n"
                                  " 0 @OLD@ RECORD \n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  " 0 @SEX@ CHOICE \n"
                                  "-\n"
                                  "-   \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, AByteOrderMarkStandsBeforeTheFirstLineOnBothSides) {
    LoadBytes("\xEF\xBB\xBF" + Written);
    Copy("Groups/GAMMA");
    EXPECT_EQ(Diff(), Headers() + "@@ -1,4 +1,6 @@\n"
                                  " \xEF\xBB\xBF" "0 HEAD \n"
                                  " 0 @OLD@ RECORD \n"
                                  " 1 FIELD text\n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  " 0 @SEX@ CHOICE \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, LinesTheSaveRewritesShowAsRemovedAndAdded) {
    // Each line but the third differs from what a save writes: two spaces after the level, a line
    // feed without a carriage return, and a last line with neither its closing space nor a line
    // end.
    LoadBytes("0  HEAD \r\n0 @OLD@ RECORD \n1 FIELD text\r\n0 @SEX@ CHOICE");
    Copy("Groups/GAMMA");
    // The old and new OLD lines print alike, as only their line ends differ, yet they must be
    // shown as removed and added for the patched bytes to come out right. Three removed lines and
    // one kept make 4 old lines; five added and the kept one make 6 new.
    EXPECT_EQ(Diff(), Headers() + "@@ -1,4 +1,6 @@\n"
                                  "-0  HEAD \n"
                                  "-0 @OLD@ RECORD \n"
                                  "+0 HEAD \n"
                                  "+0 @OLD@ RECORD \n"
                                  " 1 FIELD text\n"
                                  "-0 @SEX@ CHOICE\n"
                                  "\\ No newline at end of file\n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  "+0 @SEX@ CHOICE \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, AReplaceByTheSameLinesChangesNothing) {
    LoadBytes(FileBytes({"0 HEAD ", "0 @ALPHA@ RECORD ", "1 FIELD text", "1 @Card@ PICTURE c",
                         "2 CONT c1", "0 @SEX@ CHOICE "}));
    // ALPHA already has a picture Card in this destination, so the copy asks before it replaces
    // it.
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    // The session counts the replacement as a change although the lines are the same, so Modified
    // and an empty diff can hold together.
    ASSERT_TRUE(Session.Modified());
    EXPECT_EQ(Diff(), "");

    Copy("Groups/GAMMA");
    // Takes back GAMMA only. The replacement is still in force and still shows nothing.
    Session.Undo();
    EXPECT_EQ(Diff(), "");
    Session.Undo();
    EXPECT_EQ(Diff(), "") << "undone, the removed picture is a read line in its place again";
}

TEST_F(Review, AfterASaveTheDiffIsAgainstWhatItWrote) {
    // HEAD, OLD and SEX lack the closing space that a save writes, so the first save changes these
    // lines as well as adding ALPHA.
    LoadBytes("0 HEAD\r\n0 @OLD@ RECORD\r\n1 FIELD text\r\n0 @SEX@ CHOICE\r\n");
    Copy("Records/ALPHA");
    Save();
    EXPECT_EQ(Diff(), "") << "the saved lines are the lines read now";
    Copy("Groups/GAMMA");
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    EXPECT_EQ(Diff(), Headers() + "@@ -5,4 +5,6 @@\n"
                                  " 1 FIELD text\n"
                                  " 1 @Card@ PICTURE c\n"
                                  " 2 CONT c1\n"
                                  "+0 @GAMMA@ GROUP \n"
                                  "+1 FIELD text\n"
                                  " 0 @SEX@ CHOICE \n");
    ExpectDiffMakesTheSavedBytes();
}

TEST_F(Review, AFileChangedOrGoneSinceItWasReadHasNoDiff) {
    const struct {
        const char* What;
        const char* Bytes;
    } Cases[] = {
        {"spacing changed", "0 HEAD \r\n0  @OLD@ RECORD \r\n1 FIELD text\r\n0 @SEX@ CHOICE \r\n"},
        {"a line changed", "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD date\r\n0 @SEX@ CHOICE \r\n"},
        {"a line put in before",
         "0 HEAD \r\n0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\n0 @SEX@ CHOICE \r\n"},
        {"cut short", "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\n"},
        {"a line added",
         "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\n0 @SEX@ CHOICE \r\n0 X\r\n"},
        {"a read line now cannot be read", "0 HEAD \r\n0 @OLD@ RECORD \r\n1 FIELD text\r\nSEX\r\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Writes the original bytes back each round, since the round before left a changed file,
        // and has the session read them anew.
        LoadBytes(Written);
        Copy("Groups/GAMMA");
        // Written after the session has read the file, so that the disk and the lines read no
        // longer agree.
        Folder.WriteFile("Dest/control.ged", Case.Bytes);
        try {
            (void)Diff();
            ADD_FAILURE() << "a changed file must not be diffed";
        } catch (const TChangedOnDisk& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      DestPath + " has been changed by another program since Orvinder read it");
        }
        // The same problem that DefinitionFileDiff throws is handed back here as a text with an
        // empty diff, so the caller still gets the other parts of the review.
        const TReview Reviewed = ReviewChanges(Session, Files);
        EXPECT_EQ(Reviewed.Diff, "");
        EXPECT_EQ(Reviewed.DiffProblem,
                  DestPath + " has been changed by another program since Orvinder read it");
    }

    std::filesystem::remove(DestPath);
    // The session still holds the copy of GAMMA from the last round, which is why the summary
    // below has one entry.
    const TReview Gone = ReviewChanges(Session, Files);
    EXPECT_EQ(Gone.DiffProblem,
              DestPath + " has been removed by another program since Orvinder read it");
    EXPECT_EQ(Gone.Summary, Strings{"Copied group GAMMA"}) << "the rest of the review stands";

    if (HostPathStyle != TPathStyle::Windows) {
        // A link left where the file was, to nothing: gone, as the save sees it.
        std::filesystem::create_symlink(Folder.Path() / "nowhere.ged", DestPath);
        EXPECT_EQ(ReviewChanges(Session, Files).DiffProblem,
                  DestPath + " has been removed by another program since Orvinder read it");
    }
}

TEST_F(Review, TheWalkAloneTellsChangesWhereLinesWereRead) {
    LoadBytes(Written + "   \r\n");
    Copy("Groups/GAMMA");
    const auto DiffOfFile = [&] {
        const TGedText Bytes = ReadDefinitionBytes(DestPath);
        return DiffDefinitionText(DestPath, {Bytes.Begin(), Bytes.Size}, Session.DestLines(), {});
    };
    const std::string Before = DiffOfFile();
    EXPECT_NE(Before.find("\n-   \n"), std::string::npos) << Before;
    Folder.WriteFile("Dest/control.ged", Written + "   \r\nand more\r\n");
    EXPECT_THROW((void)Diff(), TChangedOnDisk) << "a change after the stop, told by the bytes";
    const std::string After = DiffOfFile();
    EXPECT_NE(After.find("\n-   \n-and more\n"), std::string::npos)
        << "the walk shows what the file holds beyond the lines read: " << After;
}

TEST_F(Review, SummaryAndDataFilesFollowTheSavesRule) {
    LoadBytes(Written);
    // This one file is enough for BETA to count as having its data files. No BETA.ind or BETA.spc
    // is written here.
    Folder.WriteFile("Dest/BETA.dat", "already");
    Copy("Records/ALPHA");
    // DELTA has a field of the type BETA, which the destination lacks, so its copy asks a question
    // first. With Yes, BETA comes along, and the summary names both in one entry.
    Dialogs.Answer({TAnswer::Yes});
    Copy("Groups/DELTA");
    Dialogs.Answer({TAnswer::Ok});
    Copy("Records/ALPHA/Pictures/Card");
    const TReview Reviewed = ReviewChanges(Session, Files);
    EXPECT_EQ(Reviewed.Summary,
              (Strings{"Copied record ALPHA", "Copied group DELTA, with record BETA",
                       "Replaced picture Card of ALPHA"}));
    // One entry for each new record type, ALPHA and BETA. The group and the replaced picture add
    // none.
    ASSERT_EQ(Reviewed.DataFiles.size(), 2u);
    EXPECT_EQ(DescribeDataFiles(Reviewed.DataFiles[0]),
              "Creates ALPHA.ind, ALPHA.dat and ALPHA.spc");
    EXPECT_EQ(Reviewed.DataFiles[0].BaseName, InDest("ALPHA"));
    EXPECT_EQ(DescribeDataFiles(Reviewed.DataFiles[1]),
              "Record-type files for BETA already exist: none is made");
    EXPECT_EQ(Reviewed.Diff, Diff());
    EXPECT_TRUE(Reviewed.DiffProblem.empty());

    // Drops the questions asked during the copies, so that the texts compared below come from the
    // save alone.
    Dialogs.Forget();
    Save();
    EXPECT_EQ(Dialogs.Texts(), Strings{"Error - record-type files for BETA already exist"})
        << "the save did what the review said";
    // The trouble with BETA does not keep ALPHA from getting its file at the full size.
    EXPECT_EQ(ReadDest("ALPHA.dat").size(), 8064u);
}

TEST_F(Review, ANameThatCannotBeAFileIsListedAsTheSaveReportsIt) {
    Load({"0 HEAD", "0 @BAD/NAME@ RECORD", "1 FIELD text"}, Testing::SaveDest);
    // The node is taken as the first child of Records because its name holds a slash, which paths
    // to NodeAt use between names.
    CopyNode(Session.SourceTree().FirstChild(NodeAt(Session.SourceTree(), "Records")));
    const TReview Reviewed = ReviewChanges(Session, Files);
    ASSERT_EQ(Reviewed.DataFiles.size(), 1u);
    EXPECT_EQ(Reviewed.DataFiles[0].Outcome, TRecordFilesOutcome::InvalidName);
    EXPECT_EQ(DescribeDataFiles(Reviewed.DataFiles[0]),
              "BAD/NAME is no valid record-type name: no data file is made");
}

const Strings RandomSource = {
    "0 HEAD",           "0 @G1@ GROUP",   "1 FIELD R1",       "0 @G2@ GROUP",
    "1 FIELD text",     "2 LABEL x",      "0 @R1@ RECORD",    "1 FIELD G2",
    "1 @P1@ PICTURE a", "2 CONT a1",      "1 @P2@ PICTURE b", "1 @Q1@ PLANPIC q",
    "0 @R2@ RECORD",    "1 FIELD date",   "1 @P1@ PICTURE c", "2 CONT c1",
    "2 CONT c2",        "0 @OLD@ RECORD", "1 @P1@ PICTURE o", "1 @Q2@ PLANPIC",
    "0 @T1@ TABLE",     "1 OF OLD",       "1 COL a",          "0 @M1@ REPORT",
    "1 OF OLD",         "1 LINE l",       "0 @M2@ REPORT",    "1 OF R1",
    "0 ACHART",         "1 BRIEF b",      "2 CONT bb",
};

// A destination with lines the save rewrites, a line end without CR, a value longer
// than 255 bytes, and blank lines after the point where reading stops.
std::string RandomDestBytes() {
    return "0 HEAD\r\n"
           "0 @OLD@ RECORD \r\n"
           "1  FIELD text\r\n"
           "1 @P1@ PICTURE old\n"
           "2 CONT o1\r\n"
           "1 EDITPANEL\r\n"
           "0 @SEX@ CHOICE \r\n"
           "1 VALUE " +
           std::string(300, 'v') +
           "\r\n"
           "0 @M1@ REPORT \r\n"
           "1 OF OLD\r\n"
           "0 ACHART \r\n"
           "1 BRIEF old\r\n"
           "0 @LAST@ RECORD \r\n"
           "\r\n"
           "   \r\n"
           "  ";
}

TEST(ReviewProperty, TheDiffTurnsTheFileIntoTheSavedBytesOverRandomCopies) {
    std::mt19937 Random(20240613);
    int Diffs = 0;
    int Saves = 0;
    for (int Round = 0; Round < 25; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        Testing::TTempFolder Folder;
        const std::string Source = Folder.WriteFile("Source/control.ged", FileBytes(RandomSource));
        const std::string Dest = Folder.WriteFile("Dest/control.ged", RandomDestBytes());
        TRandomDialogs Dialogs(Random);
        TCopySession Session(Dialogs);
        Session.SourceChosen(Source);
        Session.DestinationChosen(Dest);
        THostFileSystem Files;
        for (int Action = 0; Action < 30; ++Action) {
            const int Kind = std::uniform_int_distribution<int>(0, 9)(Random);
            if (Kind == 0) {
                Session.Undo();
            } else if (Kind == 1) {
                Session.Redo();
            } else if (Kind == 2 && Session.Modified()) {
                const std::string Diff = DefinitionFileDiff(Session);
                const std::string Patched = ApplyUnifiedDiff(ReadWholeFile(Dest), Diff);
                SaveChanges(Session, Files);
                ASSERT_EQ(ReadWholeFile(Dest), Patched) << Diff;
                ++Saves;
            } else {
                std::vector<TTreeNode> Eligible;
                for (const TTreeNode Node : NodesInOrder(Session.SourceTree())) {
                    Session.SourceTree().Select(Node);
                    Session.SourceSelected();
                    if (Session.CanCopy()) {
                        Eligible.push_back(Node);
                    }
                }
                if (Eligible.empty()) {
                    continue;
                }
                Session.SourceTree().Select(Eligible[std::uniform_int_distribution<std::size_t>(
                    0, Eligible.size() - 1)(Random)]);
                Session.SourceSelected();
                Session.Copy();
            }
            const std::string Diff = DefinitionFileDiff(Session);
            const std::string OnDisk = ReadWholeFile(Dest);
            ASSERT_EQ(ApplyUnifiedDiff(OnDisk, Diff), WriteLines(Session.DestLines())) << Diff;
            EXPECT_EQ(Diff.empty(), OnDisk == WriteLines(Session.DestLines()));
            Diffs += !Diff.empty();
        }
    }
    EXPECT_GT(Diffs, 300) << "the rounds made real changes";
    EXPECT_GT(Saves, 10);
}

} // namespace
} // namespace Orvinder
