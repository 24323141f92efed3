// Copying nodes as orvinder-cli copy does, and a plan applied to one destination.
#pragma once

#include "Plan.h"
#include "dialogs/Dialogs.h"
#include "trees/Tree.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace Orvinder {

class TCopySession;
class TVersionStore;

// Selects the source node Found, which Path names, and presses "Copy >>". Nothing
// when it was copied with every type it brought along; else the reason, which is
// also on Err (the press's own message is on the dialogs already): the node is
// missing (NoNode) or cannot be copied, with why where the window's tooltip says
// it, or the press refused, was cancelled or failed.
std::optional<std::string> CopyNode(TCopySession& Session, TTreeNode Found, const std::string& Path,
                                    std::ostream& Err);

// How a plan went in one destination.
enum class TApplyResult {
    Saved,     // something was copied, and saved (or, in a dry run, would be)
    Unchanged, // every node of the plan was the same there already, or the file
               // already held what the save would write
    Failed,    // nothing was written there (or, in a dry run, the save would refuse)
};

struct TDestinationOutcome {
    TApplyResult Result = TApplyResult::Failed;
    // The plan's nodes copied as new, and those that replaced other lines.
    int Copied = 0;
    int Replaced = 0;
    // For Failed: why, as the first message or error said it.
    std::string Message;
};

struct TApplyOptions {
    // Copies and answers everything, and makes every check the save makes before
    // it writes, but writes nothing.
    bool DryRun = false;
    // Where the unified diff of the destination's definition file goes before the
    // save, as copy --diff prints it; none when null.
    std::ostream* Diff = nullptr;
    // Whether a node that is already the same in the destination is skipped (apply)
    // rather than pressed, and so refused as an existing element is (copy).
    bool SkipSame = true;
    // Where the save keeps the file it replaces as a version; none when null.
    const TVersionStore* History = nullptr;
};

// Applies the plan to the database Destination, over the source that Source has
// read (shared, not read again): reads the destination, copies the plan's nodes
// in order as "Copy >>" does (a node that is already the same there skipped, with
// SkipSame), and saves the destination, all or nothing, refusing to save over
// another program's change. orvinder-cli copy is this, for one destination and
// without SkipSame. Questions go to Dialogs, which must answer
// them as the plan says; errors that end it are on Err as copy prints them. It
// never throws for the destination's own trouble, which is its Failed outcome;
// the session and its lines are gone when it returns.
TDestinationOutcome ApplyPlanTo(const TCopySession& Source, const TPlan& Plan,
                                const std::string& Destination, TDialogs& Dialogs,
                                std::ostream& Err, const TApplyOptions& Options);

} // namespace Orvinder
