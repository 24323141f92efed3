// The commands of orvinder-cli, run on a copy session as the window runs them.
#pragma once

#include "CommandLine.h"
#include "ConsoleDialogs.h"
#include "trees/Tree.h"

#include <string>
#include <vector>

namespace Orvinder {

// Runs orvinder-cli with its arguments (without the program name) and returns the
// exit status: 0 done, 1 failed or refused, 2 a usage error (its line and a pointer
// to --help go to the error stream). Every exception ends here as one "Error: ..."
// line.
int RunCommandLine(const std::vector<std::string>& Arguments, TConsole& Console);

} // namespace Orvinder
