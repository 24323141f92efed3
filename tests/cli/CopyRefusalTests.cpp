// orvinder-cli copy end to end: questions, refusals and failures, and the dry run.
#include "CliFixture.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "dialogs/Messages.h"
#include "paths/PathRules.h"

#include <functional>
#include <sstream>
#include <streambuf>
#include <utility>

namespace Orvinder {
namespace {

using Testing::CliTest;
using Testing::OutputLines;
using Testing::RunProgram;
using Testing::Strings;
using Testing::TInputKind;

// Gives the tests a source, a destination and a picture of the files before the command, so that
// "nothing was written" can be checked by comparing whole snapshots.
class CopyTest : public CliTest {
protected:
    void SetUp() override {
        Source = Example("Heritage");
        Dest = Example("Parish");
        // The snapshot comes after both Example calls, because it has to hold Parish/control.ged,
        // which a later test looks up and puts back.
        Before = Snapshot();
    }

    // Copies the nodes from Heritage to Parish with the options after them.
    Testing::TProgramResult Copy(const Strings& NodesAndOptions, const std::string& Input = "") {
        // The qualifier is needed: this Copy hides the base's, and an unqualified call with four
        // arguments would not compile.
        return CliTest::Copy(Source, Dest, NodesAndOptions, Input);
    }

    std::string Source;
    std::string Dest;
    // Maps each file's path, such as Parish/control.ged, to its content.
    std::map<std::string, std::string> Before;
};

// An answer given by option is still reported, in brackets after its question. COORDINATES is
// asked about only because PLACE was accepted; a No to PLACE ends the questions, as the terminal
// test shows.
TEST_F(CopyTest, DryRunCopiesAndAsksButWritesNothing) {
    const auto Result = Copy({"Groups/RESIDENCE", "--include=yes", "--dry-run"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(OutputLines(Result.Err),
              (Strings{"Confirm: Include Group/Record PLACE [Yes]",
                       "Confirm: Include Group/Record COORDINATES [Yes]"}));
    EXPECT_EQ(Result.Out, "Dry run: nothing was written\n");
    EXPECT_EQ(Snapshot(), Before);
}

// Arguments holds the nodes and options that follow the two databases, and Err the lines expected
// on the error output, in order.
struct TFailureCase {
    Strings Arguments;
    Strings Err;
};

// Each of these fails one NODE; the ones before it were copied in memory, and
// still nothing at all reaches the disk.
TEST_F(CopyTest, FailingNodeWritesNothing) {
    const std::vector<TFailureCase> Cases = {
        // Why, in the words of the window's tooltip.
        {{"Records/PERSON"},
         {"Error: cannot copy Records/PERSON: Parish already has a group or record named PERSON"}},
        {{"Records/SOURCE", "Records/SOURCE"},
         {"Error: cannot copy Records/SOURCE: Parish already has a group or record named SOURCE"}},
        {{"Records/PLACE/Pictures/Gazetteer"},
         {"Error: cannot copy Records/PLACE/Pictures/Gazetteer: Parish has no PLACE"}},
        {{"Records/PERSON/Pictures/Card", "Records/NOBODY"},
         {"Error: no such node: Records/NOBODY"}},
        {{"records/PERSON"}, {"Error: no such node: records/PERSON"}},
        {{"Records"}, {"Error: cannot copy Records"}},
        {{"Records/PERSON/Pictures/Portrait", "--replace=no"},
         {"Confirm: PERSON PICTURE Portrait already exists: replace it? [Cancel]",
          "Error: Records/PERSON/Pictures/Portrait failed; nothing was written"}},
        // Told before the press, which would only say that it found no script.
        {{"Records/SOURCE", "Charts/Ancestor Chart/Pictures/DETAILED"},
         {"Error: cannot copy Charts/Ancestor Chart/Pictures/DETAILED: Ancestor Chart of Parish "
          "has no such script to replace"}},
        {{"Records/PERSON/Reports/Longevity", "Records/PERSON/Reports/Ancestry",
          "Records/FAMILY/Reports/Anniversaries"},
         {"Warning: Too many Reports",
          "Error: Records/FAMILY/Reports/Anniversaries failed; nothing was written"}},
        {{"Groups/OCCUPATION", "--include=no", "--dry-run", "Records/PERSON"},
         {"Confirm: Include Group/Record CLASS [No]",
          "Error: cannot copy Records/PERSON: Parish already has a group or record named PERSON"}},
    };
    for (const TFailureCase& Case : Cases) {
        const auto Result = Copy(Case.Arguments);
        EXPECT_EQ(Result.Status, 1) << Case.Arguments.front();
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Snapshot(), Before) << Case.Arguments.front();
    }
}

// CLASS is a choice of Heritage: answered Yes, it comes along with OCCUPATION, whole,
// before Parish's first record, and nothing else is said.
TEST_F(CopyTest, IncludedChoiceComesAlong) {
    const auto Result = Copy({"Groups/OCCUPATION", "--include=yes"});
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(OutputLines(Result.Err), Strings{"Confirm: Include Group/Record CLASS [Yes]"});
    EXPECT_EQ(Result.Out, "");
    const Strings Lines = LinesOf("Parish/control.ged");
    const auto Person = std::find(Lines.begin(), Lines.end(), "0 @PERSON@ RECORD ");
    ASSERT_NE(Person, Lines.end());
    EXPECT_EQ(Strings(Person - 6, Person),
              (Strings{"0 @CLASS@ CHOICE ", "1 OPTION Gentry", "1 OPTION Yeoman",
                       "1 OPTION Craftsman", "1 OPTION Labourer", "1 OPTION Servant"}));
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "0 @CLASS@ CHOICE "), 1);
    EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "1 FIELD CLASS"), 1);
}

