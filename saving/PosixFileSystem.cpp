// The file operations of a save on POSIX systems.
#include "PosixFileSystem.h"

#include "TemporaryName.h"
#include "definitions/GedErrors.h"
#include "platform/Platform.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvinder {
namespace {

constexpr int CreationBits = 0666; // less the creation mask, as other programs create files

// As many links in a row as the system itself follows before it gives up.
constexpr int LinkHops = 40;

[[noreturn]] void Fail(const std::string& Action, const std::string& Path) {
    throw TInputOutputError::FromErrno(Action, Path, errno);
}

class TPosixOutputFile final : public TOutputFile {
public:
    TPosixOutputFile(std::string FileName, int Descriptor)
        : FileName(std::move(FileName)), Descriptor(Descriptor) {}

    ~TPosixOutputFile() override {
        if (Descriptor >= 0) {
            ::close(Descriptor);
        }
    }

    TPosixOutputFile(const TPosixOutputFile&) = delete;
    TPosixOutputFile& operator=(const TPosixOutputFile&) = delete;

    const std::string& Name() const override { return FileName; }

    void Write(std::string_view Bytes) override {
        while (!Bytes.empty()) {
            const ssize_t Written = ::write(Descriptor, Bytes.data(), Bytes.size());
            if (Written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                Fail("Write", FileName);
            }
            Bytes.remove_prefix(static_cast<std::size_t>(Written));
        }
    }

    void SetPermissions(unsigned Bits) override {
        if (::fchmod(Descriptor, static_cast<mode_t>(Bits)) != 0) {
            Fail("Set permissions of", FileName);
        }
    }

    void Flush() override {
        if (::fsync(Descriptor) != 0) {
            Fail("Flush", FileName);
        }
    }

    void Close() override {
        const int Closing = Descriptor;
        Descriptor = -1;
        // The descriptor is gone after close() whatever it returns, so it is never
        // closed twice.
        if (::close(Closing) != 0) {
            Fail("Close", FileName);
        }
    }

private:
    std::string FileName;
    int Descriptor;
};

// A definition file's lock: flock() on a descriptor of the file, which the system
// lets go when the descriptor is closed, also by a process that is killed.
class TPosixFileLock final : public TFileLock {
public:
    explicit TPosixFileLock(int Descriptor) : Descriptor(Descriptor) {}
    ~TPosixFileLock() override {
        if (Descriptor >= 0) {
            ::close(Descriptor);
        }
    }
    TPosixFileLock(const TPosixFileLock&) = delete;
    TPosixFileLock& operator=(const TPosixFileLock&) = delete;

private:
    int Descriptor;
};

std::string LinkText(const std::string& Link) {
    std::string Text(256, '\0');
    for (;;) {
        const ssize_t Length = ::readlink(Link.c_str(), Text.data(), Text.size());
        if (Length < 0) {
            Fail("Examine", Link);
        }
        if (static_cast<std::size_t>(Length) < Text.size()) {
            Text.resize(static_cast<std::size_t>(Length));
            return Text;
        }
        Text.resize(Text.size() * 2);
    }
}

} // namespace

bool ForbidsWriting(unsigned Bits) {
    return (Bits & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

TPosixFileSystem::TPosixFileSystem() : Random(std::random_device{}()) {}

bool TPosixFileSystem::Exists(const std::string& Path) {
    struct stat Status {};
    if (::lstat(Path.c_str(), &Status) == 0) {
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    Fail("Examine", Path);
}

std::string TPosixFileSystem::ResolveLinks(const std::string& Path) {
    std::string Name = Path;
    for (int Hop = 0; Hop <= LinkHops; ++Hop) {
        struct stat Status {};
        if (::lstat(Name.c_str(), &Status) != 0) {
            if (errno == ENOENT) {
                return Name;
            }
            Fail("Examine", Name);
        }
        if (!S_ISLNK(Status.st_mode)) {
            return Name;
        }
        const std::filesystem::path Target = FileSystemPath(LinkText(Name));
        Name =
            PathString(Target.is_absolute() ? Target : FileSystemPath(Name).parent_path() / Target);
    }
    throw TInputOutputError::FromErrno("Examine", Path, ELOOP);
}

// Why the lock is taken on the file itself, and taken again when the name has moved
// on: a save replaces the definition file by renaming a new file over it, so that
// while one save holds the lock, the name comes to name another file than the one
// locked. A save that waited for the lock meanwhile holds, once it has it, the lock
// of a file that is no longer the definition file; it sees that the name now names
// another file, lets go and locks that one, which the save before it finished
// writing before it let go. The lock held is then always that of the file the name
// has, read for the check only once it is held, so that two saves never both find
// the file as they read it and then rename over it one after the other. A file
// that is not there has no lock to take: a save that writes it anew has asked.
std::unique_ptr<TFileLock> TPosixFileSystem::Lock(const std::string& Path) {
    for (;;) {
        const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (Descriptor < 0) {
            if (errno == ENOENT) {
                return std::make_unique<TPosixFileLock>(-1);
            }
            Fail("Lock", Path);
        }
        auto Held = std::make_unique<TPosixFileLock>(Descriptor);
        while (::flock(Descriptor, LOCK_EX) != 0) {
            // A file system that keeps no locks (some network and FUSE mounts) must
            // not make every save fail: the save goes on as it would without a lock.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) {
                return Held;
            }
            if (errno != EINTR) {
                Fail("Lock", Path);
            }
        }
        struct stat Locked {};
        struct stat Named {};
        if (::fstat(Descriptor, &Locked) != 0) {
            Fail("Lock", Path);
        }
        if (::stat(Path.c_str(), &Named) == 0) {
            if (Named.st_dev == Locked.st_dev && Named.st_ino == Locked.st_ino) {
                return Held;
            }
        } else if (errno != ENOENT) {
            Fail("Lock", Path);
        }
    }
}

std::optional<unsigned> TPosixFileSystem::Permissions(const std::string& Path) {
    struct stat Status {};
    if (::stat(Path.c_str(), &Status) == 0) {
        return static_cast<unsigned>(Status.st_mode & 07777);
    }
    if (errno == ENOENT) {
        return std::nullopt;
    }
    Fail("Examine", Path);
}

std::string TPosixFileSystem::ReadAll(const std::string& Path) {
    const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Descriptor < 0) {
        Fail("Open", Path);
    }
    std::string Content;
    char Buffer[65536];
    for (;;) {
        const ssize_t Read = ::read(Descriptor, Buffer, sizeof Buffer);
        if (Read == 0) {
            break;
        }
        if (Read < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int Reason = errno;
            ::close(Descriptor);
            throw TInputOutputError::FromErrno("Read", Path, Reason);
        }
        Content.append(Buffer, static_cast<std::size_t>(Read));
    }
    ::close(Descriptor);
    return Content;
}

std::unique_ptr<TOutputFile> TPosixFileSystem::Create(const std::string& Path, TCreation Creation) {
    const int How = Creation == TCreation::NewOnly ? O_EXCL : O_TRUNC;
    const int Descriptor = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | How, CreationBits);
    if (Descriptor < 0) {
        Fail("Create", Path);
    }
    return std::make_unique<TPosixOutputFile>(Path, Descriptor);
}

