// Which record types get data files, and where.
#include "RecordTypeFiles.h"

#include "paths/PathRules.h"

#include <filesystem>

namespace Orvinder {

std::string FolderOf(const std::string& DestFile) {
    const std::string Folder = std::filesystem::path(DestFile).parent_path().string();
    return Folder.empty() ? "." : Folder;
}

TRecordTypeFiles PlanRecordTypeFiles(const std::string& DestFile, const std::string& Name,
                                     TFileSystem& Files) {
    // The name comes from the source file and could point anywhere.
    if (!IsPlainFileName(Name)) {
        return {Name, TRecordFilesOutcome::InvalidName, ""};
    }
    std::string BaseName = (std::filesystem::path(FolderOf(DestFile)) / Name).string();
    const bool DataFileExists = Files.Exists(BaseName + ".dat");
    return {Name, DataFileExists ? TRecordFilesOutcome::AlreadyExist : TRecordFilesOutcome::Create,
            std::move(BaseName)};
}

} // namespace Orvinder
