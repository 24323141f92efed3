// The arguments of orvinder-cli: commands, databases, node paths and options.
#pragma once

#include "ConsoleDialogs.h"
#include "comparing/Comparison.h"
#include "trees/NodePath.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// Arguments that do not make a command; the program says why, points to --help and
// exits 2.
class TUsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class TCommand { Help, Version, Show, Copy, Compare, Diff, Apply, History, Restore };

// A node of the source tree as given on the command line, and the node texts it
// names from a category under the root down.
struct TNodeArgument {
    std::string Path;
    std::vector<std::string> Texts;
};

// What the command line asks for. It only splits and checks the arguments; it
// reads no file.
struct TCommandLine {
    TCommand Command = TCommand::Help;
    std::string Database;                  // show, history, restore
    int VersionNumber = 0;                 // restore: 1 for the newest version
    std::string Source;                    // copy, compare, diff
    std::string Destination;               // copy, diff
    std::vector<std::string> Destinations; // compare, apply: one or more, in the order given
    std::vector<TNodeArgument> Nodes;
    TAnswerPolicy Include = TAnswerPolicy::Ask;
    // copy: the groups and records --include names, answered Yes (Include is then No
    // for every other).
    std::vector<std::string> IncludeNames;
    TAnswerPolicy Replace = TAnswerPolicy::Ask;
    bool DryRun = false;
    bool Json = false;                // show, compare, diff, apply, history
    std::vector<TCompareStatus> Only; // compare: the statuses printed; empty for all
    bool Diff = false;                // copy, apply, restore
    std::string PlanFile;             // copy: the plan to write; apply: the plan to apply
};

// The usage text, ended by a line end.
std::string_view UsageText();

// Throws TUsageError for anything that is not one of the forms of the usage.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);

} // namespace Orvinder
