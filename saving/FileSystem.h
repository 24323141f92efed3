// TFileSystem: the file operations a save needs, so that tests can watch and fail them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvinder {

// A file opened for writing. Every failure throws TInputOutputError naming the
// file. Destroying a file that was not closed closes it and ignores any error, so
// that a failed save can drop it on its way out.
class TOutputFile {
public:
    virtual ~TOutputFile() = default;

    virtual const std::string& Name() const = 0;
    // Writes all of Bytes.
    virtual void Write(std::string_view Bytes) = 0;
    // Gives the file exactly these permission bits, whatever the creation mask
    // (on Windows the attributes that Permissions reports).
    virtual void SetPermissions(unsigned Bits) = 0;
    // Puts the content written so far on the disk.
    virtual void Flush() = 0;
    virtual void Close() = 0;
};

// A lock on a definition file, held until it is destroyed. Only Orvinder takes
// it: it keeps no other program from reading or writing the file.
class TFileLock {
public:
    virtual ~TFileLock() = default;
};

enum class TCreation {
    ReplaceExisting, // a file of that name is emptied and reused
    NewOnly,         // fails when anything of that name exists
};

// The file operations of a save, so that tests can watch them and make any one
// fail. It knows nothing of definition files or back-ups: it does what it is asked
// and throws TInputOutputError, with the file name and the system's reason, when
// that fails.
class TFileSystem {
public:
    virtual ~TFileSystem() = default;

    // Whether anything, a dangling symbolic link included, has that name.
    virtual bool Exists(const std::string& Path) = 0;
    // The name of the file that Path names once every symbolic link on the way is
    // followed (a relative link from the link's own folder); Path itself when it is
    // no link, and the name a dangling link points to when there is no file there.
    virtual std::string ResolveLinks(const std::string& Path) = 0;
    // Waits until no other Orvinder process holds the lock of the definition file
    // Path (a file that is no link), and takes it; released when the lock returned is
    // destroyed, and by the system when the process ends in any way. A save holds it
    // from its look at the file to the rename that replaces it.
    virtual std::unique_ptr<TFileLock> Lock(const std::string& Path) = 0;
    // The permission bits of the file, or nothing when there is no such file. On
    // Windows, which has no such bits, the attributes that a file replacing it
    // takes over: read-only, hidden, system and not indexed.
    virtual std::optional<unsigned> Permissions(const std::string& Path) = 0;
    virtual std::string ReadAll(const std::string& Path) = 0;
    // New files get the system's usual permission bits.
    virtual std::unique_ptr<TOutputFile> Create(const std::string& Path, TCreation Creation) = 0;
    // A new file named Prefix followed by six letters or digits that no file had.
    virtual std::unique_ptr<TOutputFile> CreateTemporary(const std::string& Prefix) = 0;
    // A new hard link to Existing, named as CreateTemporary names files; its name.
    virtual std::string LinkTemporary(const std::string& Existing, const std::string& Prefix) = 0;
    // Renames in one step; a file named To is replaced. Afterwards From is gone,
    // also when both names were links to one file.
    virtual void Rename(const std::string& From, const std::string& To) = 0;
    virtual void Remove(const std::string& Path) = 0;
    // Puts the folder's list of names on the disk, so that renames and new files
    // survive a power loss.
    virtual void FlushFolder(const std::string& Folder) = 0;
    // Makes the folder, and each folder above it that is missing; nothing when it
    // is there already.
    virtual void CreateFolder(const std::string& Folder) = 0;
    // The names in the folder (files and folders, without "." and ".."), in no set
    // order; none when there is no such folder.
    virtual std::vector<std::string> ListFolder(const std::string& Folder) = 0;
};

// Whether the bits that Permissions reports forbid writing the file: on POSIX
// systems none of the three write bits is set, whoever runs the program; on
// Windows the read-only attribute is.
bool ForbidsWriting(unsigned Bits);

} // namespace Orvinder