// A type that the source has in no form: its error is written once, in its own
// words, and the copy fails without writing anything.
TEST_F(CopyTest, IncludedTypeTheSourceLacksIsAnErrorOnce) {
    const std::string From = Database("From", {"0 HEAD", "0 @G@ GROUP", "1 FIELD RANK",
                                               "0 @H@ GROUP", "1 FIELD RANK", "0 @C@ CHOICE"});
    const auto Snap = Snapshot();
    const auto Result = CliTest::Copy(From, Dest, {"Groups/G", "Groups/H", "--include=yes"});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(OutputLines(Result.Err), (Strings{"Confirm: Include Group/Record RANK [Yes]",
                                                "Error: Error - cannot find Group or Record RANK",
                                                "Error: Groups/G failed; nothing was written"}));
    EXPECT_EQ(Snapshot(), Snap);
}

// Each option answers only its own kind of question: --replace=yes leaves the include question
// open, and --include=no the replace question. --replace=ask gives no answer either. In all these
// cases the command stops with one error line that names the open question, even in a dry run.
TEST_F(CopyTest, QuestionWithoutTerminalStopsTheCommand) {
    const std::vector<TFailureCase> Cases = {
        {{"Groups/RESIDENCE"},
         {"Error: a question needs an answer: Include Group/Record PLACE (use --include or "
          "--replace)"}},
        {{"Groups/RESIDENCE", "--replace=yes", "--dry-run"},
         {"Error: a question needs an answer: Include Group/Record PLACE (use --include or "
          "--replace)"}},
        {{"Records/SOURCE", "Records/PERSON/Pictures/Portrait", "--include=no"},
         {"Error: a question needs an answer: PERSON PICTURE Portrait already exists: replace "
          "it? (use --include or --replace)"}},
        {{"Charts/Trees/Pictures/NORMAL", "--replace=ask", "--include=yes"},
         {"Error: a question needs an answer: Trees Picture NORMAL already exists: replace it? "
          "(use --include or --replace)"}},
    };
    for (const TFailureCase& Case : Cases) {
        // The input holds words that would answer either kind of question, so the refusal shows
        // that piped input is not taken as an answer.
        const auto Result = Copy(Case.Arguments, "yes\nok\n");
        EXPECT_EQ(Result.Status, 1) << Case.Arguments.front();
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
        EXPECT_EQ(Result.Out, "");
        EXPECT_EQ(Snapshot(), Before) << Case.Arguments.front();
    }
}

// Typed is what the user enters, and Err the lines that the prompts and the reported answers add
// up to.
struct TTerminalCase {
    std::string Typed;
    Strings Err;
};

