// The figures of carrying copies to many databases and of comparing one source with
// many, as ratios measured side by side in one run.
//
// orvinder_many_figures ORVINDER_CLI
//
// Each figure sets one run of orvinder-cli over many destinations beside a run per
// destination doing the same work, or a peak of memory over many destinations
// beside the peak over one, measured round by round in this one run; each time is
// the best of its rounds. Every figure is printed with its limit and whether it is
// met; a figure not met is reported, never a failure. As orvinder_figures does,
// this process first pins itself to one processor, and the programs it starts
// inherit that.
//
// The figures: `orvinder-cli apply` of a plan of 5 nodes to 200 generated
// destinations of 20,000 lines against 200 separate `orvinder-cli copy` runs of the
// same nodes and answers, each side on fresh copies of the same destinations; the
// peak memory of that apply against the same plan applied to one destination; and
// `orvinder-cli compare` of one source against 50 destinations against 50 separate
// compare runs. The destinations are generated once and copied afresh for each run
// that writes to them. Where orvinder-cli has no apply command, the apply figures
// are reported as not measured.
#include "ChildProcess.h"
#include "FigureLines.h"
#include "GeneratedFiles.h"
#include "plans/Plan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder::Benchmarks {
namespace {

constexpr int Rounds = 3;
constexpr int DestinationLines = 20'000;
constexpr int ApplyDestinations = 200;
constexpr int CompareDestinations = 50;

std::string ReadBytes(const std::string& Path) {
    std::ifstream Stream(Path, std::ios::binary);
    std::ostringstream Bytes;
    if (!(Bytes << Stream.rdbuf())) {
        throw std::runtime_error("cannot read " + Path);
    }
    return std::move(Bytes).str();
}

// Bytes with Added put in before the first place of At.
std::string InsertedBefore(const std::string& Bytes, const std::string& At,
                           const std::string& Added) {
    const std::size_t Place = Bytes.find(At);
    if (Place == std::string::npos) {
        throw std::runtime_error("the generated file has no \"" + At + "\"");
    }
    std::string Result = Bytes;
    Result.insert(Place, Added);
    return Result;
}

// The source, the plan and the destinations, and the nodes that the plan copies.
struct TSetting {
    std::string Cli;
    std::string Source;
    std::vector<std::string> Nodes;
    std::string Plan;
    std::string DestinationBytes;
    std::vector<std::string> ApplyFolders;
    std::vector<std::string> CompareFolders;
    std::string Scratch;
};

// The generated destination with four groups and a picture of a record added: the
// nodes that are new in every destination, and copy without a question (their
// fields are of plain types, so no other group or record is included).
TSetting MakeSetting(const std::string& Cli) {
    TSetting Setting;
    Setting.Cli = Cli;
    Setting.DestinationBytes = ReadBytes(GeneratedFile(DestinationLines));
    std::string Groups;
    for (int Index = 1; Index <= 4; ++Index) {
        const std::string Name = "EXTRA" + std::to_string(Index);
        Groups += "0 @" + Name + "@ GROUP\r\n1 FIELD text\r\n2 LABEL " + Name + "\r\n";
        Setting.Nodes.push_back("Groups/" + Name);
    }
    std::string SourceBytes =
        InsertedBefore(Setting.DestinationBytes, "0 @SEX@ CHOICE\r\n", Groups);
    SourceBytes = InsertedBefore(SourceBytes, "1 @Card@ PICTURE",
                                 "1 @Extra@ PICTURE 5 5 100 60\r\n2 CONT the extra card\r\n");
    Setting.Nodes.push_back("Records/REC0/Pictures/Extra");
    const std::filesystem::path SourceFile = WrittenFile("many-source/control.ged", SourceBytes);
    Setting.Source = SourceFile.parent_path().string();

    TPlan Plan;
    Plan.Source = Setting.Source;
    Plan.Nodes = Setting.Nodes;
    Plan.IncludeAll = true;
    Plan.Replace = true;
    Setting.Plan = WrittenFile("many-plan.json", PlanText(Plan));
    Setting.Scratch = (SourceFile.parent_path().parent_path() / "many-scratch.txt").string();
    for (int Index = 0; Index < ApplyDestinations; ++Index) {
        Setting.ApplyFolders.push_back(
            (SourceFile.parent_path().parent_path() / ("many-dest-" + std::to_string(Index)))
                .string());
    }
    // The compared destinations are only read: written once.
    for (int Index = 0; Index < CompareDestinations; ++Index) {
        const std::string File = WrittenFile(
            "many-compare-" + std::to_string(Index) + "/control.ged", Setting.DestinationBytes);
        Setting.CompareFolders.push_back(std::filesystem::path(File).parent_path().string());
    }
    return Setting;
}

// The first Count destinations afresh, as generated: a save leaves a back-up beside
// the definition file, and the folder goes with it.
void FreshDestinations(const TSetting& Setting, std::size_t Count) {
    for (std::size_t Index = 0; Index < Count; ++Index) {
        const std::filesystem::path Folder = Setting.ApplyFolders[Index];
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
        std::ofstream Stream(Folder / "control.ged", std::ios::binary);
        Stream << Setting.DestinationBytes;
        if (!Stream) {
            throw std::runtime_error("cannot write " + (Folder / "control.ged").string());
        }
    }
}

std::vector<std::string> ApplyCommand(const TSetting& Setting, std::size_t Count) {
    std::vector<std::string> Command = {Setting.Cli, "apply", Setting.Plan};
    Command.insert(Command.end(), Setting.ApplyFolders.begin(),
                   Setting.ApplyFolders.begin() + static_cast<std::ptrdiff_t>(Count));
    return Command;
}

// Whether this orvinder-cli has the apply command, as its usage tells.
bool HasApply(const std::string& Cli) {
    return RunProgram({Cli, "--help"}, TOutput::Captured).Output.find("\n  orvinder-cli apply ") !=
           std::string::npos;
}

struct TFigures {
    int Processor = 0;
    std::size_t DestinationMiB10 = 0; // tenths of a MiB
    // Empty when apply is not measured, with the reason in NotMeasured.
    std::optional<double> Apply;
    double Copies = 1e9;
    double ApplyPeakMiB = 0;
    double ApplyOnePeakMiB = 0;
    std::string NotMeasured;
    double CompareAcross = 1e9;
    double Compares = 1e9;
};

// One round of the apply figure: the copy runs, then the apply, each on fresh
// destinations; throws unless both leave the same bytes.
void MeasureApply(const TSetting& Setting, TFigures& Figures) {
    FreshDestinations(Setting, Setting.ApplyFolders.size());
    double Copies = 0;
    for (const std::string& Folder : Setting.ApplyFolders) {
        std::vector<std::string> Command = {Setting.Cli, "copy", Setting.Source, Folder};
        Command.insert(Command.end(), Setting.Nodes.begin(), Setting.Nodes.end());
        Command.insert(Command.end(), {"--include=yes", "--replace=yes"});
        Copies += RunProgram(Command, TOutput::Discarded).Seconds;
    }
    Figures.Copies = std::min(Figures.Copies, Copies);
    const std::string Copied = ReadBytes(Setting.ApplyFolders.back() + "/control.ged");

    FreshDestinations(Setting, Setting.ApplyFolders.size());
    const double Applied =
        RunProgram(ApplyCommand(Setting, Setting.ApplyFolders.size()), TOutput::Discarded).Seconds;
    Figures.Apply = std::min(Figures.Apply.value_or(1e9), Applied);
    if (ReadBytes(Setting.ApplyFolders.back() + "/control.ged") != Copied) {
        throw std::runtime_error("apply wrote other bytes than copy");
    }
}

void MeasureCompare(const TSetting& Setting, TFigures& Figures) {
    std::vector<std::string> Across = {Setting.Cli, "compare", Setting.Source};
    Across.insert(Across.end(), Setting.CompareFolders.begin(), Setting.CompareFolders.end());
    // compare exits with 1 when it finds a new node, as it must here.
    const TProgramRun Run = RunProgram(Across, TOutput::Discarded, 1);
    if (Run.ExitStatus != 1) {
        throw std::runtime_error("the destinations compare as the same as the source");
    }
    Figures.CompareAcross = std::min(Figures.CompareAcross, Run.Seconds);
    double Compares = 0;
    for (const std::string& Folder : Setting.CompareFolders) {
        Compares +=
            RunProgram({Setting.Cli, "compare", Setting.Source, Folder}, TOutput::Discarded, 1)
                .Seconds;
    }
    Figures.Compares = std::min(Figures.Compares, Compares);
}

TFigures Measure(const std::string& Cli) {
    TFigures Figures;
    Figures.Processor = PinToOneProcessor();
    const TSetting Setting = MakeSetting(Cli);
    // The copies and applies keep the files they replace in a history: one of the
    // figures' own, never the user's.
    const std::filesystem::path DataFolder =
        std::filesystem::path(Setting.Scratch).parent_path() / "many-data";
    ::setenv("XDG_DATA_HOME", DataFolder.c_str(), 1);
    Figures.DestinationMiB10 = Setting.DestinationBytes.size() * 10 / (1 << 20);
    bool MeasuresApply = HasApply(Cli);
    if (!MeasuresApply) {
        Figures.NotMeasured = "orvinder-cli has no apply";
    }
    for (int Round = 0; Round < Rounds; ++Round) {
        if (MeasuresApply) {
            try {
                MeasureApply(Setting, Figures);
                if (Round == Rounds - 1) {
                    FreshDestinations(Setting, Setting.ApplyFolders.size());
                    Figures.ApplyPeakMiB = PeakMemory(
                        ApplyCommand(Setting, Setting.ApplyFolders.size()), Setting.Scratch);
                    FreshDestinations(Setting, 1);
                    Figures.ApplyOnePeakMiB = PeakMemory(ApplyCommand(Setting, 1), Setting.Scratch);
                }
            } catch (const std::runtime_error& Error) {
                // An apply that fails leaves its figures unmeasured, not the others.
                MeasuresApply = false;
                Figures.Apply.reset();
                Figures.NotMeasured = Error.what();
            }
        }
        MeasureCompare(Setting, Figures);
    }
    std::filesystem::remove(Setting.Scratch);
    std::filesystem::remove_all(DataFolder);
    return Figures;
}

void Print(const TFigures& Figures) {
    std::printf("\nFigures of many destinations on processor %d alone (every program pinned to "
                "it); best of %d rounds; each destination %d lines, %zu.%zu MiB\n",
                Figures.Processor, Rounds, DestinationLines, Figures.DestinationMiB10 / 10,
                Figures.DestinationMiB10 % 10);
    if (Figures.Apply) {
        std::printf("\norvinder-cli apply of 5 nodes to %d destinations: %.1f ms; %d copy runs: "
                    "%.1f ms; peak memory %.1f MiB, to one destination %.1f MiB\n",
                    ApplyDestinations, *Figures.Apply * 1e3, ApplyDestinations,
                    Figures.Copies * 1e3, Figures.ApplyPeakMiB, Figures.ApplyOnePeakMiB);
    }
    std::printf("orvinder-cli compare against %d destinations: %.1f ms; %d compare runs: %.1f "
                "ms\n\n",
                CompareDestinations, Figures.CompareAcross * 1e3, CompareDestinations,
                Figures.Compares * 1e3);
    TFigureLines Report;
    const std::string ApplyName = "apply to 200 / 200 copy runs";
    const std::string MemoryName = "apply peak memory, 200 / 1 destination";
    if (Figures.Apply) {
        Report.Add(ApplyName, *Figures.Apply / Figures.Copies, 0.5, 2);
        Report.Add(MemoryName, Figures.ApplyPeakMiB / Figures.ApplyOnePeakMiB, 1.2, 2);
    } else {
        for (const std::string& Name : {ApplyName, MemoryName}) {
            std::printf("  %-46s not measured: %s\n", Name.c_str(), Figures.NotMeasured.c_str());
        }
    }
    Report.Add("compare across 50 / 50 compare runs", Figures.CompareAcross / Figures.Compares, 0.6,
               2);
    Report.PrintSummary();
}

} // namespace
} // namespace Orvinder::Benchmarks

int main(int ArgumentCount, char** Arguments) {
    return Orvinder::Benchmarks::RunFigures(
        ArgumentCount, Arguments, "orvinder_many_figures", [](const std::string& Cli) {
            Orvinder::Benchmarks::Print(Orvinder::Benchmarks::Measure(Cli));
        });
}
