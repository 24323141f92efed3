// The window's figures: start-up on the examples, memory and a copy on 1M-line databases.
//
// Run without arguments, it measures the window of this build. Given the paths of
// other builds of this program (for instance one built from an older commit), it
// measures each of them too, taking turns, so that the figures come from one run on
// the same machine and the same files. Every figure comes from a child process of
// its own: a fresh process for each start-up and each memory reading.
#include "GeneratedFiles.h"
#include "TreeViews.h"
#include "definitions/ObjectList.h"
#include "saving/HostFileSystem.h"
#include "trees/TreeBuilder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Orvinder::Benchmarks {
namespace {

using TClock = std::chrono::steady_clock;
using TFigures = std::map<std::string, double>;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// ---- The child side: one window, its figures on standard output as "name value".

// Answers every question with its first button, so a copy replaces what it finds.
class TYesDialogs final : public TDialogs {
public:
    TAnswer ShowMessage(const std::string&, TMessageType, TButtons Buttons, int) override {
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
};

class TPrintedErrors final : public TErrorReport {
public:
    void ShowError(const std::string& Text) override {
        std::cerr << "error: " << Text << '\n';
        Failed = true;
    }
    bool Failed = false;
};

class TNoChoosers final : public TChooserFactory {
public:
    std::unique_ptr<TDatabaseChooser> CreateChooser(QWidget*, const std::string&,
                                                    TSettings&) override {
        throw std::logic_error("the benchmark opens no chooser");
    }
};

// Resident and peak resident memory of this process, in MiB.
TFigures Memory() {
    TFigures Figures;
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line)) {
        for (const char* Key : {"VmRSS", "VmHWM"}) {
            if (Line.rfind(std::string(Key) + ":", 0) == 0) {
                Figures[Key] = std::stod(Line.substr(std::strlen(Key) + 1)) / 1024.0;
            }
        }
    }
    return Figures;
}

