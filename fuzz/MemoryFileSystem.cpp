// Files in memory for the save under the fuzzer.
#include "MemoryFileSystem.h"

#include "definitions/GedErrors.h"

#include <cerrno>
#include <stdexcept>
#include <set>

namespace Orvinder::Fuzzing {
namespace {

class TMemoryOutputFile final : public TOutputFile {
public:
    TMemoryOutputFile(const TMemoryFileSystem& Owner, std::string FileName,
                      std::shared_ptr<TMemoryFileSystem::TFile> File)
        : Owner(Owner), FileName(std::move(FileName)), File(std::move(File)) {}

    const std::string& Name() const override { return FileName; }

    void Write(std::string_view Bytes) override {
        TMemoryFileSystem::TFile& Open = OpenFile("Write");
        Owner.Reserve(FileName, Bytes.size());
        Open.Bytes.append(Bytes);
    }

    void SetPermissions(unsigned Bits) override { OpenFile("Set permissions of").Bits = Bits; }

    // Bytes are already in the shared contents, so this only checks that the file is still open.
    void Flush() override { OpenFile("Flush"); }

    void Close() override {
        OpenFile("Close");
        // Gives up this object's share only; the names keep the contents. A null File marks the
        // file as closed, so a second Close throws too.
        File.reset();
    }

private:
    TMemoryFileSystem::TFile& OpenFile(const char* Action) {
        if (!File) {
            throw TInputOutputError::FromErrno(Action, FileName, EBADF);
        }
        return *File;
    }

