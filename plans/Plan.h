// TPlan: what to copy, from which source, and how to answer the questions, as a JSON file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

class TCopySession;

// A plan file that is not a plan: the message names the plan, the key and what
// was expected there.
class TPlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The copies to make in each destination. It holds what the plan file says and
// checks its form; it reads no database and finds no node.
struct TPlan {
    // A database as the command line takes it; a relative one is relative to the
    // plan's folder (SourceOfPlan).
    std::string Source;
    // Node paths as orvinder-cli copy takes them, in the order they are copied.
    std::vector<std::string> Nodes;
    // The answer to every Include question: Yes to all, or Yes to the groups and
    // records named in IncludeNames and No to every other.
    bool IncludeAll = false;
    std::vector<std::string> IncludeNames;
    // The answer to every replace question: OK, or Cancel.
    bool Replace = false;

    bool operator==(const TPlan&) const = default;
};

// The version of the plan files this program reads and writes.
inline constexpr int PlanVersion = 1;

// Reads the plan from Text, the content of the file PlanName. Throws TPlanError
// for text that is not JSON (with its line and column), another version, an
// unknown or missing key, a value of the wrong type, an empty "nodes" or a node
// path that is not one.
TPlan ParsePlan(std::string_view Text, const std::string& PlanName);

// Reads the plan file. A file that cannot be read (or is a folder) throws
// TInputOutputError, and one that holds no plan TPlanError.
TPlan ReadPlan(const std::string& PlanName);

// The plan as its file holds it, ended by a line end.
std::string PlanText(const TPlan& Plan);

// Writes the plan file, replacing any file of that name; throws TInputOutputError.
void WritePlan(const TPlan& Plan, const std::string& PlanName);

// The source database of a plan read from PlanName: Source itself when it is
// absolute, else Source in the plan's folder.
std::string SourceOfPlan(const TPlan& Plan, const std::string& PlanName);

// How a plan to be saved as PlanName names the source definition file SourceFile
// (both absolute): relative to the plan's folder, with "/" between its parts, when
// that folder is the one that holds the source database or lies below it, so that
// the folder of databases can be moved with its plan; else SourceFile itself. The
// paths are compared as they are written, after "." and ".." are taken out.
std::string PlanSourceFor(const std::string& SourceFile, const std::string& PlanName);

// The presses applied in the session since its destination was read or saved, in
// the order they were pressed, as a plan from its source: every node they copied,
// the types answered Yes to include in them, and OK to every replace question.
TPlan PlanOfSession(const TCopySession& Session);

} // namespace Orvinder
