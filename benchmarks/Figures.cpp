// The performance figures of big databases, as ratios measured side by side in one run.
//
// orvinder_figures ORVINDER_CLI
//
// Each figure sets what the program takes beside what a plain tool takes for the
// same file, or a big file beside a small one, measured round by round in this one
// run so that both sides see the same machine state; each time is the best of its
// rounds. Every figure is printed with its limit and whether it is met; a figure
// not met is reported, never a failure. This process first pins itself to one
// processor: the programs it starts inherit that, and the tree builds it times
// run there too, so that no figure depends on how many processors the machine has
// or on what the others are doing.
//
// The figures: `orvinder-cli show` on a generated file of a million lines against
// `wc -l` on it; the peak memory of that show against the file's size; the tree
// build of the million lines against the build of 100,000; `orvinder-cli compare`
// of the million lines against a copy with 0.2% of its lines changed, beside GNU
// `diff` of the same two files; reading and parsing the million lines into a line
// list against `wc -l`; `orvinder-cli diff` of one differing record of that pair
// against `orvinder-cli compare --only=differs` of it; the threads that show and
// compare start, counted by strace (none of their own is the limit); and one press
// of "Copy >>" over a thousand new records of the million lines against a press
// for each, into a destination of 20,000 lines and into one of the million lines
// less those records.
#include "ChildProcess.h"
#include "FigureLines.h"
#include "GeneratedFiles.h"
#include "PressFigure.h"
#include "SaveFigure.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder::Benchmarks {
namespace {

using TClock = std::chrono::steady_clock;

constexpr int Rounds = 7;
constexpr int SmallLines = 100'000;
constexpr int LargeLines = 1'000'000;
// One line in 500 changed: 0.2% of the lines.
constexpr int ChangeEvery = 500;
// The presses rebuild the destination tree after every copy, a thousand times a
// round: into the million lines a round takes a long while, so it has two, one
// for each way to go first.
constexpr int SmallPressRounds = 6;
constexpr int LargePressRounds = 2;
constexpr int PressDestinationLines = 20'000;
// A save takes a few milliseconds, which the disk's flushes vary.
constexpr int SaveRounds = 15;

double Seconds(TClock::duration Duration) {
    return std::chrono::duration<double>(Duration).count();
}

// How many threads the program starts, as strace sees its clone calls; a call
// that starts a process is not counted. HighestStatus as for RunProgram. Throws
// when strace cannot be started or could not trace the program.
int ThreadsStarted(const std::vector<std::string>& Arguments, const std::string& Scratch,
                   int HighestStatus) {
    std::vector<std::string> Traced = {
        "strace", "-f",          "-qq", "-e",   "trace=execve,clone,clone3",
        "-e",     "signal=none", "-o",  Scratch};
    Traced.insert(Traced.end(), Arguments.begin(), Arguments.end());
    RunProgram(Traced, TOutput::Discarded, HighestStatus);
    std::ifstream Trace(Scratch);
    std::string Line;
    bool Started = false;
    int Threads = 0;
    while (std::getline(Trace, Line)) {
        // The program's own start shows that strace could trace it at all.
        Started = Started || Line.find("execve(") != std::string::npos;
        Threads += Line.find("CLONE_THREAD") != std::string::npos;
    }
    if (!Started) {
        throw std::runtime_error("strace could not trace " + Arguments[0]);
    }
    return Threads;
}

// The times of one file size, each the best of its rounds.
struct TSizeFigures {
    int Lines = 0;
    double FileMiB = 0;
    double WordCount = 1e9;
    double Read = 1e9;
    double Show = 1e9;
    double PeakMiB = 0;
    double TreeBuild = 1e9;
};

struct TFigures {
    int Processor = 0;
    TSizeFigures Small;
    TSizeFigures Large;
    int ChangedLines = 0;
    double Compare = 1e9;
    double Diff = 1e9;
    // orvinder-cli diff of one differing record, and compare --only=differs.
    std::string DiffedRecord;
    double DiffOne = 1e9;
    double CompareDiffers = 1e9;
    // The threads that show and compare start; nullopt with the reason when they
    // could not be counted.
    std::optional<int> ShowThreads;
    std::optional<int> CompareThreads;
    std::string NotCounted;
    std::vector<TPressTimes> Presses;
    TSaveTimes Saves;
};

// One round of the figures of one file size.
void MeasureSize(int LineCount, const std::string& Cli, const std::string& Scratch,
                 TSizeFigures& Figures) {
    const std::string& File = GeneratedFile(LineCount);
    const std::string Database = std::filesystem::path(File).parent_path().string();
    Figures.FileMiB = static_cast<double>(std::filesystem::file_size(File)) / (1 << 20);
    Figures.WordCount =
        std::min(Figures.WordCount, RunProgram({"wc", "-l", File}, TOutput::Discarded).Seconds);

    // A few reads in a row, and a few builds into one tree, as the read and tree
    // benchmarks make them.
    for (int Read = 0; Read < 3; ++Read) {
        TObjectList Lines;
        const TClock::time_point Start = TClock::now();
        ReadDefinitionFile(File, Lines);
        Figures.Read = std::min(Figures.Read, Seconds(TClock::now() - Start));
        Figures.Lines = Lines.Count();
    }
    {
        TObjectList Lines;
        ReadDefinitionFile(File, Lines);
        TTree Tree;
        for (int Build = 0; Build < 3; ++Build) {
            TFieldType Types;
            const TClock::time_point Start = TClock::now();
            BuildTree(Tree, File, Lines, Types);
            Figures.TreeBuild = std::min(Figures.TreeBuild, Seconds(TClock::now() - Start));
        }
    }

    Figures.Show =
        std::min(Figures.Show, RunProgram({Cli, "show", Database}, TOutput::Discarded).Seconds);
    Figures.PeakMiB = std::max(Figures.PeakMiB, PeakMemory({Cli, "show", Database}, Scratch));
}

// The path of the first record that compare --only=differs printed, as diff takes it.
std::string FirstDifferingRecord(const TProgramRun& Compared) {
    const std::string Status = "differs ";
    const std::string Prefix = Status + "Records/";
    for (std::size_t Start = 0; Start < Compared.Output.size();) {
        std::size_t End = Compared.Output.find('\n', Start);
        if (End == std::string::npos) {
            End = Compared.Output.size();
        }
        const std::string Line = Compared.Output.substr(Start, End - Start);
        // A record itself: no "/" after its name (one inside a name is written "\/").
        if (Line.rfind(Prefix, 0) == 0 && Line.find('/', Prefix.size()) == std::string::npos) {
            return Line.substr(Status.size());
        }
        Start = End + 1;
    }
    throw std::runtime_error("compare --only=differs printed no differing record");
}

TFigures Measure(const std::string& Cli) {
    TFigures Figures;
    Figures.Processor = PinToOneProcessor();
    const std::filesystem::path Large = GeneratedFile(LargeLines);
    const std::string Scratch = (Large.parent_path() / "scratch.txt").string();
    const TChangedFile& Changed = ChangedFile(LargeLines, ChangeEvery);
    Figures.ChangedLines = Changed.ChangedLines;
    const std::vector<std::string> Compare = {
        Cli, "compare", Large.parent_path().string(),
        std::filesystem::path(Changed.Path).parent_path().string()};
    const std::vector<std::string> Diff = {"diff", Large.string(), Changed.Path};
    std::vector<std::string> CompareDiffers = Compare;
    CompareDiffers.push_back("--only=differs");
    Figures.DiffedRecord = FirstDifferingRecord(RunProgram(CompareDiffers, TOutput::Captured, 1));
    const std::vector<std::string> DiffOne = {Cli, "diff", Compare[2], Compare[3],
                                              Figures.DiffedRecord};

    for (int Round = 0; Round < Rounds; ++Round) {
        MeasureSize(SmallLines, Cli, Scratch, Figures.Small);
        MeasureSize(LargeLines, Cli, Scratch, Figures.Large);
        // Both exit with 1 when they find a difference, as they must here.
        const TProgramRun Compared = RunProgram(Compare, TOutput::Discarded, 1);
        const TProgramRun Diffed = RunProgram(Diff, TOutput::Discarded, 1);
        if (Compared.ExitStatus != 1 || Diffed.ExitStatus != 1) {
            throw std::runtime_error("the changed file compares as the same");
        }
        Figures.Compare = std::min(Figures.Compare, Compared.Seconds);
        Figures.Diff = std::min(Figures.Diff, Diffed.Seconds);
        // Both exit with 1 too: the record differs.
        Figures.DiffOne =
            std::min(Figures.DiffOne, RunProgram(DiffOne, TOutput::Discarded, 1).Seconds);
        Figures.CompareDiffers = std::min(
            Figures.CompareDiffers, RunProgram(CompareDiffers, TOutput::Discarded, 1).Seconds);
    }

    // Apart from the times: a traced program runs slower.
    try {
        Figures.ShowThreads =
            ThreadsStarted({Cli, "show", Large.parent_path().string()}, Scratch, 0);
        Figures.CompareThreads = ThreadsStarted(Compare, Scratch, 1);
    } catch (const std::runtime_error& Error) {
        Figures.NotCounted = Error.what();
    }
    std::filesystem::remove(Scratch);

    Figures.Presses.push_back(
        MeasurePresses("20,000 lines", GeneratedFile(PressDestinationLines), SmallPressRounds));
    Figures.Presses.push_back(
        MeasurePresses("1M lines", FileWithoutRecords(LargeLines, 1'000, 1'000), LargePressRounds));
    Figures.Saves = MeasureSaves(SaveRounds);
    return Figures;
}

void Print(const TFigures& Figures) {
    const TSizeFigures& Small = Figures.Small;
    const TSizeFigures& Large = Figures.Large;
    std::printf("\nFigures on processor %d alone (every program and build pinned to it); best "
                "of %d rounds\n",
                Figures.Processor, Rounds);
    std::printf("\n%-10s %10s %10s %10s %10s %12s %12s\n", "lines", "file", "wc -l", "read", "show",
                "peak memory", "tree build");
    for (const TSizeFigures* Row : {&Small, &Large}) {
        std::printf("%-10d %6.1f MiB %7.1f ms %7.1f ms %7.1f ms %8.1f MiB %9.1f ms\n", Row->Lines,
                    Row->FileMiB, Row->WordCount * 1e3, Row->Read * 1e3, Row->Show * 1e3,
                    Row->PeakMiB, Row->TreeBuild * 1e3);
    }
    std::printf("\norvinder-cli compare of the %d lines with a copy in which %d lines (%.2f%%) "
                "differ: %.1f ms; diff of the same files: %.1f ms\n",
                Large.Lines, Figures.ChangedLines, 100.0 * Figures.ChangedLines / Large.Lines,
                Figures.Compare * 1e3, Figures.Diff * 1e3);

    std::printf("orvinder-cli diff of %s of the same pair: %.1f ms; compare --only=differs: "
                "%.1f ms\n",
                Figures.DiffedRecord.c_str(), Figures.DiffOne * 1e3, Figures.CompareDiffers * 1e3);

    std::printf("\nOn %d lines:\n", Large.Lines);
    TFigureLines Report;
    Report.Add("orvinder-cli show / wc -l", Large.Show / Large.WordCount, 20, 1);
    char MemoryNote[64];
    std::snprintf(MemoryNote, sizeof MemoryNote, "(4 x the file's %.1f MiB + 10 MiB)",
                  Large.FileMiB);
    Report.Add("show peak memory, MiB", Large.PeakMiB, 4 * Large.FileMiB + 10, 1, MemoryNote);
    Report.Add("tree build, 1M / 100k lines", Large.TreeBuild / Small.TreeBuild, 12, 1);
    Report.Add("orvinder-cli compare / diff, 0.2% changed", Figures.Compare / Figures.Diff, 1.5, 2);
    Report.Add("read and parse / wc -l", Large.Read / Large.WordCount, 5, 1);
    Report.Add("orvinder-cli diff of one record / compare --only=differs",
               Figures.DiffOne / Figures.CompareDiffers, 1.2, 2);
    if (Figures.ShowThreads && Figures.CompareThreads) {
        Report.Add("threads started by orvinder-cli show", *Figures.ShowThreads, 0, 0);
        Report.Add("threads started by orvinder-cli compare", *Figures.CompareThreads, 0, 0);
    } else {
        std::printf("  threads of show and compare not counted: %s\n", Figures.NotCounted.c_str());
    }
    for (const TPressTimes& Presses : Figures.Presses) {
        AddPressFigure(Report, Presses);
    }
    AddSaveFigure(Report, Figures.Saves);
    Report.PrintSummary();
}

} // namespace
} // namespace Orvinder::Benchmarks

int main(int ArgumentCount, char** Arguments) {
    return Orvinder::Benchmarks::RunFigures(
        ArgumentCount, Arguments, "orvinder_figures", [](const std::string& Cli) {
            Orvinder::Benchmarks::Print(Orvinder::Benchmarks::Measure(Cli));
        });
}
