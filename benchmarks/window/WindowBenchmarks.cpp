// The window's figures: start-up, memory, a copy and a press of many on big databases.
//
// Run without arguments, it measures the window of this build. Given the paths of
// other builds of this program (for instance one built from an older commit), it
// measures each of them too, taking turns, so that the figures come from one run on
// the same machine and the same files. Every figure comes from a child process of
// its own: a fresh process for each start-up and each memory reading. Each build's
// figures are printed against their limits: the memory resident with two 1M-line
// databases shown, a copy into the 1M-line destination against one tree build, and
// the threads of the program's own once it has shown both and copied. The window
// at working scale too: typing into the find field against a tree build, turning
// off "same" against the full comparison, F8 across about 10,000 rows against a
// tree build, and the memory of a window of 1,600 x 1,000 against one of the
// default size. And a press of a thousand new records selected together against a
// press for each, into 20,000 lines and into a million. A figure not met is
// reported, never a failure.
#include "ChildProcess.h"
#include "CompareLegend.h"
#include "FigureLines.h"
#include "GeneratedFiles.h"
#include "TreeForm.h"
#include "comparing/Comparison.h"
#include "copying/CopySession.h"
#include "definitions/ObjectList.h"
#include "saving/HostFileSystem.h"
#include "trees/TreeBuilder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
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
#include <functional>
#include <iostream>
#include <malloc.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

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
        ++Shown;
        return Buttons == TButtons::YesNo ? TAnswer::Yes : TAnswer::Ok;
    }
    int Shown = 0;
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

// The names of a process's threads besides the one that runs main, in two lists. A
// thread bears the program's own name unless whoever started it gave it another:
// Qt names every thread it starts, and so do the libraries under it, so a thread
// of the program's name was started by the program itself (std::thread gives no
// name).
struct TThreads {
    std::vector<std::string> Own;
    std::vector<std::string> Named;
};

std::string ThreadName(const std::filesystem::path& Task) {
    std::ifstream Comm(Task / "comm");
    std::string Name;
    std::getline(Comm, Name);
    return Name;
}