// On a terminal each question is asked until it gets an answer; Enter takes the
// default button and the end of input counts as Esc.
TEST_F(CopyTest, QuestionsAreAskedOnTheTerminal) {
    if (!Testing::TerminalInputAvailable()) {
        GTEST_SKIP() << "no console for typed input can be made here (Wine without a display)";
    }
    const std::string Place = "Confirm: Include Group/Record PLACE";
    const std::string Coordinates = "Confirm: Include Group/Record COORDINATES";
    // A prompt ends without a newline, so the repeated question and the final report share one
    // line. Short forms, any letter case and surrounding blanks are accepted, "maybe" brings the
    // prompt again, and an empty line means Yes. At the end of input the prompt's line is closed
    // first, hence two entries. That No skips COORDINATES, and the copy still succeeds.
    const std::vector<TTerminalCase> Cases = {
        {"y\nNO\n",
         {Place + " (yes/no) " + Place + " [Yes]",
          Coordinates + " (yes/no) " + Coordinates + " [No]"}},
        {"maybe\n  Yes \n\n",
         {Place + " (yes/no) " + Place + " (yes/no) " + Place + " [Yes]",
          Coordinates + " (yes/no) " + Coordinates + " [Yes]"}},
        {"", {Place + " (yes/no) ", Place + " [No]"}},
    };
    for (const TTerminalCase& Case : Cases) {
        const auto Result =
            RunProgram(ORVINDER_CLI_PATH, {"copy", Source, Dest, "Groups/RESIDENCE", "--dry-run"},
                       Case.Typed, TInputKind::Terminal);
        EXPECT_EQ(Result.Status, 0) << Case.Typed;
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
        EXPECT_EQ(Result.Out, "Dry run: nothing was written\n");
    }

    const std::string Replace = "Confirm: PERSON PICTURE Portrait already exists: replace it?";
    // This question has its own words: c cancels, while yes is no answer here and brings the
    // prompt again. Cancelling fails the node, unlike a No to an include question.
    const std::vector<TTerminalCase> ReplaceCases = {
        {"c\n",
         {Replace + " (ok/cancel) " + Replace + " [Cancel]",
          "Error: Records/PERSON/Pictures/Portrait failed; nothing was written"}},
        {"yes\nOK\n", {Replace + " (ok/cancel) " + Replace + " (ok/cancel) " + Replace + " [OK]"}},
    };
    for (const TTerminalCase& Case : ReplaceCases) {
        const auto Result =
            RunProgram(ORVINDER_CLI_PATH,
                       {"copy", Source, Dest, "Records/PERSON/Pictures/Portrait", "--dry-run"},
                       Case.Typed, TInputKind::Terminal);
        // The status follows from the expected lines: one line is the question alone, so the copy
        // went through and gives 0; a second line is the error, which gives 1.
        EXPECT_EQ(Result.Status, Case.Err.size() == 1 ? 0 : 1) << Case.Typed;
        EXPECT_EQ(OutputLines(Result.Err), Case.Err);
    }
    // One check at the end is enough for both loops, as every run above was a dry run and none may
    // leave a trace.
    EXPECT_EQ(Snapshot(), Before);
}