// Until the window system has shown the window and every posted event has run.
void WaitShown(QWidget& Widget) {
    Widget.show();
    while (Widget.windowHandle() == nullptr || !Widget.windowHandle()->isExposed()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    QApplication::processEvents();
}

// Lays out and paints the whole window now, as the next screen update would.
void PaintNow(QWidget& Widget) {
    QApplication::processEvents();
    (void)Widget.grab();
}

QModelIndex IndexAt(const QAbstractItemModel& Model, const QString& Path) {
    QModelIndex Index = Model.index(0, 0);
    for (const QString& Text : Path.split('/', Qt::SkipEmptyParts)) {
        QModelIndex Next;
        for (int Row = 0; Row < Model.rowCount(Index); ++Row) {
            if (Model.index(Row, 0, Index).data().toString() == Text) {
                Next = Model.index(Row, 0, Index);
                break;
            }
        }
        if (!Next.isValid()) {
            throw std::runtime_error("no source node " + Path.toStdString());
        }
        Index = Next;
    }
    return Index;
}

struct TChildWindow {
    TYesDialogs Dialogs;
    TPrintedErrors Errors;
    TNoChoosers Choosers;
    THostFileSystem Files;
    std::string SettingsPath = (std::filesystem::temp_directory_path() /
                                ("orvinder-bench-" + std::to_string(getpid()) + ".INI"))
                                   .string();
    std::unique_ptr<TTreeForm> Window;

    // As the program starts: the window shown, then the databases of its command line.
    void Open(const QStringList& Databases) {
        Window = std::make_unique<TTreeForm>(
            SettingsPath, TTreeFormServices{Dialogs, Errors, Choosers, Files, nullptr});
        Window->show();
        Window->OpenDatabases(Databases);
        WaitShown(*Window);
        PaintNow(*Window);
        if (Errors.Failed) {
            throw std::runtime_error("the databases could not be opened");
        }
    }
    ~TChildWindow() {
        Window.reset();
        std::error_code Ignored;
        std::filesystem::remove(SettingsPath, Ignored);
    }
};

void PrintFigures(const TFigures& Figures) {
    for (const auto& [Name, Value] : Figures) {
        std::cout << Name << ' ' << Value << '\n';
    }
}

// A bare window of the main window's size: the least any window costs to start.
int RunBare() {
    QWidget Widget;
    Widget.resize(TTreeForm::OuterWidth, TTreeForm::OuterHeight);
    WaitShown(Widget);
    PaintNow(Widget);
    PrintFigures(Memory());
    return 0;
}

int RunWindow(const QStringList& Databases) {
    TChildWindow Child;
    Child.Open(Databases);
    PrintFigures(Memory());
    return 0;
}

// One tree build of the destination alone, then copies of one source node into the
// shown destination: each a click on "Copy >>" until the window is painted again.
// Copies stop early once they have taken a minute, as an old build's may.
int RunCopy(const QString& Source, const QString& Dest, const QString& NodePath, int Copies) {
    TFigures Figures;
    {
        // What one list and its tree add to the resident memory, with the memory that
        // reading and building freed again given back first.
        const auto Resident = [] {
            malloc_trim(0);
            return Memory().at("VmRSS");
        };
        const double Before = Resident();
        TObjectList Lines;
        ReadDefinitionFile((Dest + "/control.ged").toStdString(), Lines);
        const double WithLines = Resident();
        Figures["lines"] = WithLines - Before;
        std::vector<double> Builds;
        TMemoryTree Tree;
        for (int Round = 0; Round < 3; ++Round) {
            TFieldType Types;
            const auto Start = TClock::now();
            BuildTree(Tree, (Dest + "/control.ged").toStdString(), Lines, Types);
            Builds.push_back(SecondsSince(Start));
            if (Round == 0) {
                Figures["tree"] = Resident() - WithLines;
            }
        }
        Figures["build"] = Median(Builds);
        Figures["nodes"] = Tree.NodeCount();
    }
    TChildWindow Child;
    Child.Open({Source, Dest});
    auto* SourceView = Child.Window->findChild<QTreeView*>("SourceTree");
    auto* CopyButton = Child.Window->findChild<QPushButton*>("CopyButton");
    std::vector<double> Times;
    const auto Begin = TClock::now();
    for (int Round = 0; Round < Copies && SecondsSince(Begin) < 60; ++Round) {
        SourceView->setCurrentIndex(QModelIndex());
        SourceView->setCurrentIndex(IndexAt(*SourceView->model(), NodePath));
        if (!CopyButton->isEnabled()) {
            throw std::runtime_error("Copy >> is not enabled for " + NodePath.toStdString());
        }
        const auto Start = TClock::now();
        CopyButton->click();
        PaintNow(*Child.Window);
        Times.push_back(SecondsSince(Start));
    }
    if (!Child.Window->Session().Modified() || Child.Errors.Failed) {
        throw std::runtime_error("the copy did not take place");
    }
    Figures["copy"] = Median(Times);
    Figures["copies"] = static_cast<double>(Times.size());
    const TFigures After = Memory();
    Figures.insert(After.begin(), After.end());
    PrintFigures(Figures);
    return 0;
}

int RunChild(int ArgumentCount, char* Arguments[]) {
    QApplication Application(ArgumentCount, Arguments);
    const QStringList Words = QApplication::arguments().mid(2);
    const QString Mode = Words.value(0);
    try {
        if (Mode == "bare") {
            return RunBare();
        }
        if (Mode == "window") {
            return RunWindow(Words.mid(1));
        }
        if (Mode == "copy" && Words.size() == 5) {
            return RunCopy(Words[1], Words[2], Words[3], Words[4].toInt());
        }
    } catch (const std::exception& Error) {
        std::cerr << "error: " << Error.what() << '\n';
        return 1;
    }
    std::cerr << "unknown child mode\n";
    return 2;
}

// ---- The driver: children of each build in turn, then one table.

struct TRun {
    double Seconds;
    TFigures Figures;
};

TRun RunProcess(const std::vector<std::string>& Words) {
    int Pipe[2];
    if (pipe(Pipe) != 0) {
        throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    std::vector<char*> Arguments;
    for (const std::string& Word : Words) {
        Arguments.push_back(const_cast<char*>(Word.c_str()));
    }
    Arguments.push_back(nullptr);
    const auto Start = TClock::now();
    pid_t Child = 0;
    const int Spawned =
        posix_spawn(&Child, Arguments[0], &Actions, nullptr, Arguments.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Spawned != 0) {
        close(Pipe[0]);
        throw std::runtime_error("cannot start " + Words[0]);
    }
    std::string Output;
    char Buffer[4096];
    for (ssize_t Count; (Count = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) {
        Output.append(Buffer, static_cast<std::size_t>(Count));
    }
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    TRun Run{SecondsSince(Start), {}};
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        throw std::runtime_error("a measuring run failed: " + Words[0] + " " + Words[2]);
    }
    std::istringstream Lines(Output);
    std::string Name;
    double Value = 0;
    while (Lines >> Name >> Value) {
        Run.Figures[Name] = Value;
    }
    return Run;
}

// A database folder holding a copy of the generated file of that many lines.
std::string Database(int LineCount, const std::string& Name) {
    const std::filesystem::path File = GeneratedFile(LineCount);
    const std::filesystem::path Folder = File.parent_path() / Name;
    std::filesystem::create_directories(Folder);
    std::filesystem::copy_file(File, Folder / "control.ged",
                               std::filesystem::copy_options::overwrite_existing);
    return Folder.string();
}

int RunDriver(const std::vector<std::string>& Programs) {
    constexpr int Lines = 1'000'000;
    const std::string Source = Database(Lines, "Source");
    const std::string Dest = Database(Lines, "Destination");
    const std::string Heritage = std::string(ORVINDER_EXAMPLES) + "/Heritage";
    const std::string Parish = std::string(ORVINDER_EXAMPLES) + "/Parish";
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    const char* Display = std::getenv("DISPLAY");
    std::cout << "Window figures on "
              << (Platform != nullptr  ? std::string(Platform)
                  : Display != nullptr ? "the display " + std::string(Display)
                                       : std::string("the default platform"))
              << "; medians; generated files of " << Lines << " lines, "
              << std::filesystem::file_size(std::filesystem::path(Source) / "control.ged")
              << " bytes\n";

    const auto Child = [](const std::string& Program, std::vector<std::string> Words) {
        std::cerr << "  " << Program << " " << Words[0] << " " << Words.size() - 1 << "\n";
        Words.insert(Words.begin(), {Program, "--child"});
        return RunProcess(Words);
    };
    constexpr int StartRounds = 15;
    std::vector<double> Bare;
    std::vector<TRun> BareRuns;
    std::map<std::string, std::vector<double>> Starts;
    for (int Round = 0; Round < StartRounds; ++Round) {
        BareRuns.push_back(Child(Programs[0], {"bare"}));
        Bare.push_back(BareRuns.back().Seconds);
        for (const std::string& Program : Programs) {
            Starts[Program].push_back(Child(Program, {"window", Heritage, Parish}).Seconds);
        }
    }
    std::map<std::string, std::vector<TRun>> SourceOnly, Both, Copies;
    for (int Round = 0; Round < 3; ++Round) {
        for (const std::string& Program : Programs) {
            SourceOnly[Program].push_back(Child(Program, {"window", Source}));
            Both[Program].push_back(Child(Program, {"window", Source, Dest}));
        }
    }
    for (const std::string& Program : Programs) {
        Copies[Program].push_back(
            Child(Program, {"copy", Source, Dest, "Records/REC25000/Pictures/Card", "5"}));
    }

    const auto MedianOf = [](const std::vector<TRun>& Runs, const std::string& Name) {
        std::vector<double> Values;
        for (const TRun& Run : Runs) {
            Values.push_back(Run.Figures.at(Name));
        }
        return Median(Values);
    };
    // The whole life of the process: start-up, reading, building, comparing, painting.
    const auto SecondsOf = [](const std::vector<TRun>& Runs) {
        std::vector<double> Values;
        for (const TRun& Run : Runs) {
            Values.push_back(Run.Seconds);
        }
        return Median(Values);
    };
    std::printf("bare window start-up: %.1f ms, %.0f MiB resident\n", Median(Bare) * 1000,
                MedianOf(BareRuns, "VmRSS"));
    std::printf("figures of each build; start-up and memory are medians of fresh processes\n");
    for (const std::string& Program : Programs) {
        const TRun& Copy = Copies[Program].front();
        std::printf("\n%s\n", Program.c_str());
        std::printf("  start-up on the examples: %.1f ms, %.2f times the bare window\n",
                    Median(Starts[Program]) * 1000, Median(Starts[Program]) / Median(Bare));
        std::printf("  1M source shown: %.0f MiB resident, %.0f MiB peak; %.0f ms start to exit\n",
                    MedianOf(SourceOnly[Program], "VmRSS"), MedianOf(SourceOnly[Program], "VmHWM"),
                    SecondsOf(SourceOnly[Program]) * 1000);
        std::printf("  1M source and 1M destination shown: %.0f MiB resident, %.0f MiB peak; %.0f "
                    "ms start to exit\n",
                    MedianOf(Both[Program], "VmRSS"), MedianOf(Both[Program], "VmHWM"),
                    SecondsOf(Both[Program]) * 1000);
        const double Lists = Copy.Figures.at("lines");
        const double Trees = Copy.Figures.at("tree");
        std::printf("    of which roughly: bare window %.0f, each 1M-line list %.0f, each core "
                    "tree %.0f, the rest (views, models, comparisons) %.0f MiB\n",
                    MedianOf(BareRuns, "VmRSS"), Lists, Trees,
                    MedianOf(Both[Program], "VmRSS") - MedianOf(BareRuns, "VmRSS") -
                        2 * (Lists + Trees));
        std::printf("  copy into the 1M destination (median of %.0f): %.0f ms; one tree build "
                    "(%.0f nodes): %.0f ms; %.2f times\n",
                    Copy.Figures.at("copies"), Copy.Figures.at("copy") * 1000,
                    Copy.Figures.at("nodes"), Copy.Figures.at("build") * 1000,
                    Copy.Figures.at("copy") / Copy.Figures.at("build"));
    }
    return 0;
}

} // namespace
} // namespace Orvinder::Benchmarks

int main(int ArgumentCount, char* Arguments[]) {
    using namespace Orvinder::Benchmarks;
    if (ArgumentCount > 1 && std::strcmp(Arguments[1], "--child") == 0) {
        return RunChild(ArgumentCount, Arguments);
    }
    std::vector<std::string> Programs = {std::filesystem::canonical("/proc/self/exe").string()};
    for (int Index = 1; Index < ArgumentCount; ++Index) {
        Programs.push_back(std::filesystem::absolute(Arguments[Index]).string());
    }
    try {
        return RunDriver(Programs);
    } catch (const std::exception& Error) {
        std::cerr << "error: " << Error.what() << '\n';
        return 1;
    }
}