std::unique_ptr<TOutputFile> TPosixFileSystem::CreateTemporary(const std::string& Prefix) {
    for (int Attempt = 1;; ++Attempt) {
        const std::string Name = RandomTemporaryName(Prefix, Random);
        const int Descriptor =
            ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, CreationBits);
        if (Descriptor >= 0) {
            return std::make_unique<TPosixOutputFile>(Name, Descriptor);
        }
        if (errno != EEXIST || Attempt == TemporaryNameAttempts) {
            Fail("Create", Name);
        }
    }
}

std::string TPosixFileSystem::LinkTemporary(const std::string& Existing,
                                            const std::string& Prefix) {
    for (int Attempt = 1;; ++Attempt) {
        const std::string Name = RandomTemporaryName(Prefix, Random);
        if (::link(Existing.c_str(), Name.c_str()) == 0) {
            return Name;
        }
        if (errno != EEXIST || Attempt == TemporaryNameAttempts) {
            Fail("Link", Existing + " as " + Name);
        }
    }
}

void TPosixFileSystem::Rename(const std::string& From, const std::string& To) {
    if (::rename(From.c_str(), To.c_str()) != 0) {
        Fail("Rename", From + " to " + To);
    }
    // When both names are links to one file, rename() succeeds and does nothing;
    // the old name must still go, as after any other rename.
    struct stat Left {};
    struct stat Right {};
    if (From != To && ::lstat(From.c_str(), &Left) == 0 && ::lstat(To.c_str(), &Right) == 0 &&
        Left.st_dev == Right.st_dev && Left.st_ino == Right.st_ino && Left.st_nlink > 1) {
        Remove(From);
    }
}

void TPosixFileSystem::Remove(const std::string& Path) {
    if (::unlink(Path.c_str()) != 0) {
        Fail("Delete", Path);
    }
}

void TPosixFileSystem::FlushFolder(const std::string& Folder) {
    const int Descriptor = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Descriptor < 0) {
        Fail("Open", Folder);
    }
    // Some file systems keep no folder contents of their own to flush and refuse;
    // there is nothing more to do on those.
    if (::fsync(Descriptor) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int Reason = errno;
        ::close(Descriptor);
        throw TInputOutputError::FromErrno("Flush", Folder, Reason);
    }
    ::close(Descriptor);
}

void TPosixFileSystem::CreateFolder(const std::string& Folder) {
    struct stat Status {};
    if (::stat(Folder.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode)) {
        return;
    }
    const std::string Parent = PathString(FileSystemPath(Folder).parent_path());
    if (!Parent.empty() && Parent != Folder) {
        CreateFolder(Parent);
    }
    // Made meanwhile by another program is as good as made here.
    if (::mkdir(Folder.c_str(), 0777) != 0 &&
        !(errno == EEXIST && ::stat(Folder.c_str(), &Status) == 0 && S_ISDIR(Status.st_mode))) {
        Fail("Create", Folder);
    }
}

std::vector<std::string> TPosixFileSystem::ListFolder(const std::string& Folder) {
    DIR* Listing = ::opendir(Folder.c_str());
    if (Listing == nullptr) {
        if (errno == ENOENT) {
            return {};
        }
        Fail("Open", Folder);
    }
    std::vector<std::string> Names;
    for (;;) {
        errno = 0;
        const dirent* Entry = ::readdir(Listing);
        if (Entry == nullptr) {
            break;
        }
        const std::string_view Name = Entry->d_name;
        if (Name != "." && Name != "..") {
            Names.emplace_back(Name);
        }
    }
    const int Reason = errno;
    ::closedir(Listing);
    if (Reason != 0) {
        throw TInputOutputError::FromErrno("Read", Folder, Reason);
    }
    return Names;
}

} // namespace Orvinder
