// Splitting and checking the arguments of orvinder-cli.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Orvinder {

namespace {

constexpr std::string_view Usage =
    "Usage:\n"
    "  orvinder-cli show DATABASE [--json]\n"
    "  orvinder-cli copy SOURCE DESTINATION NODE... [--include=ask|yes|no] "
    "[--replace=ask|yes|no] [--dry-run] [--diff]\n"
    "  orvinder-cli compare SOURCE DESTINATION... [--only=STATUS[,STATUS...]] [--json]\n"
    "  orvinder-cli diff SOURCE DESTINATION NODE... [--json]\n"
    "  orvinder-cli apply PLAN DESTINATION... [--dry-run] [--diff] [--json]\n"
    "  orvinder-cli history DATABASE [--json]\n"
    "  orvinder-cli restore DATABASE N [--dry-run] [--diff]\n"
    "  orvinder-cli --help | --version\n"
    "\n"
    "A DATABASE, SOURCE or DESTINATION is a database folder or the path of its control.ged.\n"
    "\n"
    "show    prints the tree of the database as the destination tree shows it, then its\n"
    "        report and table counts against the limit of 20.\n"
    "copy    copies each NODE of the source tree into the destination as \"Copy >>\" does,\n"
    "        then saves the destination as \"Save Changes\" does. A NODE is the path of a\n"
    "        source node from a category down, such as Records/PERSON/Reports/Monthly;\n"
    "        write \"\\/\" for a \"/\" and \"\\\\\" for a \"\\\" inside a node's text. When any\n"
    "        NODE fails, nothing is written; one that cannot be copied at all is named\n"
    "        with the reason, as the window's tooltip gives it.\n"
    "compare prints, in tree order, one line for each source node that \"Copy >>\" can\n"
    "        copy: its status, a space and its NODE path as copy takes it. The status is\n"
    "        new (the destination lacks it), same (the destination holds the same\n"
    "        lines), differs (it holds other lines), no-owner (it lacks the group,\n"
    "        record or chart that holds the node) or no-script (a chart script whose\n"
    "        chart there has no script of its tag, which is all a copy can replace).\n"
    "        With more than one DESTINATION it prints a table instead, its columns\n"
    "        separated by tabs: a line of \"NODE\" and the folder name of each\n"
    "        DESTINATION (with as much of its path as tells it apart from the others),\n"
    "        then for each of those source nodes its NODE path and its status in each\n"
    "        DESTINATION.\n"
    "diff    prints for each NODE the unified diff of its lines in DESTINATION (those\n"
    "        of the node that copy finds there) against its lines in SOURCE, headed\n"
    "        \"--- DESTINATION/NODE\" and \"+++ SOURCE/NODE\", with three lines of\n"
    "        context and numbered by the lines' places in their files: every line added\n"
    "        for a new NODE, nothing for one that is the same. For a no-owner or\n"
    "        no-script NODE it prints no diff and gives the reason on the error stream.\n"
    "apply   reads the PLAN (a JSON file: its source, NODEs and answers) and its source\n"
    "        once, then copies the NODEs into each DESTINATION in turn and saves it as\n"
    "        copy does, skipping a NODE that is already the same there. It prints one\n"
    "        line per destination: \"saved DEST: N copied, M replaced\", \"unchanged\n"
    "        DEST\" or \"failed DEST: MESSAGE\"; a failure writes nothing there and\n"
    "        does not stop the next. Messages go to the error stream after \"DEST: \".\n"
    "        --dry-run and --diff act as for copy, for each destination.\n"
    "history lists the versions of DATABASE's control.ged that saves replaced (copy,\n"
    "        apply, restore and the window's Save Changes keep each in the history\n"
    "        first), newest first: its number N, the time of that save, its size in\n"
    "        lines and what that save did.\n"
    "restore makes version N of the history DATABASE's control.ged, byte for byte,\n"
    "        through the save copy makes, which keeps the file it replaces as a\n"
    "        version too: restore DATABASE 1 undoes the last save. It prints\n"
    "        \"restored DATABASE: version N\" or \"unchanged DATABASE\".\n"
    "        --dry-run and --diff act as for copy.\n"
    "\n"
    "  --include=ask|yes|no  answer to \"Include Group/Record ...\" (default: ask)\n"
    "  --include=TYPE,...    copy: Yes to \"Include Group/Record ...\" for those groups\n"
    "                        and records (a TYPE alone in small letters is written in\n"
    "                        capitals), No for every other\n"
    "  --replace=ask|yes|no  answer to \"... already exists: replace it?\" (default: ask)\n"
    "  --dry-run             copy (or restore) and answer everything, but write nothing\n"
    "  --diff                copy: first print the unified diff of DESTINATION's control.ged\n"
    "                        as the save writes it (nothing when it would not change)\n"
    "  --plan=FILE           copy: also write the plan of this copy to FILE (needs\n"
    "                        --include and --replace other than ask); with --dry-run,\n"
    "                        write only the plan\n"
    "  --only=STATUS,...     compare: print only the nodes of these statuses (with more\n"
    "                        than one DESTINATION, of one of them in some DESTINATION)\n"
    "  --json                print one JSON document instead: for show the tree and its\n"
    "                        counts, for compare an array of nodes (with more than one\n"
    "                        DESTINATION, the destinations and each node's statuses),\n"
    "                        for diff an array of nodes with their hunks, for apply an\n"
    "                        array of destinations, for history an array of versions\n"
    "\n"
    "\"ask\" asks on the terminal; without one, a question is an error.\n"
    "Exit status: 0 done, 1 failed or refused, 2 usage error. compare, as diff does:\n"
    "0 no node is new or differs (in any DESTINATION), 1 some node is, 2 a usage error\n"
    "or a database that cannot be read. diff likewise: 0 every NODE is the same, 1 some\n"
    "NODE is new or differs, 2 a usage error, a database that cannot be read, a NODE\n"
    "that is not found or not one that compare lists, or a no-owner or no-script NODE.\n"
    "apply: 0 no destination failed, 1 some did, 2 a usage error or a plan or source\n"
    "that cannot be read. history and restore: 0 done (or unchanged), 2 any trouble.\n"
    "\n"
    "The history is kept in $XDG_DATA_HOME/Orvinder/history (or\n"
    "~/.local/share/Orvinder/history; on Windows %APPDATA%\\Orvinder\\history), the\n"
    "last 20 versions of each database; ORVINDER_HISTORY_VERSIONS=N keeps the last N\n"
    "instead, and 0 keeps none.\n";

// Gives the text after "Name=", or nothing when Argument is not that option with a value. The "="
// must follow the name at once, so "--included=yes" does not pass for "--include", and a bare
// "--include" ends as an unknown option. "--include=" gives an empty value, not nothing. The
// result is a view into Argument and must not outlive its text.
std::optional<std::string_view> OptionValue(std::string_view Argument, std::string_view Name) {
    // The strict size test comes first, so that the character at Name.size() exists when it is
    // read.
    if (Argument.size() > Name.size() && Argument.substr(0, Name.size()) == Name &&
        Argument[Name.size()] == '=') {
        return Argument.substr(Name.size() + 1);
    }
    return std::nullopt;
}

// Words match exactly, so "Yes" or an empty value is refused. Option serves only the message.
TAnswerPolicy ParsePolicy(std::string_view Option, std::string_view Value) {
    if (Value == "ask") {
        return TAnswerPolicy::Ask;
    }
    if (Value == "yes") {
        return TAnswerPolicy::Yes;
    }
    if (Value == "no") {
        return TAnswerPolicy::No;
    }
    throw TUsageError(std::string(Option) + " takes ask, yes or no, not \"" + std::string(Value) +
                      "\"");
}

std::vector<TCompareStatus> ParseStatuses(std::string_view Value) {
    std::vector<TCompareStatus> Statuses;
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Value.find(',', Start);
        const std::string_view Word = Value.substr(
            Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
        const std::optional<TCompareStatus> Status = StatusOfWord(Word);
        if (!Status) {
            throw TUsageError("--only takes new, same, differs, no-owner or no-script, not \"" +
                              std::string(Word) + "\"");
        }
        Statuses.push_back(*Status);
        if (End == std::string_view::npos) {
            return Statuses;
        }
        Start = End + 1;
    }
}

// --include=ask|yes|no, or the names of the groups and records to include. One
// word in small letters alone is taken for a mistyped answer: names are compared
// without regard to case, so such a group is named in capitals.
void ParseInclude(std::string_view Value, TCommandLine& Line) {
    Line.IncludeNames.clear();
    if (Value.empty() || std::all_of(Value.begin(), Value.end(), [](char Character) {
            return Character >= 'a' && Character <= 'z';
        })) {
        Line.Include = ParsePolicy("--include", Value);
        return;
    }
    Line.Include = TAnswerPolicy::No;
    std::size_t Start = 0;
    while (true) {
        const std::size_t End = Value.find(',', Start);
        const std::string_view Name = Value.substr(
            Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
        if (Name.empty()) {
            throw TUsageError("--include takes ask, yes, no or TYPE[,TYPE...], not \"" +
                              std::string(Value) + "\"");
        }
        Line.IncludeNames.emplace_back(Name);
        if (End == std::string_view::npos) {
            return;
        }
        Start = End + 1;
    }
}

// history DATABASE, restore DATABASE N.
TCommandLine HistoryCommand(const std::string& Command, const std::vector<std::string>& Operands,
                            TCommandLine& Line) {
    if (Command == "history") {
        if (Operands.size() != 1) {
            throw TUsageError("history takes one DATABASE");
        }
        Line.Command = TCommand::History;
        Line.Database = Operands[0];
        return Line;
    }
    if (Operands.size() != 2) {
        throw TUsageError("restore takes DATABASE and N, the number of a version");
    }
    const std::string& Number = Operands[1];
    int Value = 0;
    const auto [End, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Value);
    if (Error != std::errc() || End != Number.data() + Number.size() || Value < 1) {
        throw TUsageError("restore takes the number of a version from 1 up, not \"" + Number +
                          "\"");
    }
    Line.Command = TCommand::Restore;
    Line.Database = Operands[0];
    Line.VersionNumber = Value;
    return Line;
}

} // namespace

std::string_view UsageText() {
    return Usage;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
    TCommandLine Line;
    if (Arguments.empty()) {
        throw TUsageError("no command");
    }
    const std::string& Command = Arguments.front();
    if (Command == "--help" || Command == "--version") {
        if (Arguments.size() != 1) {
            throw TUsageError(Command + " takes no arguments");
        }
        Line.Command = Command == "--help" ? TCommand::Help : TCommand::Version;
        return Line;
    }
    if (Command != "show" && Command != "copy" && Command != "compare" && Command != "diff" &&
        Command != "apply" && Command != "history" && Command != "restore") {
        throw TUsageError("unknown command \"" + Command + "\"");
    }
    const bool IsCopy = Command == "copy";
    const bool IsCompare = Command == "compare";
    const bool IsDiff = Command == "diff";
    const bool IsApply = Command == "apply";
    const bool IsHistory = Command == "history";
    const bool IsRestore = Command == "restore";

    std::vector<std::string> Operands;
    bool OptionsEnded = false;
    for (std::size_t Index = 1; Index < Arguments.size(); ++Index) {
        const std::string_view Argument = Arguments[Index];
        if (OptionsEnded || Argument.substr(0, 2) != "--") {
            Operands.emplace_back(Argument);
        } else if (Argument == "--") {
            OptionsEnded = true;
        } else if (IsCopy) {
            if (const auto Include = OptionValue(Argument, "--include")) {
                ParseInclude(*Include, Line);
            } else if (const auto Plan = OptionValue(Argument, "--plan")) {
                Line.PlanFile = *Plan;
            } else if (const auto Replace = OptionValue(Argument, "--replace")) {
                Line.Replace = ParsePolicy("--replace", *Replace);
            } else if (Argument == "--dry-run") {
                Line.DryRun = true;
            } else if (Argument == "--diff") {
                Line.Diff = true;
            } else {
                throw TUsageError("unknown option " + std::string(Argument));
            }
        } else if ((IsApply || IsRestore) && Argument == "--dry-run") {
            Line.DryRun = true;
        } else if ((IsApply || IsRestore) && Argument == "--diff") {
            Line.Diff = true;
        } else if (Argument == "--json" && !IsRestore) {
            Line.Json = true;
        } else if (const auto Only = OptionValue(Argument, "--only"); Only && IsCompare) {
            const std::vector<TCompareStatus> Statuses = ParseStatuses(*Only);
            Line.Only.insert(Line.Only.end(), Statuses.begin(), Statuses.end());
        } else {
            throw TUsageError(Command + " takes no option " + std::string(Argument));
        }
    }

    if (IsHistory || IsRestore) {
        return HistoryCommand(Command, Operands, Line);
    }
    if (IsApply) {
        if (Operands.size() < 2) {
            throw TUsageError("apply takes PLAN and at least one DESTINATION");
        }
        if (Line.Diff && Line.Json) {
            throw TUsageError("apply takes --diff or --json, not both");
        }
        Line.Command = TCommand::Apply;
        Line.PlanFile = Operands[0];
        Line.Destinations.assign(Operands.begin() + 1, Operands.end());
        return Line;
    }
    if (IsCompare) {
        if (Operands.size() < 2) {
            throw TUsageError("compare takes SOURCE and DESTINATION");
        }
        Line.Command = TCommand::Compare;
        Line.Source = Operands[0];
        Line.Destinations.assign(Operands.begin() + 1, Operands.end());
        return Line;
    }
    if (IsCopy || IsDiff) {
        if (Operands.size() < 3) {
            throw TUsageError(Command + " takes SOURCE, DESTINATION and at least one NODE");
        }
        Line.Source = Operands[0];
        Line.Destination = Operands[1];
        for (std::size_t Index = 2; Index < Operands.size(); ++Index) {
            try {
                Line.Nodes.push_back({Operands[Index], SplitNodePath(Operands[Index])});
            } catch (const TNodePathError& Error) {
                throw TUsageError(Error.what());
            }
        }
    }
    if (IsDiff) {
        Line.Command = TCommand::Diff;
        return Line;
    }
    if (!IsCopy) {
        if (Operands.size() != 1) {
            throw TUsageError("show takes one DATABASE");
        }
        Line.Command = TCommand::Show;
        Line.Database = Operands[0];
        return Line;
    }
    Line.Command = TCommand::Copy;
    if (!Line.PlanFile.empty() &&
        (Line.Include == TAnswerPolicy::Ask || Line.Replace == TAnswerPolicy::Ask)) {
        throw TUsageError("--plan needs the answers it writes: --include and --replace other "
                          "than ask");
    }
    return Line;
}

} // namespace Orvinder
