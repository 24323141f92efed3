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
#include "GeneratedFiles.h"
#include "comparing/Comparison.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace Orvinder::Benchmarks {
namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::duration Duration) {
    return std::chrono::duration<double>(Duration).count();
}

// Runs the program with its output thrown away, waits for it, and gives the time
// it took.
double RunChild(const std::vector<std::string>& Arguments) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> Argv;
    for (const std::string& Argument : Arguments) {
        Argv.push_back(const_cast<char*>(Argument.c_str()));
    }
    Argv.push_back(nullptr);
    const TClock::time_point Start = TClock::now();
    pid_t Child = 0;
    const int Error = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0) {
        throw std::runtime_error("cannot start " + Arguments[0] + ": " + std::strerror(Error));
    }
    int Status = 0;
    if (waitpid(Child, &Status, 0) != Child) {
        throw std::runtime_error("cannot wait for " + Arguments[0]);
    }
    const double Elapsed = Seconds(TClock::now() - Start);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        throw std::runtime_error(Arguments[0] + " failed");
    }
    return Elapsed;
}

// The peak memory of the program in MiB, as /usr/bin/time measures it. (A child
// started from this process would count this process's own peak: a spawned child
// shares its memory until it starts the program.)
double PeakMemory(const std::vector<std::string>& Arguments, const std::string& Scratch) {
    std::vector<std::string> Timed = {"/usr/bin/time", "-f", "%M", "-o", Scratch};
    Timed.insert(Timed.end(), Arguments.begin(), Arguments.end());
    RunChild(Timed);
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
        Figures.WordCount = std::min(Figures.WordCount, RunChild({"wc", "-l", File}));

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
            TMemoryTree Tree;
            for (int Build = 0; Build < 3; ++Build) {
                TFieldType Types;
                const TClock::time_point Start = TClock::now();
                BuildTree(Tree, File, Lines, Types);
                Figures.TreeBuild = std::min(Figures.TreeBuild, Seconds(TClock::now() - Start));
            }
        }

        {
            TObjectList SourceLines;
            TObjectList DestLines;
            ReadDefinitionFile(File, SourceLines);
            ReadDefinitionFile(File, DestLines);
            TMemoryTree SourceTree;
            TMemoryTree DestTree;
            TFieldType Types;
            BuildTree(SourceTree, File, SourceLines);
            BuildTree(DestTree, File, DestLines, Types);
            for (int Comparing = 0; Comparing < 3; ++Comparing) {
                const TClock::time_point Start = TClock::now();
                const TComparison Comparison =
                    Compare(SourceTree, SourceLines, DestTree, DestLines);
                Figures.Compare = std::min(Figures.Compare, Seconds(TClock::now() - Start));
                if (Comparison.Statuses().empty()) {
                    throw std::runtime_error("the comparison found no node to compare");
                }
            }
        }

        Figures.Show = std::min(Figures.Show, RunChild({Cli, "show", Database.string()}));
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
