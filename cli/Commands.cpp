// show, copy, compare, diff, apply, history and restore: reading databases, finding nodes,
// copying them, saving, comparing, and the versions that saves kept.
#include "Commands.h"

#include "DisplayText.h"
#include "copying/CopySession.h"
#include "copying/DatabaseArgument.h"
#include "copying/FileState.h"
#include "differences/EntryDiff.h"
#include "paths/PathRules.h"
#include "plans/ApplyPlan.h"
#include "plans/Plan.h"
#include "platform/Platform.h"
#include "saving/DefinitionDiff.h"
#include "saving/HostFileSystem.h"
#include "saving/Review.h"
#include "saving/Save.h"
#include "saving/VersionStore.h"
#include "trees/NodePath.h"
#include "trees/TreeBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <vector>

#if !defined(ORVINDER_VERSION) || !defined(ORVINDER_LICENCE_LINE)
#error "ORVINDER_VERSION and ORVINDER_LICENCE_LINE must be defined by the build"
#endif

namespace Orvinder {

namespace {

// Every node in tree order, two spaces per level, written a buffer at a time
// rather than a node at a time, so that printing a big tree costs little next to
// reading its file.
void PrintTree(const TTree& Tree, std::ostream& Out) {
    constexpr std::size_t Piece = std::size_t(1) << 16;
    std::vector<char> Buffer(Piece);
    std::size_t Used = 0;
    const auto Flush = [&] {
        Out.write(Buffer.data(), static_cast<std::streamsize>(Used));
        Used = 0;
    };
    const auto Print = [&](std::size_t Depth, std::string_view Text) {
        const std::size_t Indent = 2 * Depth;
        if (Used + Indent + Text.size() + 1 > Buffer.size()) {
            Flush();
            if (Indent + Text.size() + 1 > Buffer.size()) {
                // Longer than the whole buffer: written as it is.
                Out << std::string(Indent, ' ') << Text << '\n';
                return;
            }
        }
        char* At = Buffer.data() + Used;
        std::fill_n(At, Indent, ' ');
        // copy_n, not memcpy: an empty text may point at no bytes at all.
        std::copy_n(Text.data(), Text.size(), At + Indent);
        At[Indent + Text.size()] = '\n';
        Used += Indent + Text.size() + 1;
    };
    for (TTreeNode Root = Tree.Root(); Root != NoNode; Root = Tree.NextSibling(Root)) {
        TTreeNode Node = Root;
        std::size_t Depth = 0;
        for (;;) {
            Print(Depth, Tree.Text(Node));
            if (const TTreeNode Child = Tree.FirstChild(Node); Child != NoNode) {
                Node = Child;
                ++Depth;
                continue;
            }
            while (Node != Root && Tree.NextSibling(Node) == NoNode) {
                Node = Tree.Parent(Node);
                --Depth;
            }
            if (Node == Root) {
                break;
            }
            Node = Tree.NextSibling(Node);
        }
    }
    Flush();
}

// Texts are read as DisplayText reads them (on other systems than Windows the
// file's bytes); bytes that are then not UTF-8 become U+FFFD, as JSON holds text
// only.
void PrintJson(const nlohmann::ordered_json& Document, std::ostream& Out) {
    Out << Document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

nlohmann::ordered_json TreeJson(const TTree& Tree, TTreeNode Node) {
    nlohmann::ordered_json Children = nlohmann::ordered_json::array();
    for (TTreeNode Child = Tree.FirstChild(Node); Child != NoNode;
         Child = Tree.NextSibling(Child)) {
        Children.push_back(TreeJson(Tree, Child));
    }
    return {{"text", DisplayText(Tree.Text(Node))}, {"children", std::move(Children)}};
}

// The environment variable that sets how many versions of each database the
// history keeps.
constexpr const char* HistoryVersionsVariable = "ORVINDER_HISTORY_VERSIONS";

// The history in the user's data folder, keeping as many versions as the
// environment says (TVersionStore::DefaultCount when it says nothing).
TVersionStore UserHistory() {
    int Count = TVersionStore::DefaultCount;
    if (const char* Value = std::getenv(HistoryVersionsVariable); Value != nullptr) {
        const std::string_view Text = Value;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Count);
        if (Text.empty() || Error != std::errc() || End != Text.data() + Text.size() || Count < 0) {
            throw std::runtime_error(std::string(HistoryVersionsVariable) +
                                     " takes a number of versions from 0 up, not \"" +
                                     std::string(Text) + "\"");
        }
    }
    const std::optional<std::string> DataFolder = ProgramDataFolder();
    return TVersionStore(DataFolder ? TVersionStore::HistoryFolderIn(*DataFolder) : "", Count);
}

int RunShow(const TCommandLine& Line, TConsole& Console) {
    const std::string File = LocateDefinitionFile(Line.Database);
    TConsoleDialogs Dialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Session(Dialogs);
    Session.DestinationChosenToLookAt(File);
    if (Line.Json) {
        const TTree& Tree = Session.DestTree();
        PrintJson({{"tree", TreeJson(Tree, Tree.Root())},
                   {"reports", Session.ReportCount()},
                   {"tables", Session.TableCount()},
                   {"limit", ItemLimit}},
                  Console.Out);
        return 0;
    }
    PrintTree(Session.DestTree(), Console.Out);
    Console.Out << "Reports " << Session.ReportCountText() << '\n'
                << "Tables " << Session.TableCountText() << '\n';
    return 0;
}

// The node's texts from a category under the root down, as a NODE names them,
// for the JSON output.
std::vector<std::string> PathTexts(const TTree& Tree, TTreeNode Node) {
    std::vector<std::string> Texts;
    for (; Tree.Parent(Node) != NoNode; Node = Tree.Parent(Node)) {
        Texts.push_back(DisplayText(Tree.Text(Node)));
    }
    std::reverse(Texts.begin(), Texts.end());
    return Texts;
}

// A node's status as compare --json lists it, and diff --json before its hunks.
nlohmann::ordered_json StatusJson(const TTree& Tree, const TNodeStatus& Entry) {
    return {{"status", StatusWord(Entry.Status)},
            {"path", PathTexts(Tree, Entry.Node)},
            {"kind", KindWord(Entry.Kind)},
            {"owner", IsElementKind(Entry.Kind) ? nlohmann::ordered_json(nullptr)
                                                : nlohmann::ordered_json(Entry.Owner)}};
}

// Writes Lines out once they fill a piece, or at the end with All.
void WritePiece(std::string& Lines, std::ostream& Out, bool All) {
    constexpr std::size_t Piece = std::size_t(1) << 16;
    if (All || Lines.size() >= Piece) {
        Out.write(Lines.data(), static_cast<std::streamsize>(Lines.size()));
        Lines.clear();
    }
}

// One line for each status that Printed takes: its word, a space and the node's path
// as a NODE names it. A comparison of a big tree has hundreds of thousands of them,
// so the lines are written a piece at a time from one buffer.
template <typename TPrinted>
void PrintStatuses(const TTree& Tree, const TComparison& Comparison, const TPrinted& Printed,
                   std::ostream& Out) {
    std::string Lines;
    for (const TNodeStatus& Entry : Comparison.Statuses()) {
        if (!Printed(Entry.Status)) {
            continue;
        }
        Lines += StatusWord(Entry.Status);
        Lines += ' ';
        AppendNodePath(Lines, Tree, Entry.Node);
        Lines += '\n';
        WritePiece(Lines, Out, false);
    }
    WritePiece(Lines, Out, true);
}

// The statuses of the source's nodes in several destinations: the nodes in source
// tree order, and for each node its status in each destination, in the order the
// destinations were given.
struct TStatusTable {
    // The destinations' folder names, each with as much of its path as tells it
    // apart from the others.
    std::vector<std::string> Destinations;
    std::vector<TNodeStatus> Nodes;       // as the first destination's comparison has them
    std::vector<TCompareStatus> Statuses; // a row of Destinations.size() for each node
    bool HasDifferences = false;

