// TWindowsFileSystem: the file operations of a save through the Windows API.
#pragma once

#include "FileSystem.h"

#include <random>

namespace Orvinder {

// The real files, through Windows calls with UTF-16 paths (the program's paths
// are UTF-8). Every failure is a TInputOutputError with the system's own message.
// Where Windows differs from POSIX:
// - Permissions are the attributes read-only, hidden, system and not indexed; a
//   file given them keeps them, and gets the archive attribute as every changed
//   file does.
// - LinkTemporary refuses a file that another program holds open without
//   FILE_SHARE_DELETE: a second name of it could be neither moved nor removed
//   until that program lets go, so the save copies the file instead.
// - Rename never replaces a read-only file (Windows refuses to), whatever the
//   file system and the user; it tries again for half a second while another
//   program (a virus scanner, an indexer) holds the file it would replace.
// - Remove removes a read-only name too, as unlink does on POSIX, and leaves the
//   attribute on any other name of the file.
// - FlushFolder flushes where the file system lets a folder be flushed; renames
//   are written through to the disk (MOVEFILE_WRITE_THROUGH) in any case.
// - The lock of a definition file is a hidden lock file beside it ("control.ged.lock"),
//   open without sharing while it is held and deleted when it is let go.
// - ResolveLinks follows symbolic links to files; other reparse points (junctions,
//   cloud placeholders) are taken for the files they stand for.
class TWindowsFileSystem final : public TFileSystem {
public:
    TWindowsFileSystem();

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
