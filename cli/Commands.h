// The commands of orvinder-cli, run on a copy session as the window runs them.
#pragma once

#include "CommandLine.h"
#include "ConsoleDialogs.h"
#include "trees/Tree.h"

#include <string>
#include <vector>

namespace Orvinder {

// The full path of a database's definition file: the folder Argument's
// "control.ged", or Argument itself when it names a file "control.ged". Throws
// TInputOutputError unless that is an existing regular file, which is all the
// window's chooser ever yields.
std::string DefinitionFileOf(const std::string& Argument);

// The first node in tree order that Texts reach from a category under the root
// (texts compared exactly), or NoNode.
TTreeNode FindNodeByPath(const TTree& Tree, const std::vector<std::string>& Texts);

// Runs orvinder-cli with its arguments (without the program name) and returns the
// exit status: 0 done, 1 failed or refused, 2 a usage error (the usage goes to the
// error stream). Every exception ends here as one "Error: ..." line.
int RunCommandLine(const std::vector<std::string>& Arguments, TConsole& Console);

} // namespace Orvinder
