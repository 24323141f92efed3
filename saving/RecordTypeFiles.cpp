// Which record types get data files, and where.
#include "RecordTypeFiles.h"

#include "paths/PathRules.h"
#include "platform/Platform.h"

#include <optional>

namespace Orvinder {

std::string FolderOf(const std::string& DestFile) {
    const std::string Folder = PathString(FileSystemPath(DestFile).parent_path());
    return Folder.empty() ? "." : Folder;
}

TRecordTypeFiles PlanRecordTypeFiles(const std::string& DestFile, const std::string& Name,
                                     TFileSystem& Files) {
    // The name comes from the source file and could point anywhere. It is judged
    // as the file system will see it, after any change of code page.
    const std::optional<std::string> FileName = FileNameText(Name);
    if (!FileName || !IsPlainFileName(*FileName)) {
        return {Name, TRecordFilesOutcome::InvalidName, ""};
    }
    std::string BaseName =
        PathString(FileSystemPath(FolderOf(DestFile)) / FileSystemPath(*FileName));
    const bool DataFileExists = Files.Exists(BaseName + std::string(DataFileExtensions[1]));
    return {Name, DataFileExists ? TRecordFilesOutcome::AlreadyExist : TRecordFilesOutcome::Create,
            std::move(BaseName)};
}

} // namespace Orvinder
