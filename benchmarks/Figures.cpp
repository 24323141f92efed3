// The performance figures of big databases, as ratios measured side by side in one run.
//
// orvinder_figures ORVINDER_CLI
//
// On generated databases of 100,000 and 1,000,000 lines it measures, round by
// round so that every figure sees the same machine state: `wc -l` on the
// definition file; reading and parsing it into a line list, in this process, a few
// times in a row as the read benchmark does; `orvinder-cli show` end to end, and
// its peak memory as /usr/bin/time reports it (the maximum resident set size); a
// destination tree build, again a few in a row into one tree as the tree benchmark
// does; and comparing the file with itself, in which every line has a counterpart
// to compare, as the compare benchmark does. Each time is the best of its rounds.
#include "ChildProcess.h"
#include "GeneratedFiles.h"
#include "SelfComparison.h"
#include "comparing/Comparison.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder::Benchmarks {
namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration Duration) {
    return std::chrono::duration<double>(Duration).count();
}

// The peak memory of the program in MiB, as /usr/bin/time measures it. (A child
// started from this process would count this process's own peak: a spawned child
// shares its memory until it starts the program.)
double PeakMemory(const std::vector<std::string>& Arguments, const std::string& Scratch) {
    std::vector<std::string> Timed = {"/usr/bin/time", "-f", "%M", "-o", Scratch};
    Timed.insert(Timed.end(), Arguments.begin(), Arguments.end());
    RunProgram(Timed, TOutput::Discarded);
    std::FILE* Report = std::fopen(Scratch.c_str(), "r");
    long KiB = 0;
    const bool Read = Report != nullptr && std::fscanf(Report, "%ld", &KiB) == 1;
    if (Report != nullptr) {
        std::fclose(Report);
    }
    if (!Read) {
        throw std::runtime_error("no figure from /usr/bin/time");
    }
    return static_cast<double>(KiB) / 1024;
}

struct TFigures {
    int Lines = 0;
    double FileMiB = 0;
    double WordCount = 1e9;
    double Read = 1e9;
    double Show = 1e9;
    double PeakMiB = 0;
    double TreeBuild = 1e9;
    double Compare = 1e9;
};

TFigures Measure(int LineCount, const std::string& Cli, int Rounds) {
    const std::string& File = GeneratedFile(LineCount);
    const std::filesystem::path Database = std::filesystem::path(File).parent_path();
    const std::string Scratch = (Database / "time.txt").string();
    TFigures Figures;
    Figures.FileMiB = static_cast<double>(std::filesystem::file_size(File)) / (1 << 20);
    for (int Round = 0; Round < Rounds; ++Round) {
        Figures.WordCount =
            std::min(Figures.WordCount, RunProgram({"wc", "-l", File}, TOutput::Discarded).Seconds);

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

        {
            const TSelfComparison Sides(File);
            for (int Comparing = 0; Comparing < 3; ++Comparing) {
                const TClock::time_point Start = TClock::now();
                const TComparison Comparison =
                    Compare(Sides.SourceTree, Sides.SourceLines, Sides.DestTree, Sides.DestLines);
                Figures.Compare = std::min(Figures.Compare, Seconds(TClock::now() - Start));
                if (Comparison.Statuses().empty()) {
                    throw std::runtime_error("the comparison found no node to compare");
                }
            }
        }

        Figures.Show = std::min(
            Figures.Show, RunProgram({Cli, "show", Database.string()}, TOutput::Discarded).Seconds);
        Figures.PeakMiB =
            std::max(Figures.PeakMiB, PeakMemory({Cli, "show", Database.string()}, Scratch));
    }
    std::filesystem::remove(Scratch);
    return Figures;
}

void Print(const std::string& Cli) {
    const TFigures Small = Measure(100'000, Cli, 7);
    const TFigures Large = Measure(1'000'000, Cli, 7);

    std::printf("\n%-10s %10s %10s %10s %10s %12s %12s %10s\n", "lines", "file", "wc -l", "read",
                "show", "peak memory", "tree build", "compare");
    for (const TFigures& Row : {Small, Large}) {
        std::printf("%-10d %6.1f MiB %7.1f ms %7.1f ms %7.1f ms %8.1f MiB %9.1f ms %7.1f ms\n",
                    Row.Lines, Row.FileMiB, Row.WordCount * 1e3, Row.Read * 1e3, Row.Show * 1e3,
                    Row.PeakMiB, Row.TreeBuild * 1e3, Row.Compare * 1e3);
    }
    const double MemoryLimit = 4 * Large.FileMiB + 10;
    std::printf("\nOn %d lines (target in brackets):\n", Large.Lines);
    std::printf("  read and parse / wc -l       %6.1f  (at most 5)\n",
                Large.Read / Large.WordCount);
    std::printf("  orvinder-cli show / wc -l    %6.1f  (at most 10)\n",
                Large.Show / Large.WordCount);
    std::printf("  show peak memory             %6.1f MiB  (at most 4 x %.1f MiB + 10 MiB = "
                "%.1f MiB), %.2f x the file\n",
                Large.PeakMiB, Large.FileMiB, MemoryLimit, Large.PeakMiB / Large.FileMiB);
    std::printf("  tree build 1M / 100k lines   %6.1f  (at most 12)\n",
                Large.TreeBuild / Small.TreeBuild);
    std::printf("  compare / tree build         %6.1f  (about 1)\n",
                Large.Compare / Large.TreeBuild);
}

} // namespace
} // namespace Orvinder::Benchmarks

int main(int ArgumentCount, char** Arguments) {
    if (ArgumentCount != 2) {
        std::fprintf(stderr, "usage: orvinder_figures ORVINDER_CLI\n");
        return 2;
    }
    try {
        Orvinder::Benchmarks::Print(Arguments[1]);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "error: %s\n", Error.what());
        return 1;
    }
    return 0;
}
