// TPosixFileSystem: the file operations of a save through POSIX calls.
#pragma once

#include "FileSystem.h"

#include <random>

namespace Orvinder {

// The real files, through POSIX calls. Every failure is a TInputOutputError that
// names the file and gives the system's reason. It keeps nothing between calls but
// the random sequence that temporary names are drawn from. The lock of a definition
// file is flock() on the file itself, which any other Orvinder process waits for.
class TPosixFileSystem final : public TFileSystem {
public:
    TPosixFileSystem();

    bool Exists(const std::string& Path) override;
    std::string ResolveLinks(const std::string& Path) override;
    std::unique_ptr<TFileLock> Lock(const std::string& Path) override;
    std::optional<unsigned> Permissions(const std::string& Path) override;
    std::string ReadAll(const std::string& Path) override;
    std::unique_ptr<TOutputFile> Create(const std::string& Path, TCreation Creation) override;
    std::unique_ptr<TOutputFile> CreateTemporary(const std::string& Prefix) override;
    std::string LinkTemporary(const std::string& Existing, const std::string& Prefix) override;
    void Rename(const std::string& From, const std::string& To) override;
    void Remove(const std::string& Path) override;
    void FlushFolder(const std::string& Folder) override;
    void CreateFolder(const std::string& Folder) override;
    std::vector<std::string> ListFolder(const std::string& Folder) override;

private:
    std::minstd_rand Random;
};

} // namespace Orvinder