// This process's threads, as /proc/self/task lists them.
TThreads Threads() {
    const std::filesystem::path Tasks = "/proc/self/task";
    const std::string Main = std::to_string(getpid());
    const std::string ProgramName = ThreadName(Tasks / Main);
    TThreads Found;
    for (const auto& Task : std::filesystem::directory_iterator(Tasks)) {
        if (Task.path().filename() == Main) {
            continue;
        }
        const std::string Name = ThreadName(Task.path());
        if (Name.empty()) {
            // It ended while the list was read.
            continue;
        }
        (Name == ProgramName ? Found.Own : Found.Named).push_back(Name);
    }
    return Found;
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

// "threads N", the count besides the main thread, then each thread as a line of
// its own, "own-thread NAME" or "named-thread NAME".
void PrintThreads(const TThreads& Found) {
    std::cout << "threads " << Found.Own.size() + Found.Named.size() << '\n';
    for (const std::string& Name : Found.Own) {
        std::cout << "own-thread " << Name << '\n';
    }
    for (const std::string& Name : Found.Named) {
        std::cout << "named-thread " << Name << '\n';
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

// Both databases shown in a window of 1,600 x 1,000.
int RunGrown(const QStringList& Databases) {
    TChildWindow Child;
    Child.Open(Databases);
    Child.Window->resize(1600, 1000);
    PaintNow(*Child.Window);
    PrintFigures(Memory());
    return 0;
}

// The window at working scale, each figure with the one it is held against, made
// in the same process: one more character typed into the find field (the source
// filtered anew and drawn) and a build of the source tree; "same" turned off (every
// source node's status worked out, the source filtered anew and drawn) and the full
// comparison of the two trees as the command line's compare makes it; F8 from the
// first differing record to the next (Dest differs about every 10,000 rows).
int RunWorking(const QString& Source, const QString& Dest) {
    TFigures Figures;
    {
        TYesDialogs Yes;
        TCopySession Session(Yes);
        Session.SourceChosen((Source + "/control.ged").toStdString());
        Session.DestinationChosen((Dest + "/control.ged").toStdString());
        TObjectList Lines;
        ReadDefinitionFile(Session.SourceFile(), Lines);
        std::vector<double> Builds;
        std::vector<double> Comparisons;
        for (int Round = 0; Round < 3; ++Round) {
            TTree Tree;
            auto Start = TClock::now();
            BuildTree(Tree, Session.SourceFile(), Lines);
            Builds.push_back(SecondsSince(Start));
            Start = TClock::now();
            const TComparison Compared = Compare(Session.SourceTree(), Session.SourceLines(),
                                                 Session.DestTree(), Session.DestLines());
            Comparisons.push_back(SecondsSince(Start));
            if (!Compared.HasDifferences()) {
                throw std::runtime_error("the destination does not differ");
            }
        }
        Figures["source-build"] = Median(Builds);
        Figures["comparison"] = Median(Comparisons);
    }
    TChildWindow Child;
    Child.Open({Source, Dest});
    auto* Find = Child.Window->findChild<QLineEdit*>("FindField");
    auto* Legend = Child.Window->findChild<TCompareLegend*>("CompareLegend");
    auto* SourceView = Child.Window->findChild<QTreeView*>("SourceTree");

    Find->setText("REC2500");
    PaintNow(*Child.Window);
    auto Start = TClock::now();
    Find->insert("0");
    PaintNow(*Child.Window);
    Figures["typed"] = SecondsSince(Start);
    Find->clear();
    PaintNow(*Child.Window);

    Start = TClock::now();
    Legend->Toggle(TCompareStatus::Same).click();
    PaintNow(*Child.Window);
    Figures["same-off"] = SecondsSince(Start);
    Legend->Toggle(TCompareStatus::Same).click();
    PaintNow(*Child.Window);

    // The first differing record, then the press that goes on to the next record,
    // past the rows of the first one and of the records between.
    SourceView->setFocus();
    SourceView->setCurrentIndex(QModelIndex());
    const TTree& Tree = Child.Window->Session().SourceTree();
    const auto PressF8 = [&] {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(SourceView, &Press);
        QApplication::sendEvent(SourceView, &Release);
        PaintNow(*Child.Window);
    };
    // A record is a node of the category that holds the first record of the file.
    const auto IsRecord = [&](TTreeNode Node) {
        return Node != NoNode && Tree.Parent(Node) != NoNode &&
               Tree.Text(Tree.Parent(Node)) == "Records";
    };
    TTreeNode First = NoNode;
    for (int Press = 0; Press < 100 && !IsRecord(First); ++Press) {
        PressF8();
        First = Tree.Selected();
    }
    if (!IsRecord(First)) {
        throw std::runtime_error("F8 found no differing record");
    }
    for (int Press = 0; Press < 100; ++Press) {
        const QModelIndex From = SourceView->currentIndex();
        Start = TClock::now();
        PressF8();
        const double Seconds = SecondsSince(Start);
        const TTreeNode Now = Tree.Selected();
        if (Now != First && IsRecord(Now)) {
            Figures["f8"] = Seconds;
            // The rows passed, open or not, in tree order.
            const QAbstractItemModel& Model = *SourceView->model();
            int Rows = 0;
            for (QModelIndex Index = From; Index.isValid() && Index != SourceView->currentIndex();
                 ++Rows) {
                if (Model.rowCount(Index) > 0) {
                    Index = Model.index(0, 0, Index);
                    continue;
                }
                while (Index.isValid() && Index.row() + 1 >= Model.rowCount(Index.parent())) {
                    Index = Index.parent();
                }
                if (Index.isValid()) {
                    Index = Model.index(Index.row() + 1, 0, Index.parent());
                }
            }
            Figures["f8-rows"] = Rows;
            break;
        }
    }
    if (Figures.count("f8") == 0) {
        throw std::runtime_error("F8 found no second differing record");
    }
    PrintFigures(Figures);
    return 0;
}

// Tree builds of the destination alone, and copies of one source node into the
// shown destination: each a click on "Copy >>" until the window has handled what
// the copy posted, its new paint above all. A picture of the whole window after
// that (a second paint of all of it, which no user waits for) is timed apart.
// A build alone follows each copy too, so that both figures come from the same
// stretch of time: on a machine shared with others, the same work here took half
// as long again from one minute to the next. Copies stop early once they have
// taken a minute, as an old build's may. The threads are listed last: by then the
// window has shown both databases and copied.
int RunCopy(const QString& Source, const QString& Dest, const QString& NodePath, int Copies) {
    TFigures Figures;
    const std::string DestFile = (Dest + "/control.ged").toStdString();
    TObjectList Lines;
    TTree Tree;
    std::vector<double> Builds;
    const auto BuildAlone = [&] {
        TFieldType Types;
        const auto Start = TClock::now();
        BuildTree(Tree, DestFile, Lines, Types);
        Builds.push_back(SecondsSince(Start));
    };
    {
        // What one list and its tree add to the resident memory, with the memory that
        // reading and building freed again given back first.
        const auto Resident = [] {
            malloc_trim(0);
            return Memory().at("VmRSS");
        };
        const double Before = Resident();
        ReadDefinitionFile(DestFile, Lines);
        const double WithLines = Resident();
        Figures["lines"] = WithLines - Before;
        for (int Round = 0; Round < 3; ++Round) {
            BuildAlone();
            if (Round == 0) {
                Figures["tree"] = Resident() - WithLines;
            }
        }
        Figures["nodes"] = Tree.NodeCount();
    }
    TChildWindow Child;
    Child.Open({Source, Dest});
    auto* SourceView = Child.Window->findChild<QTreeView*>("SourceTree");
    auto* CopyButton = Child.Window->findChild<QPushButton*>("CopyButton");
    std::vector<double> Times;
    std::vector<double> WithPictures;
    const auto Begin = TClock::now();
    for (int Round = 0; Round < Copies && SecondsSince(Begin) < 60; ++Round) {
        SourceView->setCurrentIndex(QModelIndex());
        SourceView->setCurrentIndex(IndexAt(*SourceView->model(), NodePath));
        if (!CopyButton->isEnabled()) {
            throw std::runtime_error("Copy >> is not enabled for " + NodePath.toStdString());
        }
        // The selection is painted before the press, not counted with it.
        QApplication::processEvents();
        const auto Start = TClock::now();
        CopyButton->click();
        QApplication::processEvents();
        Times.push_back(SecondsSince(Start));
        (void)Child.Window->grab();
        WithPictures.push_back(SecondsSince(Start));
        BuildAlone();
    }
    if (!Child.Window->Session().Modified() || Child.Errors.Failed) {
        throw std::runtime_error("the copy did not take place");
    }
    Figures["build"] = Median(Builds);
    Figures["builds"] = static_cast<double>(Builds.size());
    Figures["copy"] = Median(Times);
    Figures["pictured"] = Median(WithPictures);
    Figures["copies"] = static_cast<double>(Times.size());
    const TFigures After = Memory();
    Figures.insert(After.begin(), After.end());
    PrintFigures(Figures);
    PrintThreads(Threads());
    return 0;
}

// The press of the records REC1000 to REC1999 through the window, a thousand new
// records for the destination: with How "one", the thousand selected together and
// one click on "Copy >>"; with "each", each selected alone and clicked in turn. A
// press is timed until the window has handled what it posted, its paint above all.
// "Each" stops after Budget seconds, as a press for each into a big destination
// takes long; the time of all of them is then its share of those made. Prints the
// time, how many presses were made and a hash of the destination's lines, for the
// driver to hold the two ways against each other.
int RunPress(const QString& Source, const QString& Dest, const QString& How, double Budget) {
    constexpr int First = 1'000;
    constexpr int Count = 1'000;
    TChildWindow Child;
    Child.Open({Source, Dest});
    auto* SourceView = Child.Window->findChild<QTreeView*>("SourceTree");
    auto* CopyButton = Child.Window->findChild<QPushButton*>("CopyButton");
    const QModelIndex Records = IndexAt(*SourceView->model(), "Records");
    if (SourceView->model()->rowCount(Records) < First + Count) {
        throw std::runtime_error("the generated source has too few records");
    }
    SourceView->setExpanded(Records, true);
    PaintNow(*Child.Window);
    const auto Record = [&](int Number) { return SourceView->model()->index(Number, 0, Records); };
    TFigures Figures;
    if (How == "one") {
        SourceView->selectionModel()->select(
            QItemSelection(Record(First), Record(First + Count - 1)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        SourceView->selectionModel()->setCurrentIndex(Record(First), QItemSelectionModel::NoUpdate);
        QApplication::processEvents();
        if (Child.Window->Session().CopyableCount() != Count) {
            throw std::runtime_error("Copy >> would not copy every selected record");
        }
        const auto Start = TClock::now();
        CopyButton->click();
        QApplication::processEvents();
        Figures["seconds"] = SecondsSince(Start);
        Figures["presses"] = Count;
    } else {
        double Seconds = 0;
        int Presses = 0;
        for (; Presses < Count && Seconds < Budget; ++Presses) {
            SourceView->setCurrentIndex(Record(First + Presses));
            QApplication::processEvents();
            if (!CopyButton->isEnabled()) {
                throw std::runtime_error("Copy >> is not enabled for a new record");
            }
            const auto Start = TClock::now();
            CopyButton->click();
            QApplication::processEvents();
            Seconds += SecondsSince(Start);
        }
        Figures["seconds"] = Seconds * Count / Presses;
        Figures["presses"] = Presses;
    }
    const TCopySession& Session = Child.Window->Session();
    if (Child.Errors.Failed || Child.Dialogs.Shown != 0 ||
        static_cast<int>(Session.ChangeSummary().size()) != Figures["presses"]) {
        throw std::runtime_error("the press did not copy every record, or asked something");
    }
    Figures["lines-hash"] = static_cast<double>(
        std::hash<std::string>{}(WriteLines(Session.DestLines())) % 1'000'000'007);
    Figures["steps"] = Session.AppliedStepCount();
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
        if (Mode == "grown") {
            return RunGrown(Words.mid(1));
        }
        if (Mode == "working" && Words.size() == 3) {
            return RunWorking(Words[1], Words[2]);
        }
        if (Mode == "copy" && Words.size() == 5) {
            return RunCopy(Words[1], Words[2], Words[3], Words[4].toInt());
        }
        if (Mode == "press" && Words.size() == 5) {
            return RunPress(Words[1], Words[2], Words[3], Words[4].toDouble());
        }
    } catch (const std::exception& Error) {
        std::cerr << "error: " << Error.what() << '\n';
        return 1;
    }
    std::cerr << "unknown child mode\n";
    return 2;
}

// ---- The driver: children of each build in turn, then one table.

// What a child printed: its figures, with "seconds", the whole life of its process
// (start-up, reading, building, comparing, painting), and the threads it listed.
struct TChildRun {
    TFigures Figures;
    TThreads Threads;
};

TChildRun ChildFigures(const std::vector<std::string>& Words) {
    const TProgramRun Run = RunProgram(Words, TOutput::Captured);
    TChildRun Child;
    std::istringstream Lines(Run.Output);
    std::string Line;
    while (std::getline(Lines, Line)) {
        const std::size_t Space = Line.find(' ');
        const std::string Name = Line.substr(0, Space);
        const std::string Rest = Space == std::string::npos ? "" : Line.substr(Space + 1);
        if (Name == "own-thread" || Name == "named-thread") {
            (Name == "own-thread" ? Child.Threads.Own : Child.Threads.Named).push_back(Rest);
        } else if (!Rest.empty()) {
            Child.Figures[Name] = std::stod(Rest);
        }
    }
    Child.Figures["seconds"] = Run.Seconds;
    return Child;
}

// The names, each once, with how many threads bear it: "QXcbEventQueue, gdbus x2".
std::string NameCounts(const std::vector<std::string>& Names) {
    std::map<std::string, int> Counts;
    for (const std::string& Name : Names) {
        ++Counts[Name];
    }
    std::string Text;
    for (const auto& [Name, Count] : Counts) {
        Text += (Text.empty() ? "" : ", ") + Name +
                (Count > 1 ? " x" + std::to_string(Count) : std::string());
    }
    return Text.empty() ? "none" : Text;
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

// A database folder holding the generated file of that many lines with one value
// changed about every 22,000 lines: one record in some 1,100.
std::string SparseDatabase(int LineCount) {
    const std::filesystem::path File = ChangedFile(LineCount, 22'000).Path;
    const std::filesystem::path Folder = File.parent_path() / "Sparse";
    std::filesystem::create_directories(Folder);
    std::filesystem::copy_file(File, Folder / "control.ged",
                               std::filesystem::copy_options::overwrite_existing);
    return Folder.string();
}

// A database folder Name holding a copy of File.
std::string Folder(const std::string& File, const std::string& Name) {
    const std::filesystem::path Made = std::filesystem::path(File).parent_path() / Name;
    std::filesystem::create_directories(Made);
    std::filesystem::copy_file(File, Made / "control.ged",
                               std::filesystem::copy_options::overwrite_existing);
    return Made.string();
}

// How long a press for each of the thousand records may take before the rest is
// reckoned from those made: into the million lines each press builds the
// destination's tree anew, and all of them would take many minutes.
constexpr double EachBudget = 60;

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
        return ChildFigures(Words);
    };
    constexpr int StartRounds = 15;
    std::vector<TChildRun> Bare;
    std::map<std::string, std::vector<TChildRun>> Starts;
    for (int Round = 0; Round < StartRounds; ++Round) {
        Bare.push_back(Child(Programs[0], {"bare"}));
        for (const std::string& Program : Programs) {
            Starts[Program].push_back(Child(Program, {"window", Heritage, Parish}));
        }
    }
    std::map<std::string, std::vector<TChildRun>> SourceOnly, Both, Grown;
    std::map<std::string, TChildRun> Copies;
    for (int Round = 0; Round < 3; ++Round) {
        for (const std::string& Program : Programs) {
            SourceOnly[Program].push_back(Child(Program, {"window", Source}));
            Both[Program].push_back(Child(Program, {"window", Source, Dest}));
            Grown[Program].push_back(Child(Program, {"grown", Source, Dest}));
        }
    }
    // About one record in 1,100 differs: some 10,000 rows from one to the next.
    const std::string Sparse = SparseDatabase(Lines);
    std::map<std::string, TChildRun> Working;
    for (const std::string& Program : Programs) {
        Working[Program] = Child(Program, {"working", Source, Sparse});
    }
    for (const std::string& Program : Programs) {
        Copies[Program] =
            Child(Program, {"copy", Source, Dest, "Records/REC25000/Pictures/Card", "9"});
    }
    // A thousand new records in one press through the window, against a press for
    // each, into the 20,000-line destination and into the million lines without
    // those records. Each way in a fresh process of its own.
    struct TPressRuns {
        std::string Destination;
        TChildRun One;
        TChildRun Each;
    };
    const std::vector<std::pair<std::string, std::string>> PressDestinations = {
        {"20,000 lines", Database(20'000, "Twenty")},
        {"1M lines", Folder(FileWithoutRecords(Lines, 1'000, 1'000), "Without")},
    };
    std::map<std::string, std::vector<TPressRuns>> Presses;
    for (const std::string& Program : Programs) {
        for (const auto& [Label, Folder] : PressDestinations) {
            Presses[Program].push_back(
                {Label, Child(Program, {"press", Source, Folder, "one", "0"}),
                 Child(Program, {"press", Source, Folder, "each", std::to_string(EachBudget)})});
        }
    }

    const auto MedianOf = [](const std::vector<TChildRun>& Runs, const std::string& Name) {
        std::vector<double> Values;
        for (const TChildRun& Run : Runs) {
            Values.push_back(Run.Figures.at(Name));
        }
        return Median(Values);
    };
    const double BareSeconds = MedianOf(Bare, "seconds");
    const double BareResident = MedianOf(Bare, "VmRSS");
    std::printf("bare window start-up: %.1f ms, %.0f MiB resident\n", BareSeconds * 1000,
                BareResident);
    std::printf("figures of each build; start-up and memory are medians of fresh processes\n");
    for (const std::string& Program : Programs) {
        const TFigures& Copy = Copies[Program].Figures;
        const double StartUp = MedianOf(Starts[Program], "seconds");
        const double BothResident = MedianOf(Both[Program], "VmRSS");
        std::printf("\n%s\n", Program.c_str());
        std::printf("  start-up on the examples: %.1f ms, %.2f times the bare window\n",
                    StartUp * 1000, StartUp / BareSeconds);
        std::printf("  1M source shown: %.0f MiB resident, %.0f MiB peak; %.0f ms start to exit\n",
                    MedianOf(SourceOnly[Program], "VmRSS"), MedianOf(SourceOnly[Program], "VmHWM"),
                    MedianOf(SourceOnly[Program], "seconds") * 1000);
        std::printf("  1M source and 1M destination shown: %.0f MiB resident, %.0f MiB peak; %.0f "
                    "ms start to exit\n",
                    BothResident, MedianOf(Both[Program], "VmHWM"),
                    MedianOf(Both[Program], "seconds") * 1000);
        const double Lists = Copy.at("lines");
        const double Trees = Copy.at("tree");
        std::printf("    of which roughly: bare window %.0f, each 1M-line list %.0f, each core "
                    "tree %.0f, the rest (views, models, comparisons) %.0f MiB\n",
                    BareResident, Lists, Trees, BothResident - BareResident - 2 * (Lists + Trees));
        // An old build of this benchmark made its builds alone before the copies
        // only, and timed each copy with a picture of the window.
        const auto Builds = Copy.find("builds");
        const auto Pictured = Copy.find("pictured");
        const double WithPicture = Pictured != Copy.end() ? Pictured->second : Copy.at("copy");
        const double CopyRatio = Copy.at("copy") / Copy.at("build");
        std::printf("  copy into the 1M destination (median of %.0f): %.0f ms; one tree build "
                    "(%.0f nodes, median of %.0f): %.0f ms; %.2f times\n",
                    Copy.at("copies"), Copy.at("copy") * 1000, Copy.at("nodes"),
                    Builds != Copy.end() ? Builds->second : 3.0, Copy.at("build") * 1000,
                    CopyRatio);
        std::printf("    with a picture of the whole window after it: %.0f ms, %.2f times\n",
                    WithPicture * 1000, WithPicture / Copy.at("build"));
        const TThreads& Threads = Copies[Program].Threads;
        const bool Counted = Copy.count("threads") != 0;
        if (Counted) {
            std::printf("  threads besides the main one, with both shown and after the copies: "
                        "%zu\n    the program's own (no name of their own): %s\n    named, "
                        "Qt's or its libraries': %s\n",
                        Threads.Own.size() + Threads.Named.size(), NameCounts(Threads.Own).c_str(),
                        NameCounts(Threads.Named).c_str());
        }

        const TFigures& Work = Working[Program].Figures;
        const double GrownResident = MedianOf(Grown[Program], "VmRSS");
        const bool Works = Work.count("typed") != 0;
        if (Works) {
            std::printf("  working scale: one more character found %.0f ms, one source tree build "
                        "%.0f ms; \"same\" off %.0f ms, the full comparison %.0f ms; F8 to the "
                        "next differing record (%.0f rows on) %.1f ms\n",
                        Work.at("typed") * 1000, Work.at("source-build") * 1000,
                        Work.at("same-off") * 1000, Work.at("comparison") * 1000,
                        Work.at("f8-rows"), Work.at("f8") * 1000);
            std::printf("  1,600 x 1,000 with both shown: %.0f MiB resident\n", GrownResident);
        }

        TFigureLines Report;
        if (Works) {
            Report.Add("one more character found / one source tree build",
                       Work.at("typed") / Work.at("source-build"), 2, 2);
            Report.Add("\"same\" off / the full comparison",
                       Work.at("same-off") / Work.at("comparison"), 2, 2);
            Report.Add("F8 across 10,000 rows / one source tree build",
                       Work.at("f8") / Work.at("source-build"), 1, 2);
            Report.Add("resident at 1,600 x 1,000 / at 540 x 480", GrownResident / BothResident,
                       1.1, 2);
        } else {
            std::printf("  working scale not measured: this build has no find field\n");
        }
        // In MB of 1,000,000 bytes, as the limit is set.
        Report.Add("resident with both 1M databases shown, MB", BothResident * 1.048576, 200, 0);
        Report.Add("copy into the 1M destination / one tree build", CopyRatio, 2.5, 2);
        if (Counted) {
            Report.Add("threads of the program's own, besides main",
                       static_cast<double>(Threads.Own.size()), 0, 0);
        } else {
            std::printf("  threads not counted: this build's copy does not list them\n");
        }
        for (const TPressRuns& Runs : Presses[Program]) {
            const TFigures& One = Runs.One.Figures;
            const TFigures& Each = Runs.Each.Figures;
            if (One.count("presses") == 0 || Each.count("presses") == 0) {
                std::printf("  a press of many into %s not measured: this build has none\n",
                            Runs.Destination.c_str());
                continue;
            }
            const bool AllEach = Each.at("presses") == One.at("presses");
            std::printf("  1,000 new records into %s through the window: one press %.1f s (%.0f "
                        "step), a press for each %.1f s%s; %s\n",
                        Runs.Destination.c_str(), One.at("seconds"), One.at("steps"),
                        Each.at("seconds"),
                        AllEach ? ""
                                : (" (from the first " + std::to_string(int(Each.at("presses"))) +
                                   ", as the rest would take as long)")
                                      .c_str(),
                        !AllEach                                        ? "lines not compared"
                        : One.at("lines-hash") == Each.at("lines-hash") ? "the same lines"
                                                                        : "OTHER LINES");
            Report.Add("one press / 1,000 presses through the window, into " + Runs.Destination,
                       One.at("seconds") / Each.at("seconds"), 1.0, 2);
        }
        Report.PrintSummary();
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
