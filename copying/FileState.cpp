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

// FNV-1a, 64 bits, in four lanes that take turns over words of eight bytes (taken
// little-endian, whatever the machine), folded into one at the end together with
// the bytes left over: a few lines, the same on every platform and compiler, and
// fast enough that hashing a file of many megabytes costs less than reading it
// (the lanes' multiplications do not wait for each other). A change within one
// word of eight bytes always changes the hash: each step is a one-to-one function
// of the word and of the lane, and so is the folding of each lane.
class TContentHash {
public:
    void Add(std::string_view Bytes) {
        Size += Bytes.size();
        std::size_t Next = 0;
        while (PendingCount > 0 && PendingCount < sizeof Pending && Next < Bytes.size()) {
            Pending[PendingCount++] = Bytes[Next++];
        }
        if (PendingCount == sizeof Pending) {
            AddRound(Pending);
            PendingCount = 0;
        }
        for (; Next + sizeof Pending <= Bytes.size(); Next += sizeof Pending) {
            AddRound(Bytes.data() + Next);
        }
        while (Next < Bytes.size()) {
            Pending[PendingCount++] = Bytes[Next++];
        }
    }

    std::uint64_t Value() const {
        std::uint64_t Result = Basis;
        for (const std::uint64_t Lane : Lanes) {
            Result = (Result ^ Lane) * Prime;
        }
        for (std::size_t Index = 0; Index < PendingCount; ++Index) {
            Result = (Result ^ static_cast<unsigned char>(Pending[Index])) * Prime;
        }
        return Result;
    }

    std::uint64_t Size = 0;

private:
    static constexpr std::size_t LaneCount = 4;
    static constexpr std::size_t WordSize = 8;

    static std::uint64_t Word(const char* Bytes) {
        std::uint64_t Word = 0;
        for (std::size_t Index = 0; Index < WordSize; ++Index) {
            Word |= std::uint64_t(static_cast<unsigned char>(Bytes[Index])) << (8 * Index);
        }
        return Word;
    }

    void AddRound(const char* Bytes) {
        for (std::size_t Lane = 0; Lane < LaneCount; ++Lane) {
            Lanes[Lane] = (Lanes[Lane] ^ Word(Bytes + Lane * WordSize)) * Prime;
        }
    }

    static constexpr std::uint64_t Prime = 1099511628211ULL;
    static constexpr std::uint64_t Basis = 14695981039346656037ULL;
    std::uint64_t Lanes[LaneCount] = {Basis, Basis ^ 1, Basis ^ 2, Basis ^ 3};
    char Pending[LaneCount * WordSize] = {};
    std::size_t PendingCount = 0;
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
    return {Hash.Size, Hash.Value()};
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
    return {Hash.Size, Hash.Value()};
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
