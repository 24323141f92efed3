// TMemoryFileSystem: the file operations of a save, on files held in memory.
#pragma once

#include "saving/FileSystem.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Orvinder::Fuzzing {

// Files as names over shared contents, so that a hard link is a second name for
// the same bytes, as on a disk, and symbolic links as names that hold another name.
// Folders are not modelled: any name can be created, creating or flushing a folder
// does nothing, and a folder lists the names that begin with it and a "/". A
// missing file, a name taken where a new one is required, writing to a closed
// file, writing past the room set aside (a full disk) or a loop of links throws
// TInputOutputError as the real file system would; nothing is ever made to fail
// otherwise. Locks are held by this process alone, so a second lock of a locked
// file is a fault of the caller (std::logic_error).
class TMemoryFileSystem final : public TFileSystem {
public:
    // Puts a file of that name with these bytes in place, replacing any other.
    void Put(const std::string& Path, std::string Bytes, unsigned Bits = 0644);
    // Makes Path a symbolic link to Target (a full name), replacing any other.
    void PutLink(const std::string& Path, const std::string& Target);
    // The bytes of the file of that name, or null when there is none (also when the
    // name is a symbolic link).
    const std::string* Content(const std::string& Path) const;
    bool IsLink(const std::string& Path) const { return Links.count(Path) != 0; }
    // Whether some lock is held.
    bool AnyLocked() const { return !Locked.empty(); }
    // Every name, of files and of links.
    std::vector<std::string> Names() const;
    // The bytes of every file, those of a file with two names once.
    std::size_t UsedBytes() const;
    // Writes that would take UsedBytes above Limit fail as on a full disk; none
    // do without a limit.
    void LimitBytes(std::optional<std::size_t> Limit) { ByteLimit = Limit; }
    // Throws as a full disk would when Size more bytes do not fit.
    void Reserve(const std::string& Path, std::size_t Size) const;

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

    struct TFile {
        std::string Bytes;
        unsigned Bits = 0644;
    };

private:
    // The file that Path names, its links followed.
    std::shared_ptr<TFile> Find(const std::string& Path, const char* Action);
    std::string FreeTemporaryName(const std::string& Prefix);
    bool Taken(const std::string& Name) const { return Files.count(Name) + Links.count(Name) != 0; }

    std::map<std::string, std::shared_ptr<TFile>> Files;
    std::map<std::string, std::string> Links;
    std::set<std::string> Locked;
    unsigned TemporaryNumber = 0;
    std::optional<std::size_t> ByteLimit;
};

} // namespace Orvinder::Fuzzing
