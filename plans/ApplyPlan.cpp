// Pressing "Copy >>" for a node path, and one destination read, copied into and saved.
#include "ApplyPlan.h"

#include "copying/CopySession.h"
#include "copying/DatabaseArgument.h"
#include "dialogs/WatchedDialogs.h"
#include "saving/DefinitionDiff.h"
#include "saving/HostFileSystem.h"
#include "saving/Review.h"
#include "saving/Save.h"
#include "trees/NodePath.h"

#include <ostream>

namespace Orvinder {

std::optional<std::string> CopyNode(TCopySession& Session, TTreeNode Found, const std::string& Path,
                                    std::ostream& Err) {
    if (Found == NoNode) {
        Err << "Error: no such node: " << Path << '\n';
        return "no such node: " + Path;
    }
    Session.SourceTree().Select(Found);
    Session.SourceSelected();
    // Told before any press: for a chart script with none to replace, the press
    // itself would only say that it found none.
    const std::string Refusal = Session.CopyRefusalOf(Found);
    const TCopyResult Result =
        Refusal.empty() ? Session.Copy() : TCopyResult{TCopyOutcome::NotCopyable, {}, 0, {}};
    switch (Result.Outcome) {
    case TCopyOutcome::Copied:
        return std::nullopt;
    case TCopyOutcome::NotCopyable: {
        const std::string Reason = "cannot copy " + Path + (Refusal.empty() ? "" : ": " + Refusal);
        Err << "Error: " << Reason << '\n';
        return Reason;
    }
    case TCopyOutcome::Refused:
    case TCopyOutcome::Cancelled:
    case TCopyOutcome::Failed:
        break;
    }
    Err << "Error: " << Path << " failed; nothing was written\n";
    return Result.Message.empty() ? Path + " failed; nothing was written" : Result.Message;
}

namespace {

TDestinationOutcome FailedWith(std::string Message) {
    TDestinationOutcome Outcome;
    Outcome.Message = std::move(Message);
    return Outcome;
}

TDestinationOutcome Apply(TCopySession& Session, const TPlan& Plan, const std::string& Destination,
                          TWatchedDialogs& Dialogs, std::ostream& Err,
                          const TApplyOptions& Options) {
    Session.DestinationChosen(LocateDefinitionFile(Destination));
    if (Session.DestFile().empty()) {
        // The source itself, refused with the copy's own warning.
        return FailedWith(Dialogs.FirstProblem());
    }
    TDestinationOutcome Outcome;
    for (const std::string& Path : Plan.Nodes) {
        const TTreeNode Node = FindNodeByPath(Session.SourceTree(), SplitNodePath(Path));
        const std::optional<TNodeStatus> Status =
            Node == NoNode ? std::nullopt : Session.StatusOf(Node);
        if (Options.SkipSame && Status && Status->Status == TCompareStatus::Same) {
            continue;
        }
        if (const std::optional<std::string> Reason = CopyNode(Session, Node, Path, Err)) {
            return FailedWith(*Reason);
        }
        ++(Status && Status->Status == TCompareStatus::Differs ? Outcome.Replaced : Outcome.Copied);
    }
    if (Outcome.Copied + Outcome.Replaced == 0) {
        Outcome.Result = TApplyResult::Unchanged;
        return Outcome;
    }
    if (Options.Diff != nullptr) {
        try {
            *Options.Diff << DefinitionFileDiff(Session);
        } catch (const TChangedOnDisk& Error) {
            return FailedWith(ShowNothingWritten(Session, Error.Removed()));
        }
    }
    THostFileSystem Files;
    const TSaveResult Saved =
        Options.DryRun ? CheckSave(Session, Files)
                       : SaveChanges(Session, Files, TOutsideChange::Refuse, Options.History);
    switch (Saved.Outcome) {
    case TSaveOutcome::Saved:
        // A record type's data files refused: the definition file is saved, the
        // destination is not as the plan would have it.
        if (!Saved.Message.empty()) {
            return FailedWith(Saved.Message);
        }
        Outcome.Result = TApplyResult::Saved;
        return Outcome;
    case TSaveOutcome::Unchanged:
    case TSaveOutcome::NothingToSave:
        Outcome.Result = TApplyResult::Unchanged;
        return Outcome;
    case TSaveOutcome::Refused:
    case TSaveOutcome::Cancelled:
    case TSaveOutcome::Reapply:
    case TSaveOutcome::Failed:
        break;
    }
    return FailedWith(Saved.Message);
}

} // namespace

TDestinationOutcome ApplyPlanTo(const TCopySession& Source, const TPlan& Plan,
                                const std::string& Destination, TDialogs& Dialogs,
                                std::ostream& Err, const TApplyOptions& Options) {
    TWatchedDialogs Watching(Dialogs);
    // A fresh session for each destination, so that nothing of one reaches the
    // next and its lines go when it returns.
    TCopySession Session(Watching, Source);
    try {
        return Apply(Session, Plan, Destination, Watching, Err, Options);
    } catch (const std::exception& Error) {
        // As copy ends on it: one line, and nothing written.
        Err << "Error: " << Error.what() << '\n';
        return FailedWith(Error.what());
    }
}

} // namespace Orvinder