// The question whether to save over another program's change, should a command
// ever put it: asked on a terminal with its three answers, and without one, or
// whatever --replace says, answered with the one that writes nothing.
TEST(ConsoleDialogs, TheQuestionAboutAnotherProgramsChangeOffersReapply) {
    const std::string File = "/home/ann/Parish/control.ged";
    const std::string Question =
        "Confirm: " + FormatMessage(Messages::ChangedByAnotherProgram, {File});
    const std::string Asked = Question + " (ok/re-apply/cancel) ";
    const struct {
        std::string Typed;
        bool Terminal;
        TAnswer Answer;
        std::string Err;
    } Cases[] = {
        {"\n", true, TAnswer::Ok, Asked + Question + " [OK]\n"},
        {" R \n", true, TAnswer::Reapply, Asked + Question + " [Re-apply]\n"},
        {"Re-apply\n", true, TAnswer::Reapply, Asked + Question + " [Re-apply]\n"},
        {"yes\ncancel\n", true, TAnswer::Cancel, Asked + Asked + Question + " [Cancel]\n"},
        {"", true, TAnswer::Cancel, Asked + "\n" + Question + " [Cancel]\n"},
        {"ok\n", false, TAnswer::Cancel, Question + " [Cancel]\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed + (Case.Terminal ? " on a terminal" : " without one"));
        std::istringstream In(Case.Typed);
        std::ostringstream Out;
        std::ostringstream Err;
        TConsole Console{In, Out, Err, Case.Terminal};
        TConsoleDialogs Dialogs(Console, TAnswerPolicy::Yes, TAnswerPolicy::Yes);
        EXPECT_EQ(Dialogs.Show(Messages::ChangedByAnotherProgram, {File}), Case.Answer);
        EXPECT_EQ(Err.str(), Case.Err);
        EXPECT_EQ(Out.str(), "");
    }
}

TEST_F(CopyTest, DestinationMayNotBeTheSource) {
    // The source is named by its folder, by its definition file and by a detour through the parent
    // folder, so comparing the path texts as given would miss the last two.
    for (const std::string& Same : {Source, Source + "/control.ged", Source + "/../Heritage"}) {
        const auto Result = Cli({"copy", Source, Same, "Records/SOURCE"});
        // The refusal exits with 1 here, whereas compare gives the same warning with 2, because
        // its 1 already means a difference.
        EXPECT_EQ(Result.Status, 1) << Same;
        EXPECT_EQ(Result.Err, "Warning: Destination may not be same as Source\n");
        EXPECT_EQ(Result.Out, "");
    }
    EXPECT_EQ(Snapshot(), Before);
}

TEST_F(CopyTest, OtherNamesOfTheSourceAreRefusedAsDestination) {
    namespace fs = std::filesystem;
    std::vector<const char*> Names = {"HardLink"};
    fs::create_directories(Path("HardLink"));
    // A hard link is a second name for the same file, and no resolving of paths reveals that. Only
    // the identity of the file itself can show that source and destination are one.
    fs::create_hard_link(Source + "/control.ged", Path("HardLink/control.ged"));
    // Symbolic links need a privilege on Windows that users lack.
    if (HostPathStyle == TPathStyle::Posix) {
        fs::create_directory_symlink(Source, Path("LinkedFolder"));
        fs::create_directories(Path("FileLink"));
        fs::create_symlink(Source + "/control.ged", Path("FileLink/control.ged"));
        Names.insert(Names.end(), {"LinkedFolder", "FileLink"});
    }
    // The links have added entries that Before lacks, so the comparison needs a snapshot of its
    // own, taken after the last link is made.
    const auto Linked = Snapshot();
    for (const char* Name : Names) {
        const auto Result = Cli({"copy", Source, Path(Name), "Records/SOURCE"});
        EXPECT_EQ(Result.Status, 1) << Name;
        EXPECT_EQ(Result.Err, "Warning: Destination may not be same as Source\n") << Name;
        EXPECT_EQ(Result.Out, "") << Name;
    }
    EXPECT_EQ(Snapshot(), Linked);
}

// Standard input that lets another program change a file at the moment the
// command first waits for an answer, and then answers with Typed.
class TInputThatChangesAFile final : public std::streambuf {
public:
    // Typed must hold at least one character, since underflow hands out its first one. In the
    // initialisers the names inside std::move mean the parameters, which hide the members.
    TInputThatChangesAFile(std::function<void()> Change, std::string Typed)
        : Change(std::move(Change)), Typed(std::move(Typed)) {}

protected:
    // The stream calls this when it has no characters left. The first call makes the change and
    // offers the whole answer; the next finds Change empty and reports the end of input.
    int_type underflow() override {
        if (!Change) {
            return traits_type::eof();
        }
        // Change is emptied before the function taken from it runs, so the change can happen only
        // once.
        std::exchange(Change, nullptr)();
        // The read area points straight into Typed, so that string must stay unchanged for as long
        // as the stream is read.
        setg(Typed.data(), Typed.data(), Typed.data() + Typed.size());
        return traits_type::to_int_type(Typed.front());
    }

private:
    std::function<void()> Change;
    std::string Typed;
};

// While orvinder-cli waits for the answer to its replace question, another program
// changes or removes the destination's definition file: nothing is written.
TEST_F(CopyTest, ChangeByAnotherProgramIsNeverSavedOver) {
    // The warning quotes the full path of the definition file, so the expected text needs it in
    // the same form as the command prints it.
    const std::string DestFile = PathString(FileSystemPath(Dest) / "control.ged");
    const std::string Question = "Confirm: PERSON PICTURE Portrait already exists: replace it?";
    const std::string OtherProgramsFile = "0 HEAD\r\n";
    const struct {
        bool Remove;
        std::string Warning;
    } Cases[] = {
        {false, "Warning: " + DestFile +
                    " has been changed by another program since Orvinder read it. nothing was "
                    "written"},
        {true, "Warning: " + DestFile +
                   " has been removed by another program since Orvinder read it. nothing was "
                   "written"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Remove ? "removed" : "changed");
        // The expected state is the present one with just the other program's change applied, so a
        // file left behind by the command would show up too.
        auto Expected = Snapshot();
        if (Case.Remove) {
            Expected.erase("Parish/control.ged");
        } else {
            Expected["Parish/control.ged"] = OtherProgramsFile;
        }
        // The change runs at the first read from the input, which is after the destination was
        // loaded and before it is saved. Made any earlier, it would simply be read as the
        // destination's content.
        TInputThatChangesAFile Input(
            [&] {
                if (Case.Remove) {
                    std::filesystem::remove(DestFile);
                } else {
                    Folder.WriteFile("Parish/control.ged", OtherProgramsFile);
                }
            },
            "ok\n");
        std::istream In(&Input);
        std::ostringstream Out;
        std::ostringstream Err;
        TConsole Console{In, Out, Err, true};

        // The command runs inside the test process, because a separate program could not be given
        // this stream as its input.
        const int Status = RunCommandLine(
            {"copy", Source, Dest, "Records/PERSON/Pictures/Portrait", "--replace=ask"}, Console);

        EXPECT_EQ(Status, 1);
        // The question is answered with OK, so the copy is stopped by the check of the file and
        // not by the user.
        EXPECT_EQ(OutputLines(Err.str()),
                  (Strings{Question + " (ok/cancel) " + Question + " [OK]", Case.Warning}));
        EXPECT_EQ(Out.str(), "");
        EXPECT_EQ(Snapshot(), Expected) << "nothing but the other program's change";
        // Puts the file back for the next case. The other program's version has no Portrait, so
        // without this the replace question would not come up again.
        Folder.WriteFile("Parish/control.ged", Before.at("Parish/control.ged"));
    }
}

// No fixture is used, as these functions work on texts alone. The text \/ becomes \\\/, each of
// its two characters getting a backslash. An empty last text leaves a trailing slash, which
// splitting must turn back into an empty text; a text of one space is kept too.
TEST(NodePath, JoinIsTheInverseOfSplit) {
    const std::vector<std::pair<Strings, std::string>> Cases = {
        {{"Records", "PERSON"}, "Records/PERSON"},
        {{"Groups", "A/B", "Pictures", "x\\y"}, "Groups/A\\/B/Pictures/x\\\\y"},
        {{"Groups", "\\/", ""}, "Groups/\\\\\\//"},
        {{"Records", "C D", "Reports", " "}, "Records/C D/Reports/ "},
    };
    for (const auto& [Texts, Path] : Cases) {
        // Both directions are checked, since a mistake shared by the two functions could cancel
        // out in a round trip.
        EXPECT_EQ(JoinNodePath(Texts), Path);
        EXPECT_EQ(SplitNodePath(Path), Texts) << Path;
    }
}

// Node texts may hold "/" and "\"; the path names the first node in tree order
// that it fits, even when an earlier node fits its first texts.
TEST_F(CliTest, NodePathsAreSplitAtUnescapedSlashes) {
    // The source has two trees, and only the second holds BRIEF. Charts/Trees fits the first one
    // already, so the search has to go on past it when BRIEF is not found there.
    const std::string From =
        Database("From", {"0 HEAD", "0 @A/B@ GROUP", "1 FIELD text", "0 @C\\D@ GROUP",
                          "0 @E\\/F@ GROUP", "0 TREE", "1 NORMAL x", "0 TREE", "1 BRIEF y"});
    const std::string To = Database("To", {"0 HEAD", "0 @K@ CHOICE", "0 TREE", "1 BRIEF z"});
    struct TCase {
        std::string Node;
        int Status;
        std::string Err;
    };
    // Groups/A/B splits into three texts and finds no group A. Groups/E\/F stands for the text
    // E/F, while the group is called E\/F and needs all three backslashes.
    const std::vector<TCase> Cases = {
        {"Groups/A\\/B", 0, ""},
        {"Groups/A/B", 1, "Error: no such node: Groups/A/B\n"},
        {"Groups/C\\\\D", 0, ""},
        {"Groups/E\\\\\\/F", 0, ""},
        {"Groups/E\\/F", 1, "Error: no such node: Groups/E\\/F\n"},
        {"Charts/Trees/Pictures/BRIEF", 0,
         "Confirm: Trees Picture BRIEF already exists: replace it? [OK]\n"},
    };
    for (const TCase& Case : Cases) {
        // The dry run leaves the destination alone, so no case depends on the ones before it.
        // --replace=yes matters only for BRIEF, which the destination already holds, and its
        // reported answer is that case's expected line.
        const auto Result = Cli({"copy", From, To, Case.Node, "--replace=yes", "--dry-run"});
        EXPECT_EQ(Result.Status, Case.Status) << Case.Node;
        EXPECT_EQ(Result.Err, Case.Err) << Case.Node;
    }
}

} // namespace
} // namespace Orvinder
