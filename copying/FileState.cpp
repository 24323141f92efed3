// Hashing a file's content, and telling whether two paths name one file.
#include "FileState.h"

#include "platform/Platform.h"

#include <optional>

namespace Orvinder {
namespace {

// FNV-1a, 64 bits, in four lanes that take turns over words of eight bytes (taken
// little-endian, whatever the machine), folded into one at the end together with
// the bytes left over: a few lines, the same on every platform and compiler, and
// fast enough that hashing a file of many megabytes costs less than reading it
// (the lanes' multiplications do not wait for each other). A change within one
// word of eight bytes always changes the hash: each step is a one-to-one function
// of the word and of the lane, and so is the folding of each lane.
constexpr std::uint64_t Prime = 1099511628211ULL;
constexpr std::uint64_t Basis = 14695981039346656037ULL;

std::uint64_t ContentHash(std::string_view Bytes) {
    constexpr std::size_t WordSize = 8;
    constexpr std::size_t LaneCount = 4;
    const auto Word = [&](std::size_t At) {
        std::uint64_t Value = 0;
        for (std::size_t Index = 0; Index < WordSize; ++Index) {
            Value |= std::uint64_t(static_cast<unsigned char>(Bytes[At + Index])) << (8 * Index);
        }
        return Value;
    };
    std::uint64_t Lanes[LaneCount] = {Basis, Basis ^ 1, Basis ^ 2, Basis ^ 3};
    std::size_t Next = 0;
    for (; Next + LaneCount * WordSize <= Bytes.size(); Next += LaneCount * WordSize) {
        for (std::size_t Lane = 0; Lane < LaneCount; ++Lane) {
            Lanes[Lane] = (Lanes[Lane] ^ Word(Next + Lane * WordSize)) * Prime;
        }
    }
    std::uint64_t Hash = Basis;
    for (const std::uint64_t Lane : Lanes) {
        Hash = (Hash ^ Lane) * Prime;
    }
    for (; Next < Bytes.size(); ++Next) {
        Hash = (Hash ^ static_cast<unsigned char>(Bytes[Next])) * Prime;
    }
    return Hash;
}

} // namespace

TFileState TFileState::OfContent(std::string_view Bytes) {
    return {Bytes.size(), ContentHash(Bytes)};
}

bool SameFile(const std::string& Left, const std::string& Right) {
    if (Left.empty() || Right.empty()) {
        return false;
    }
    if (const std::optional<bool> OneFile = HaveOneIdentity(Left, Right)) {
        return *OneFile;
    }
    return ResolvedPath(Left) == ResolvedPath(Right);
}

} // namespace Orvinder
