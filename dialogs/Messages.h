// The one table of every message the program shows.
#pragma once

#include "Dialogs.h"

#include <array>

namespace Orvinder::Messages {

using enum TMessageType;
using enum TButtons;

// Copying.
inline constexpr TMessage CannotReplaceElement{"Cannot replace existing Group or Record", Error, Ok,
                                               HelpContexts::Errors};
inline constexpr TMessage ChartScriptNotFound{
    "Internal error - failed to find existing Chart script", Error, Ok, HelpContexts::Errors};
inline constexpr TMessage ReplaceItem{"%s %s %s already exists: replace it?", Confirmation,
                                      OkCancel, HelpContexts::Questions};
inline constexpr TMessage ReplaceChartScript{"%s Picture %s already exists: replace it?",
                                             Confirmation, OkCancel, HelpContexts::Questions};
inline constexpr TMessage TooMany{"Too many %s", Warning, Ok, HelpContexts::Warnings};
inline constexpr TMessage CannotFindIncluded{"Error - cannot find Group or Record %s", Error, Ok,
                                             HelpContexts::Errors};
inline constexpr TMessage NoSuchRecordType{"Internal Error - no such record-type", Error, Ok,
                                           HelpContexts::Errors};
inline constexpr TMessage IncludeType{"Include Group/Record %s", Confirmation, YesNo,
                                      HelpContexts::Questions};
inline constexpr TMessage CopyStartNotFound{"Internal failure - copy start not found", Error, Ok,
                                            HelpContexts::Errors};
inline constexpr TMessage NotListedUnderOwner{
    "Internal failure - copied item is not listed under its owner", Error, Ok,
    HelpContexts::Errors};
// After a press of several entries that ended before its end: how many of the
// entries it was to copy it copied, the entry it stopped at, and the message that
// stopped it or the Cancel.
inline constexpr TMessage PressStopped{"Copied %s of %s entries; the press stopped at %s: %s",
                                       Information, Ok, HelpContexts::MainWindow};
inline constexpr TMessage PressCancelled{"Copied %s of %s entries; the press was cancelled at %s",
                                         Information, Ok, HelpContexts::MainWindow};

// Saving.
inline constexpr TMessage BackupFailed{"Unable to make back-up file", Warning, Ok,
                                       HelpContexts::Warnings};
// Before a save changes anything, when the definition file as it stands (%s, its
// full path) cannot be kept in the history; the second %s is the reason.
inline constexpr TMessage HistoryFailed{
    "Unable to keep %s in the history of its versions: %s. Nothing was written.", Error, Ok,
    HelpContexts::Errors};
inline constexpr TMessage RecordFilesExist{"Error - record-type files for %s already exist", Error,
                                           Ok, HelpContexts::Errors};
inline constexpr TMessage InvalidRecordTypeName{"Error - invalid record-type name %s", Error, Ok,
                                                HelpContexts::Errors};
// Before a save writes anything, when the definition file is not as Orvinder last
// read or wrote it; %s is its full path. Re-apply replays the session's copies onto
// the file as it is now.
inline constexpr TMessage ChangedByAnotherProgram{
    "%s has been changed by another program since Orvinder read it. Save anyway? Its present "
    "content will be kept as the back-up.",
    Confirmation, OkReapplyCancel, HelpContexts::Questions};
inline constexpr TMessage RemovedByAnotherProgram{
    "%s has been removed by another program since Orvinder read it. Save anyway? It will be "
    "written anew.",
    Confirmation, OkCancel, HelpContexts::Questions};
// The same, printed by orvinder-cli, which never saves over such a change.
inline constexpr TMessage ChangedNothingWritten{
    "%s has been changed by another program since Orvinder read it. nothing was written", Warning,
    Ok, HelpContexts::None};
inline constexpr TMessage RemovedNothingWritten{
    "%s has been removed by another program since Orvinder read it. nothing was written", Warning,
    Ok, HelpContexts::None};
// Before a save writes anything, when the definition file (or a back-up the save
// would replace) has no write permission or is read-only; %s is its full path.
inline constexpr TMessage ReadOnlyNotReplaced{
    "%s is read-only, so Orvinder does not replace it. Nothing was written.", Warning, Ok,
    HelpContexts::Warnings};

// Choosing databases and closing.
inline constexpr TMessage SourceSameAsDestination{"Source may not be same as Destination", Warning,
                                                  Ok, HelpContexts::Warnings};
inline constexpr TMessage DestinationSameAsSource{"Destination may not be same as Source", Warning,
                                                  Ok, HelpContexts::Warnings};
inline constexpr TMessage AbandonChanges{"Abandon changes?", Confirmation, YesNo,
                                         HelpContexts::Questions};
// A definition file whose reading stopped at a line that does not parse, with more
// than spaces from there on: %s is its full path, %d the line's number from 1 and
// the last %s the line's first characters. Chosen as the destination, it is
// refused; read otherwise, only the lines before that line are read.
inline constexpr TMessage CutShortDestination{
    "%s cannot be read whole: line %d is not a definition line (\"%s\"). It may not be the "
    "Destination; nothing was changed.",
    Error, Ok, HelpContexts::Errors};
inline constexpr TMessage CutShortRead{
    "%s cannot be read whole: line %d is not a definition line (\"%s\"). Only the lines before "
    "it are read.",
    Warning, Ok, HelpContexts::Warnings};

// Shown by the window.
// After Save Changes, when the definition file (%s, its full path) already held
// exactly what the save would write, so that nothing was written.
inline constexpr TMessage NothingNeededWriting{
    "%s already holds these changes, so nothing needed writing.", Information, Ok,
    HelpContexts::MainWindow};
// In a box captioned with the program's title.
inline constexpr TMessage UnableToWrite{"Unable to write to %s", Error, Ok, HelpContexts::Errors};
inline constexpr TMessage HelpNotInstalled{"Orvinder Help is not installed on this PC.", Warning,
                                           Ok, HelpContexts::None};

inline constexpr std::array All{
    CannotReplaceElement,
    ChartScriptNotFound,
    ReplaceItem,
    ReplaceChartScript,
    TooMany,
    CannotFindIncluded,
    NoSuchRecordType,
    IncludeType,
    CopyStartNotFound,
    NotListedUnderOwner,
    PressStopped,
    PressCancelled,
    BackupFailed,
    HistoryFailed,
    RecordFilesExist,
    InvalidRecordTypeName,
    ChangedByAnotherProgram,
    RemovedByAnotherProgram,
    ChangedNothingWritten,
    RemovedNothingWritten,
    ReadOnlyNotReplaced,
    SourceSameAsDestination,
    DestinationSameAsSource,
    AbandonChanges,
    CutShortDestination,
    CutShortRead,
    NothingNeededWriting,
    UnableToWrite,
    HelpNotInstalled,
};

} // namespace Orvinder::Messages
