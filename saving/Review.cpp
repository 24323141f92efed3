// Gathering the review of a save: the summary, the data files and the diff.
#include "Review.h"

#include "DefinitionDiff.h"
#include "copying/FileState.h"
#include "definitions/GedErrors.h"
#include "definitions/ReadGed.h"
#include "platform/Platform.h"

#include <filesystem>

namespace Orvinder {

std::string DefinitionFileDiff(const TCopySession& Session) {
    const std::string& Path = Session.DestFile();
    std::error_code Ignored;
    // Through symbolic links, as the save looks: a link to nothing is no file.
    if (!std::filesystem::exists(std::filesystem::status(FileSystemPath(Path), Ignored))) {
        throw TChangedOnDisk(Path, true);
    }
    // Read once, so that the bytes checked are the bytes the diff is made of. The
    // walk checks every line it can against what was read; the bytes as a whole
    // tell also a change in spacing or after the point where reading stopped.
    const TGedText Bytes = ReadDefinitionBytes(Path);
    const std::string_view Content(Bytes.Begin(), Bytes.Size);
    if (TFileState::OfContent(Content) != Session.DestFileState()) {
        throw TChangedOnDisk(Path);
    }
    TRemovedReadLines Removed;
    Session.ForEachRemovedReadLine(
        [&](int Position, const TGedLine& Line) { Removed.emplace(Position, &Line); });
    return WithFileHeaders(Path, DiffDefinitionText(Path, Content, Session.DestLines(), Removed));
}

TReview ReviewChanges(const TCopySession& Session, TFileSystem& Files) {
    TReview Review;
    Review.Summary = Session.ChangeSummary();
    // The record types a save makes files for, as the save walks them.
    Session.NewRecordTypes().CreateNewRecordFiles([&](const std::string& Name) {
        Review.DataFiles.push_back(PlanRecordTypeFiles(Session.DestFile(), Name, Files));
    });
    try {
        Review.Diff = DefinitionFileDiff(Session);
    } catch (const TInputOutputError& Error) {
        Review.DiffProblem = Error.what();
    } catch (const TChangedOnDisk& Error) {
        Review.DiffProblem = Error.what();
    }
    return Review;
}

std::string DescribeDataFiles(const TRecordTypeFiles& Files) {
    switch (Files.Outcome) {
    case TRecordFilesOutcome::Create:
        return "Creates " + Files.Name + std::string(DataFileExtensions[0]) + ", " + Files.Name +
               std::string(DataFileExtensions[1]) + " and " + Files.Name +
               std::string(DataFileExtensions[2]);
    case TRecordFilesOutcome::AlreadyExist:
        return "Record-type files for " + Files.Name + " already exist: none is made";
    case TRecordFilesOutcome::InvalidName:
        return Files.Name + " is no valid record-type name: no data file is made";
    }
    return "";
}

} // namespace Orvinder
