// Splitting and checking the arguments of orvinder-cli.
#include "CommandLine.h"

#include <optional>

namespace Orvinder {

namespace {

constexpr std::string_view Usage =
    "Usage:\n"
    "  orvinder-cli show DATABASE\n"
    "  orvinder-cli copy SOURCE DESTINATION NODE... [--include=ask|yes|no] "
    "[--replace=ask|yes|no] [--dry-run]\n"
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
    "        NODE fails, nothing is written.\n"
    "\n"
    "  --include=ask|yes|no  answer to \"Include Group/Record ...\" (default: ask)\n"
    "  --replace=ask|yes|no  answer to \"... already exists: replace it?\" (default: ask)\n"
    "  --dry-run             copy and answer everything, but write nothing\n"
    "\n"
    "\"ask\" asks on the terminal; without one, a question is an error.\n"
    "Exit status: 0 done, 1 failed or refused, 2 usage error.\n";

std::optional<std::string_view> OptionValue(std::string_view Argument, std::string_view Name) {
    if (Argument.size() > Name.size() && Argument.substr(0, Name.size()) == Name &&
        Argument[Name.size()] == '=') {
        return Argument.substr(Name.size() + 1);
    }
    return std::nullopt;
}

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

} // namespace

std::string_view UsageText() {
    return Usage;
}

std::vector<std::string> SplitNodePath(std::string_view Path) {
    std::vector<std::string> Texts(1);
    for (std::size_t Index = 0; Index < Path.size(); ++Index) {
        const char Character = Path[Index];
        if (Character == '/') {
            Texts.emplace_back();
        } else if (Character != '\\') {
            Texts.back() += Character;
        } else if (Index + 1 < Path.size() && (Path[Index + 1] == '/' || Path[Index + 1] == '\\')) {
            Texts.back() += Path[++Index];
        } else {
            throw TUsageError("NODE " + std::string(Path) +
                              ": a \"\\\" must be followed by \"/\" or \"\\\"");
        }
    }
    return Texts;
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
    if (Command != "show" && Command != "copy") {
        throw TUsageError("unknown command \"" + Command + "\"");
    }
    const bool IsCopy = Command == "copy";

    std::vector<std::string> Operands;
    bool OptionsEnded = false;
    for (std::size_t Index = 1; Index < Arguments.size(); ++Index) {
        const std::string_view Argument = Arguments[Index];
        if (OptionsEnded || Argument.substr(0, 2) != "--") {
            Operands.emplace_back(Argument);
        } else if (Argument == "--") {
            OptionsEnded = true;
        } else if (!IsCopy) {
            throw TUsageError("show takes no option " + std::string(Argument));
        } else if (const auto Include = OptionValue(Argument, "--include")) {
            Line.Include = ParsePolicy("--include", *Include);
        } else if (const auto Replace = OptionValue(Argument, "--replace")) {
            Line.Replace = ParsePolicy("--replace", *Replace);
        } else if (Argument == "--dry-run") {
            Line.DryRun = true;
        } else {
            throw TUsageError("unknown option " + std::string(Argument));
        }
    }

    if (!IsCopy) {
        if (Operands.size() != 1) {
            throw TUsageError("show takes one DATABASE");
        }
        Line.Command = TCommand::Show;
        Line.Database = Operands[0];
        return Line;
    }
    if (Operands.size() < 3) {
        throw TUsageError("copy takes SOURCE, DESTINATION and at least one NODE");
    }
    Line.Command = TCommand::Copy;
    Line.Source = Operands[0];
    Line.Destination = Operands[1];
    for (std::size_t Index = 2; Index < Operands.size(); ++Index) {
        Line.Nodes.push_back({Operands[Index], SplitNodePath(Operands[Index])});
    }
    return Line;
}

} // namespace Orvinder