    const TMemoryFileSystem& Owner;
    std::string FileName;
    std::shared_ptr<TMemoryFileSystem::TFile> File;
};

class TMemoryLock final : public TFileLock {
public:
    TMemoryLock(std::set<std::string>& Locked, std::string Path)
        : Locked(Locked), Path(std::move(Path)) {}
    ~TMemoryLock() override { Locked.erase(Path); }
    TMemoryLock(const TMemoryLock&) = delete;
    TMemoryLock& operator=(const TMemoryLock&) = delete;

private:
    std::set<std::string>& Locked;
    std::string Path;
};

// As many links in a row as the system follows before it gives up.
constexpr int LinkHops = 40;

} // namespace

void TMemoryFileSystem::Put(const std::string& Path, std::string Bytes, unsigned Bits) {
    Links.erase(Path);
    Files[Path] = std::make_shared<TFile>(TFile{std::move(Bytes), Bits});
}

void TMemoryFileSystem::PutLink(const std::string& Path, const std::string& Target) {
    Files.erase(Path);
    Links[Path] = Target;
}

const std::string* TMemoryFileSystem::Content(const std::string& Path) const {
    const auto Found = Files.find(Path);
    return Found == Files.end() ? nullptr : &Found->second->Bytes;
}

std::vector<std::string> TMemoryFileSystem::Names() const {
    std::vector<std::string> Result;
    for (const auto& [Name, File] : Files) {
        Result.push_back(Name);
    }
    for (const auto& [Name, Target] : Links) {
        Result.push_back(Name);
    }
    return Result;
}

std::size_t TMemoryFileSystem::UsedBytes() const {
    std::set<const TFile*> Counted;
    std::size_t Used = 0;
    for (const auto& [Name, File] : Files) {
        if (Counted.insert(File.get()).second) {
            Used += File->Bytes.size();
        }
    }
    return Used;
}

void TMemoryFileSystem::Reserve(const std::string& Path, std::size_t Size) const {
    if (ByteLimit && UsedBytes() + Size > *ByteLimit) {
        throw TInputOutputError::FromErrno("Write", Path, ENOSPC);
    }
}

std::shared_ptr<TMemoryFileSystem::TFile> TMemoryFileSystem::Find(const std::string& Path,
                                                                  const char* Action) {
    const auto Found = Files.find(ResolveLinks(Path));
    if (Found == Files.end()) {
        throw TInputOutputError::FromErrno(Action, Path, ENOENT);
    }
    return Found->second;
}

std::string TMemoryFileSystem::FreeTemporaryName(const std::string& Prefix) {
    // Six characters, as the real file system names temporary files.
    for (;;) {
        std::string Number = std::to_string(TemporaryNumber++ % 1000000);
        const std::string Name = Prefix + std::string(6 - Number.size(), '0') + Number;
        if (!Taken(Name)) {
            return Name;
        }
    }
}

bool TMemoryFileSystem::Exists(const std::string& Path) {
    return Taken(Path);
}

std::string TMemoryFileSystem::ResolveLinks(const std::string& Path) {
    std::string Name = Path;
    for (int Hop = 0; Hop <= LinkHops; ++Hop) {
        const auto Link = Links.find(Name);
        if (Link == Links.end()) {
            return Name;
        }
        Name = Link->second;
    }
    throw TInputOutputError::FromErrno("Examine", Path, ELOOP);
}

std::unique_ptr<TFileLock> TMemoryFileSystem::Lock(const std::string& Path) {
    if (!Locked.insert(Path).second) {
        throw std::logic_error("a lock taken twice: " + Path);
    }
    return std::make_unique<TMemoryLock>(Locked, Path);
}

std::optional<unsigned> TMemoryFileSystem::Permissions(const std::string& Path) {
    const auto Found = Files.find(ResolveLinks(Path));
    if (Found == Files.end()) {
        return std::nullopt;
    }
    return Found->second->Bits;
}

std::string TMemoryFileSystem::ReadAll(const std::string& Path) {
    return Find(Path, "Open")->Bytes;
}

std::unique_ptr<TOutputFile> TMemoryFileSystem::Create(const std::string& Path,
                                                       TCreation Creation) {
    if (Creation == TCreation::NewOnly && Taken(Path)) {
        throw TInputOutputError::FromErrno("Create", Path, EEXIST);
    }
    auto& File = Files[ResolveLinks(Path)];
    if (File) {
        // Emptied in place: every other name of the file sees it emptied too.
        File->Bytes.clear();
    } else {
        File = std::make_shared<TFile>();
    }
    return std::make_unique<TMemoryOutputFile>(*this, Path, File);
}

std::unique_ptr<TOutputFile> TMemoryFileSystem::CreateTemporary(const std::string& Prefix) {
    const std::string Name = FreeTemporaryName(Prefix);
    auto File = std::make_shared<TFile>();
    Files[Name] = File;
    return std::make_unique<TMemoryOutputFile>(*this, Name, std::move(File));
}

// A hard link names what Existing names itself: a symbolic link is not followed.
std::string TMemoryFileSystem::LinkTemporary(const std::string& Existing,
                                             const std::string& Prefix) {
    if (!Taken(Existing)) {
        throw TInputOutputError::FromErrno("Link", Existing, ENOENT);
    }
    const std::string Name = FreeTemporaryName(Prefix);
    if (Links.count(Existing) != 0) {
        Links[Name] = Links[Existing];
    } else {
        Files[Name] = Files[Existing];
    }
    return Name;
}

// Moves the name From itself, whether it names a file or a link, over whatever To
// named.
void TMemoryFileSystem::Rename(const std::string& From, const std::string& To) {
    if (!Taken(From)) {
        throw TInputOutputError::FromErrno("Rename", From, ENOENT);
    }
    if (From == To) {
        return;
    }
    const auto File = Files.find(From);
    const auto Link = Links.find(From);
    std::shared_ptr<TFile> Moved = File != Files.end() ? File->second : nullptr;
    const std::string Target = Link != Links.end() ? Link->second : "";
    Files.erase(From);
    Links.erase(From);
    Files.erase(To);
    Links.erase(To);
    if (Moved) {
        Files[To] = std::move(Moved);
    } else {
        Links[To] = Target;
    }
}

void TMemoryFileSystem::Remove(const std::string& Path) {
    if (!Taken(Path)) {
        throw TInputOutputError::FromErrno("Delete", Path, ENOENT);
    }
    Files.erase(Path);
    Links.erase(Path);
}

void TMemoryFileSystem::FlushFolder(const std::string&) {}

void TMemoryFileSystem::CreateFolder(const std::string&) {}

std::vector<std::string> TMemoryFileSystem::ListFolder(const std::string& Folder) {
    std::vector<std::string> Result;
    const std::string Prefix = Folder + '/';
    for (auto Name = Files.lower_bound(Prefix); Name != Files.end() && Name->first.starts_with(Prefix);
         ++Name) {
        const std::string Rest = Name->first.substr(Prefix.size());
        if (Rest.find('/') == std::string::npos) {
            Result.push_back(Rest);
        }
    }
    return Result;
}

} // namespace Orvinder::Fuzzing
