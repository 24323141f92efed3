// A database named by a path, as the path of its definition file.
#include "DatabaseArgument.h"

#include "definitions/Elements.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace Orvinder {
namespace {

namespace fs = std::filesystem;

// Where the rule looks for the definition file, and what is found there.
struct TLocation {
    fs::path File;
    fs::file_status Status;
    // Why the file's kind could not be told, when it could not.
    std::error_code Error;
    // Whether the path named a file (not a folder) of another name than
    // "control.ged", in any case.
    bool OtherName = false;
};

TLocation Locate(const std::string& Argument) {
    TLocation Location;
    std::error_code Ignored;
    fs::path Path = Argument.empty() ? fs::current_path(Ignored)
                                     : fs::absolute(FileSystemPath(Argument), Ignored);
    Path = Path.lexically_normal();
    // "Real/" names what "Real" names; a root keeps its separator.
    if (!Path.has_filename() && Path.has_relative_path()) {
        Path = Path.parent_path();
    }
    if (fs::is_directory(Path, Ignored)) {
        Path /= FileSystemPath(DefinitionFileName);
    } else {
        Location.OtherName = !SameName(PathString(Path.filename()), DefinitionFileName);
    }
    Location.File = Path;
    Location.Status = fs::status(Path, Location.Error);
    return Location;
}

} // namespace

std::string LocateDefinitionFile(const std::string& Argument) {
    const TLocation Location = Locate(Argument);
    const std::string Path = PathString(Location.File);
    // Any file but a definition file would be read as one, and a save would
    // rewrite it (a back-up "control.gbk" among them).
    if (Location.OtherName && fs::exists(Location.Status)) {
        throw TInputOutputError::WithReason("Cannot open", Path, std::string(NotADatabase));
    }
    if (fs::is_regular_file(Location.Status)) {
        return Path;
    }
    if (fs::is_directory(Location.Status)) {
        throw TInputOutputError::FromErrno("Cannot open", Path, EISDIR);
    }
    if (Location.Error) {
        // In the words of the C library, as the reader's own errors are, also where
        // the system reports the error in words of its own (Windows).
        const std::error_condition Reason = Location.Error.default_error_condition();
        if (Reason.category() == std::generic_category()) {
            throw TInputOutputError::FromErrno("Cannot open", Path, Reason.value());
        }
        throw TInputOutputError::WithReason("Cannot open", Path, Location.Error.message());
    }
    // A device, a pipe or a socket: reading one could wait for ever.
    throw TInputOutputError::WithReason("Cannot open", Path, "Not a regular file");
}

std::optional<std::string> FindDefinitionFile(const std::string& Argument) {
    const TLocation Location = Locate(Argument);
    if (Location.OtherName || !fs::is_regular_file(Location.Status)) {
        return std::nullopt;
    }
    return PathString(Location.File);
}

} // namespace Orvinder
