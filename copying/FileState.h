// TFileState: a file's content as last read or written; SameFile: two names of one file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvinder {

// A file's content as Orvinder last read or wrote it, kept as whether the file
// existed, its size and a 64-bit hash of its bytes. Two states are equal
// when the contents are, whatever the file's times, permissions or identity: a
// file that was only touched, or written again with the same bytes, is unchanged,
// while a change that kept both the size and the modification time is found. (Two
// different contents of one size share a hash about once in 2^64 changes: enough
// for changes made by accident, which is all that this is meant to catch.) It does
// not keep the bytes and reads no file.
class TFileState {
public:
    // No file.
    TFileState() = default;
    // The state of a file that holds these bytes.
    static TFileState OfContent(std::string_view Bytes);

    bool Exists() const { return Present; }
    bool operator==(const TFileState&) const = default;

private:
    TFileState(std::uint64_t Size, std::uint64_t Hash) : Present(true), Size(Size), Hash(Hash) {}

    bool Present = false;
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0;
};

// Whether Left and Right name one file: the same device and file number, so that
// a symbolic link, a hard link, "..", a bind mount or another spelling of a name on
// a file system that ignores case is seen through. Where the files cannot be
// examined (they do not exist, or a folder cannot be searched), whether the
// absolute paths are equal once cleaned of ".", ".." and the symbolic links that
// can be followed. An empty path names no file.
bool SameFile(const std::string& Left, const std::string& Right);

} // namespace Orvinder