    std::span<const TCompareStatus> Row(std::size_t Node) const {
        return std::span(Statuses).subspan(Node * Destinations.size(), Destinations.size());
    }
};

// Compares the session's source with each destination file in turn. The source is
// read once: choosing another destination leaves the source and its tree as they
// are, so the node handles of every comparison are those of the first. Each
// destination's lines go when the next is read. False when a destination was
// refused as the source itself (the warning has been printed).
bool CompareEach(TCopySession& Session, const std::vector<std::string>& DestFiles,
                 TStatusTable& Table) {
    const std::size_t Count = DestFiles.size();
    Table.Destinations = DistinctFolderNames(DestFiles);
    for (std::size_t Column = 0; Column < Count; ++Column) {
        Session.DestinationChosenToLookAt(DestFiles[Column]);
        if (Session.DestFile().empty()) {
            return false;
        }
        const TComparison& Comparison = Session.Comparison();
        Table.HasDifferences = Table.HasDifferences || Comparison.HasDifferences();
        const std::vector<TNodeStatus>& Entries = Comparison.Statuses();
        if (Column == 0) {
            Table.Nodes = Entries;
            Table.Statuses.resize(Entries.size() * Count);
        } else if (Entries.size() != Table.Nodes.size()) {
            // The statuses are of the source's nodes, whatever the destination.
            throw std::logic_error("a comparison of the same source has other nodes");
        }
        for (std::size_t Node = 0; Node < Entries.size(); ++Node) {
            if (Entries[Node].Node != Table.Nodes[Node].Node) {
                throw std::logic_error("a comparison of the same source has other nodes");
            }
            Table.Statuses[Node * Count + Column] = Entries[Node].Status;
        }
    }
    return true;
}

// The table of statuses: a header of "NODE" and the destinations' names, then
// for each node that Kept takes its path and its status in each destination, the
// columns separated by tabs.
template <typename TKept>
void PrintStatusTable(const TTree& Tree, const TStatusTable& Table, const TKept& Kept,
                      std::ostream& Out) {
    std::string Lines = "NODE";
    for (const std::string& Destination : Table.Destinations) {
        Lines += '\t';
        Lines += Destination;
    }
    Lines += '\n';
    for (std::size_t Node = 0; Node < Table.Nodes.size(); ++Node) {
        const std::span<const TCompareStatus> Row = Table.Row(Node);
        if (!Kept(Row)) {
            continue;
        }
        AppendNodePath(Lines, Tree, Table.Nodes[Node].Node);
        for (const TCompareStatus Status : Row) {
            Lines += '\t';
            Lines += StatusWord(Status);
        }
        Lines += '\n';
        WritePiece(Lines, Out, false);
    }
    WritePiece(Lines, Out, true);
}

// compare with more than one destination: the table of statuses, or its JSON. The
// exit status is as for one destination, over all of them.
int RunCompareAcross(const TCommandLine& Line, TConsole& Console) {
    // Every argument names a file before any is read, as with one destination.
    const std::string SourceFile = LocateDefinitionFile(Line.Source);
    std::vector<std::string> DestFiles;
    for (const std::string& Destination : Line.Destinations) {
        DestFiles.push_back(LocateDefinitionFile(Destination));
    }
    TConsoleDialogs Dialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Session(Dialogs);
    Session.SourceChosen(SourceFile);
    TStatusTable Table;
    if (!CompareEach(Session, DestFiles, Table)) {
        return 2;
    }
    const TTree& Tree = Session.SourceTree();
    const auto Kept = [&](std::span<const TCompareStatus> Row) {
        return Line.Only.empty() || std::any_of(Row.begin(), Row.end(), [&](TCompareStatus Status) {
                   return std::find(Line.Only.begin(), Line.Only.end(), Status) != Line.Only.end();
               });
    };
    if (!Line.Json) {
        PrintStatusTable(Tree, Table, Kept, Console.Out);
        return Table.HasDifferences ? 1 : 0;
    }
    nlohmann::ordered_json Destinations = nlohmann::ordered_json::array();
    for (const std::string& Destination : Table.Destinations) {
        Destinations.push_back(DisplayText(Destination));
    }
    nlohmann::ordered_json Nodes = nlohmann::ordered_json::array();
    for (std::size_t Node = 0; Node < Table.Nodes.size(); ++Node) {
        const std::span<const TCompareStatus> Row = Table.Row(Node);
        if (!Kept(Row)) {
            continue;
        }
        nlohmann::ordered_json Statuses = nlohmann::ordered_json::array();
        for (const TCompareStatus Status : Row) {
            Statuses.push_back(StatusWord(Status));
        }
        Nodes.push_back({{"path", PathTexts(Tree, Table.Nodes[Node].Node)},
                         {"kind", KindWord(Table.Nodes[Node].Kind)},
                         {"statuses", std::move(Statuses)}});
    }
    PrintJson({{"destinations", std::move(Destinations)}, {"nodes", std::move(Nodes)}},
              Console.Out);
    return Table.HasDifferences ? 1 : 0;
}

// Reads the databases named Source and Destination into Session, as compare and
// diff do, each located before either is read, the destination only to look at it;
// false when the destination was refused as the source itself (its warning has
// been printed).
bool ReadBoth(TCopySession& Session, const std::string& Source, const std::string& Destination) {
    const std::string SourceFile = LocateDefinitionFile(Source);
    const std::string DestFile = LocateDefinitionFile(Destination);
    Session.SourceChosen(SourceFile);
    Session.DestinationChosenToLookAt(DestFile);
    return !Session.DestFile().empty();
}

// Like diff: 0 when no node is new or differs, 1 when some node is, 2 for trouble.
int RunCompare(const TCommandLine& Line, TConsole& Console) {
    if (Line.Destinations.size() > 1) {
        return RunCompareAcross(Line, Console);
    }
    TConsoleDialogs Dialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Session(Dialogs);
    if (!ReadBoth(Session, Line.Source, Line.Destinations.front())) {
        return 2;
    }
    const TComparison& Comparison = Session.Comparison();
    const TTree& Tree = Session.SourceTree();
    const auto Printed = [&](TCompareStatus Status) {
        return Line.Only.empty() ||
               std::find(Line.Only.begin(), Line.Only.end(), Status) != Line.Only.end();
    };
    if (!Line.Json) {
        PrintStatuses(Tree, Comparison, Printed, Console.Out);
        return Comparison.HasDifferences() ? 1 : 0;
    }
    nlohmann::ordered_json Nodes = nlohmann::ordered_json::array();
    for (const TNodeStatus& Entry : Comparison.Statuses()) {
        if (!Printed(Entry.Status)) {
            continue;
        }
        Nodes.push_back(StatusJson(Tree, Entry));
    }
    PrintJson(Nodes, Console.Out);
    return Comparison.HasDifferences() ? 1 : 0;
}

nlohmann::ordered_json HunksJson(const std::vector<TDiffHunk>& Hunks) {
    nlohmann::ordered_json Array = nlohmann::ordered_json::array();
    for (const TDiffHunk& Hunk : Hunks) {
        nlohmann::ordered_json Lines = nlohmann::ordered_json::array();
        for (const TDiffLine& Line : Hunk.Lines) {
            Lines.push_back(
                {{"mark", std::string(1, Line.Mark)}, {"text", DisplayText(Line.Text)}});
        }
        Array.push_back({{"dest_start", Hunk.DestStart},
                         {"dest_count", Hunk.DestCount},
                         {"source_start", Hunk.SourceStart},
                         {"source_count", Hunk.SourceCount},
                         {"lines", std::move(Lines)}});
    }
    return Array;
}

// Like diff: 0 when every node is the same, 1 when some node is new or differs, 2
// for trouble. Every node is found before anything is printed, so that a mistyped
// one prints nothing; a no-owner or no-script node, which has no counterpart that a
// copy could bring, is trouble of its own, told on the error stream among the
// diffs of the others, as diff tells of a file it cannot compare.
int RunDiff(const TCommandLine& Line, TConsole& Console) {
    TConsoleDialogs Dialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Session(Dialogs);
    if (!ReadBoth(Session, Line.Source, Line.Destination)) {
        return 2;
    }
    const TTree& Tree = Session.SourceTree();
    std::vector<TEntryDiff> Diffs;
    for (const TNodeArgument& Node : Line.Nodes) {
        const TTreeNode Found = FindNodeByPath(Tree, Node.Texts);
        if (Found == NoNode) {
            Console.Err << "Error: no such node: " << Node.Path << '\n';
            return 2;
        }
        std::optional<TEntryDiff> Diff = Session.DifferencesOf(Found);
        if (!Diff) {
            Console.Err << "Error: not a node that compare lists: " << Node.Path << '\n';
            return 2;
        }
        Diffs.push_back(std::move(*Diff));
    }
    const std::string Destination(Session.DestTree().Text(Session.DestTree().Root()));
    bool Trouble = false;
    bool Differs = false;
    nlohmann::ordered_json Nodes = nlohmann::ordered_json::array();
    std::string Path;
    for (const TEntryDiff& Diff : Diffs) {
        const TNodeStatus& Status = Diff.Status;
        if (Status.Status == TCompareStatus::NoOwner || Status.Status == TCompareStatus::NoScript) {
            Path.clear();
            AppendNodePath(Path, Tree, Status.Node);
            Console.Err << "Error: " << Path << ": " << StatusTip(Status, Destination) << '\n';
            Trouble = true;
        }
        Differs = Differs || Status.Status == TCompareStatus::New ||
                  Status.Status == TCompareStatus::Differs;
        if (Line.Json) {
            nlohmann::ordered_json Node = StatusJson(Tree, Status);
            Node["hunks"] = HunksJson(Diff.Hunks);
            Nodes.push_back(std::move(Node));
        } else if (!Diff.Hunks.empty()) {
            Path.clear();
            AppendNodePath(Path, Tree, Status.Node);
            Console.Out << DiffHeader(Line.Destination, Line.Source, Path) << HunksText(Diff.Hunks);
        }
    }
    if (Line.Json) {
        PrintJson(Nodes, Console.Out);
    }
    return Trouble ? 2 : Differs ? 1 : 0;
}

// The plan of a copy as its arguments give it, from the source's definition file
// (absolute, so that the plan reads the same wherever it is put).
TPlan PlanOfCopy(const TCommandLine& Line, const std::string& SourceFile) {
    TPlan Plan;
    Plan.Source = SourceFile;
    for (const TNodeArgument& Node : Line.Nodes) {
        Plan.Nodes.push_back(Node.Path);
    }
    Plan.IncludeAll = Line.Include == TAnswerPolicy::Yes;
    Plan.IncludeNames = Line.IncludeNames;
    Plan.Replace = Line.Replace == TAnswerPolicy::Yes;
    return Plan;
}

int RunCopy(const TCommandLine& Line, TConsole& Console) {
    const std::string SourceFile = LocateDefinitionFile(Line.Source);
    const std::string DestFile = LocateDefinitionFile(Line.Destination);
    const TPlan Plan = PlanOfCopy(Line, SourceFile);
    if (!Line.PlanFile.empty() && !Line.DryRun) {
        WritePlan(Plan, Line.PlanFile);
    }
    TConsoleDialogs Dialogs(Console, Line.Include, Line.Replace, Line.IncludeNames);
    TCopySession Source(Dialogs);
    Source.SourceChosen(SourceFile);
    // The copy into one destination that apply makes into each, except that a
    // node already the same there is refused rather than skipped.
    TApplyOptions Options;
    Options.DryRun = Line.DryRun;
    Options.Diff = Line.Diff ? &Console.Out : nullptr;
    Options.SkipSame = false;
    const TVersionStore History = UserHistory();
    Options.History = &History;
    const TApplyResult Result =
        ApplyPlanTo(Source, Plan, DestFile, Dialogs, Console.Err, Options).Result;
    if (Result == TApplyResult::Failed) {
        return 1;
    }
    if (!Line.PlanFile.empty() && Line.DryRun) {
        // Written only once every node has been found and copied as the copy would.
        WritePlan(Plan, Line.PlanFile);
        return 0;
    }
    if (Result == TApplyResult::Unchanged) {
        Console.Out << "unchanged " << Line.Destination << '\n';
    }
    if (Line.DryRun) {
        // With a diff, standard output holds the diff alone, ready for a file.
        (Line.Diff ? Console.Err : Console.Out) << "Dry run: nothing was written\n";
    }
    return 0;
}

// The words that begin apply's line of a destination; a dry run tells what the real
// run would do. In JSON, a hyphen stands for the space ("would-save").
std::string ResultWords(TApplyResult Result, bool DryRun) {
    switch (Result) {
    case TApplyResult::Saved:
        return DryRun ? "would save" : "saved";
    case TApplyResult::Unchanged:
        return "unchanged";
    case TApplyResult::Failed:
        break;
    }
    return DryRun ? "would fail" : "failed";
}

std::string Hyphenated(std::string Words) {
    std::replace(Words.begin(), Words.end(), ' ', '-');
    return Words;
}

// The destinations in the order given, each database once: a later name of a
// definition file named before (by the file's identity) is dropped, and so is a
// name that locates no file but was given before in the same words.
std::vector<std::string> DistinctDestinations(const std::vector<std::string>& Arguments) {
    std::vector<std::string> Kept;
    std::vector<std::string> KeptFiles;
    for (const std::string& Argument : Arguments) {
        const std::optional<std::string> File = FindDefinitionFile(Argument);
        const bool Again =
            File ? std::any_of(KeptFiles.begin(), KeptFiles.end(),
                               [&](const std::string& Other) { return SameFile(Other, *File); })
                 : std::find(Kept.begin(), Kept.end(), Argument) != Kept.end();
        if (Again) {
            continue;
        }
        Kept.push_back(Argument);
        if (File) {
            KeptFiles.push_back(*File);
        }
    }
    return Kept;
}

// The folder name the progress line shows for a destination.
std::string FolderName(const std::string& Destination) {
    const std::optional<std::string> File = FindDefinitionFile(Destination);
    std::filesystem::path Path = FileSystemPath(File ? *File : Destination);
    if (File) {
        Path = Path.parent_path();
    }
    return PathString(Path.lexically_normal().filename());
}

// Reads the plan and its source once, then applies it to each destination in
// turn with a session of its own, so that one destination's trouble never
// reaches the next. Trouble with the plan or the source is an exception, which
// RunCommandLine turns into exit status 2 before any destination is read.
int RunApply(const TCommandLine& Line, TConsole& Console) {
    const TPlan Plan = ReadPlan(Line.PlanFile);
    const std::string SourceFile = LocateDefinitionFile(SourceOfPlan(Plan, Line.PlanFile));
    TConsoleDialogs SourceDialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Source(SourceDialogs);
    Source.SourceChosen(SourceFile);
    for (const std::string& Node : Plan.Nodes) {
        if (FindNodeByPath(Source.SourceTree(), SplitNodePath(Node)) == NoNode) {
            throw TPlanError("plan " + Line.PlanFile + ": key \"nodes\": the source " + SourceFile +
                             " has no node " + Node);
        }
    }

    const TVersionStore History = UserHistory();
    const std::vector<std::string> Destinations = DistinctDestinations(Line.Destinations);
    const TAnswerPolicy Include = Plan.IncludeAll ? TAnswerPolicy::Yes : TAnswerPolicy::No;
    const TAnswerPolicy Replace = Plan.Replace ? TAnswerPolicy::Yes : TAnswerPolicy::No;
    nlohmann::ordered_json Results = nlohmann::ordered_json::array();
    bool AnyFailed = false;
    for (std::size_t Index = 0; Index < Destinations.size(); ++Index) {
        const std::string& Destination = Destinations[Index];
        if (Console.ErrorIsTerminal) {
            // One line rewritten in place; "\x1b[K" clears what a longer name left.
            Console.Err << "\rapply: " << Index + 1 << '/' << Destinations.size() << ' '
                        << FolderName(Destination) << "\x1b[K" << std::flush;
        }
        // The destination's messages are kept apart, to be printed with its name.
        std::ostringstream Messages;
        TConsole DestConsole{Console.In, Console.Out, Messages, false};
        TConsoleDialogs Dialogs(DestConsole, Include, Replace, Plan.IncludeNames);
        std::ostringstream Diff;
        TApplyOptions Options;
        Options.DryRun = Line.DryRun;
        Options.Diff = Line.Diff ? &Diff : nullptr;
        Options.History = &History;
        const TDestinationOutcome Outcome =
            ApplyPlanTo(Source, Plan, Destination, Dialogs, Messages, Options);
        AnyFailed = AnyFailed || Outcome.Result == TApplyResult::Failed;
        if (Console.ErrorIsTerminal) {
            Console.Err << "\r\x1b[K";
        }
        const std::string MessageText = Messages.str();
        std::vector<std::string> MessageLines;
        for (std::size_t Start = 0, End; Start < MessageText.size(); Start = End + 1) {
            End = MessageText.find('\n', Start);
            if (End == std::string::npos) {
                End = MessageText.size();
            }
            MessageLines.push_back(MessageText.substr(Start, End - Start));
            Console.Err << Destination << ": " << MessageLines.back() << '\n';
        }
        if (Line.Json) {
            nlohmann::ordered_json Texts = nlohmann::ordered_json::array();
            for (const std::string& Text : MessageLines) {
                Texts.push_back(DisplayText(Text));
            }
            Results.push_back({{"destination", Destination},
                               {"result", Hyphenated(ResultWords(Outcome.Result, Line.DryRun))},
                               {"copied", Outcome.Copied},
                               {"replaced", Outcome.Replaced},
                               {"messages", std::move(Texts)}});
            continue;
        }
        Console.Out << Diff.str();
        Console.Out << ResultWords(Outcome.Result, Line.DryRun) << ' ' << Destination;
        switch (Outcome.Result) {
        case TApplyResult::Saved:
            Console.Out << ": " << Outcome.Copied << " copied, " << Outcome.Replaced
                        << " replaced\n";
            break;
        case TApplyResult::Unchanged:
            Console.Out << '\n';
            break;
        case TApplyResult::Failed:
            Console.Out << ": " << Outcome.Message << '\n';
            break;
        }
        Console.Out.flush();
    }
    if (Line.Json) {
        PrintJson(Results, Console.Out);
    }
    if (Line.DryRun) {
        // With JSON, standard output holds the document alone.
        (Line.Json ? Console.Err : Console.Out) << "Dry run: nothing was written\n";
    }
    return AnyFailed ? 1 : 0;
}

// The time of a version in JSON: UTC, as ISO 8601 writes it; null when not known.
nlohmann::ordered_json TimeJson(std::int64_t Time) {
    const auto Seconds = static_cast<std::time_t>(Time);
    const std::tm* Utc = Time == 0 ? nullptr : std::gmtime(&Seconds);
    char Text[32];
    if (Utc == nullptr || std::strftime(Text, sizeof Text, "%Y-%m-%dT%H:%M:%SZ", Utc) == 0) {
        return nullptr;
    }
    return Text;
}

// One line per version, newest first: its number, time, lines and summary.
int RunHistory(const TCommandLine& Line, TConsole& Console) {
    const std::string DestFile = LocateDefinitionFile(Line.Database);
    THostFileSystem Files;
    const std::vector<TVersion> Versions = UserHistory().Versions(Files, DestFile);
    if (Line.Json) {
        nlohmann::ordered_json Array = nlohmann::ordered_json::array();
        for (const TVersion& Version : Versions) {
            nlohmann::ordered_json Summary = nlohmann::ordered_json::array();
            for (const std::string& Text : Version.Summary) {
                Summary.push_back(DisplayText(Text));
            }
            Array.push_back({{"number", Version.Number},
                             {"time", TimeJson(Version.Time)},
                             {"lines", Version.Lines < 0 ? nlohmann::ordered_json(nullptr)
                                                         : nlohmann::ordered_json(Version.Lines)},
                             {"summary", std::move(Summary)},
                             {"file", Version.File}});
        }
        PrintJson(Array, Console.Out);
        return 0;
    }
    if (Versions.empty()) {
        Console.Err << "No version of " << DestFile << " is kept in the history\n";
    }
    for (const TVersion& Version : Versions) {
        Console.Out << Version.Number << "  " << VersionTimeText(Version.Time) << "  ";
        if (Version.Lines < 0) {
            Console.Out << "? lines";
        } else {
            Console.Out << Version.Lines << (Version.Lines == 1 ? " line" : " lines");
        }
        for (std::size_t Index = 0; Index < Version.Summary.size(); ++Index) {
            Console.Out << (Index == 0 ? "  " : "; ") << DisplayText(Version.Summary[Index]);
        }
        Console.Out << '\n';
    }
    return 0;
}

// Version N of the history made the definition file, through the save that copy
// makes, its bytes exactly: 0 when restored or already the file, 2 for trouble.
int RunRestore(const TCommandLine& Line, TConsole& Console) {
    const std::string DestFile = LocateDefinitionFile(Line.Database);
    THostFileSystem Files;
    const TVersionStore History = UserHistory();
    const std::vector<TVersion> Versions = History.Versions(Files, DestFile);
    if (Line.VersionNumber > static_cast<int>(Versions.size())) {
        Console.Err << "Error: " << DestFile << " has no version " << Line.VersionNumber
                    << " in the history, which holds " << Versions.size()
                    << (Versions.size() == 1 ? " version" : " versions") << '\n';
        return 2;
    }
    const TVersion& Version = Versions[static_cast<std::size_t>(Line.VersionNumber) - 1];
    const std::string Bytes = Files.ReadAll(Version.File);

    TConsoleDialogs Dialogs(Console, TAnswerPolicy::Ask, TAnswerPolicy::Ask);
    TCopySession Session(Dialogs);
    Session.DestinationChosen(DestFile);
    TObjectList Lines;
    ReadDefinitionText(Bytes, Lines);
    // Lines that differ in their spacing alone are the same definitions: there is
    // nothing to restore then either.
    const std::vector<TDiffHunk> Hunks = DiffLists(Session.DestLines(), Lines);
    if (TFileState::OfContent(Bytes) == Session.DestFileState() || Hunks.empty()) {
        Console.Out << "unchanged " << Line.Database << '\n';
        return 0;
    }
    if (Line.Diff) {
        Console.Out << WithFileHeaders(DestFile, HunksText(Hunks));
    }
    Session.RestoreLines(Lines, RestoredSummary(Version));
    // A dry run makes the save's checks, and refuses where the save would.
    const TSaveResult Saved =
        Line.DryRun ? CheckRestoredVersion(Session, Files, Bytes)
                    : SaveRestoredVersion(Session, Files, Bytes, TOutsideChange::Refuse, &History);
    const bool Done = Saved.Outcome == TSaveOutcome::Saved && Saved.Message.empty();
    if (Done) {
        Console.Out << (Line.DryRun ? "would restore " : "restored ") << Line.Database
                    << ": version " << Line.VersionNumber << '\n';
    }
    if (Line.DryRun) {
        (Line.Diff ? Console.Err : Console.Out) << "Dry run: nothing was written\n";
    }
    return Done ? 0 : 2;
}

int RunParsed(const TCommandLine& Line, TConsole& Console) {
    switch (Line.Command) {
    case TCommand::Help:
        Console.Out << UsageText();
        return 0;
    case TCommand::Version:
        Console.Out << "orvinder-cli " ORVINDER_VERSION "\n" ORVINDER_LICENCE_LINE "\n";
        return 0;
    case TCommand::Show:
        return RunShow(Line, Console);
    case TCommand::Copy:
        return RunCopy(Line, Console);
    case TCommand::Compare:
        return RunCompare(Line, Console);
    case TCommand::Diff:
        return RunDiff(Line, Console);
    case TCommand::Apply:
        return RunApply(Line, Console);
    case TCommand::History:
        return RunHistory(Line, Console);
    case TCommand::Restore:
        return RunRestore(Line, Console);
    }
    return 2;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& Arguments, TConsole& Console) {
    TCommandLine Line;
    try {
        Line = ParseCommandLine(Arguments);
    } catch (const TUsageError& Error) {
        // The one line and where to read more, as other command-line tools have it.
        Console.Err << "Error: " << Error.what() << '\n'
                    << "Try 'orvinder-cli --help' for more information.\n";
        return 2;
    }
    // compare and diff keep 1 for "some node is new or differs", as diff does, and
    // apply for "some destination failed".
    const int Trouble = Line.Command == TCommand::Compare || Line.Command == TCommand::Diff ||
                                Line.Command == TCommand::Apply ||
                                Line.Command == TCommand::History ||
                                Line.Command == TCommand::Restore
                            ? 2
                            : 1;
    int Status = Trouble;
    try {
        Status = RunParsed(Line, Console);
    } catch (const std::exception& Error) {
        Console.Err << "Error: " << Error.what() << '\n';
        return Trouble;
    }
    Console.Out.flush();
    if (!Console.Out) {
        Console.Err << "Error: cannot write the standard output\n";
        return Trouble;
    }
    return Status;
}

} // namespace Orvinder
