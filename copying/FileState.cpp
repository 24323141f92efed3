// Hashing a file's content, and telling whether two paths name one file.
#include "FileState.h"

#include "definitions/GedErrors.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace Orvinder {
namespace {

constexpr std::size_t BlockSize = 1 << 16;

// FNV-1a, 64 bits: a few lines, the same on every platform and compiler, and good
// enough at telling accidental changes apart.
class TContentHash {
public:
    void Add(std::string_view Bytes) {
        for (const char Byte : Bytes) {
            Value = (Value ^ static_cast<unsigned char>(Byte)) * Prime;
        }
        Size += Bytes.size();
    }
    std::uint64_t Value = 14695981039346656037ULL;
    std::uint64_t Size = 0;

private:
    static constexpr std::uint64_t Prime = 1099511628211ULL;
};

std::filesystem::path Cleaned(const std::string& Path) {
    namespace fs = std::filesystem;
    std::error_code Error;
    fs::path Clean = fs::weakly_canonical(FileSystemPath(Path), Error);
    if (!Error) {
        return Clean;
    }
    Clean = fs::absolute(FileSystemPath(Path), Error);
    return (Error ? FileSystemPath(Path) : Clean).lexically_normal();
}

} // namespace

TFileState TFileState::OfContent(std::string_view Bytes) {
    TContentHash Hash;
    Hash.Add(Bytes);
    return {Hash.Size, Hash.Value};
}

TFileState TFileState::Read(const std::string& Path) {
    std::FILE* File = OpenForReading(Path);
    if (File == nullptr) {
        throw TInputOutputError::FromErrno("Cannot open", Path, errno);
    }
    TContentHash Hash;
    std::vector<char> Buffer(BlockSize);
    for (;;) {
        const std::size_t Read = std::fread(Buffer.data(), 1, Buffer.size(), File);
        Hash.Add(std::string_view(Buffer.data(), Read));
        if (Read < Buffer.size()) {
            break;
        }
    }
    const int Reason = errno;
    const bool Failed = std::ferror(File) != 0;
    std::fclose(File);
    if (Failed) {
        throw TInputOutputError::FromErrno("Cannot read", Path, Reason);
    }
    return {Hash.Size, Hash.Value};
}

bool SameFile(const std::string& Left, const std::string& Right) {
    if (Left.empty() || Right.empty()) {
        return false;
    }
    if (const std::optional<bool> OneFile = HaveOneIdentity(Left, Right)) {
        return *OneFile;
    }
    return Cleaned(Left) == Cleaned(Right);
}

} // namespace Orvinder
