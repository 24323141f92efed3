// Replaces the global operator new and delete with ones that count bytes and blocks.
#include "CountingAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace Orvinder::Testing {
namespace {

TAllocationCounts Counts;

// The size is kept in front of each block, which stays aligned as new requires.
constexpr std::size_t Header = alignof(std::max_align_t);

} // namespace

TAllocationCounts AllocationCounts() {
    return Counts;
}

void ResetAllocationPeak() {
    Counts.Peak = Counts.InUse;
}

} // namespace Orvinder::Testing

void* operator new(std::size_t Size) {
    using Orvinder::Testing::Counts;
    auto* Block = static_cast<unsigned char*>(std::malloc(Size + Orvinder::Testing::Header));
    if (Block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(Block) = Size;
    Counts.InUse += Size;
    Counts.Peak = std::max(Counts.Peak, Counts.InUse);
    ++Counts.Count;
    return Block + Orvinder::Testing::Header;
}

void operator delete(void* Pointer) noexcept {
    if (Pointer != nullptr) {
        auto* Block = static_cast<unsigned char*>(Pointer) - Orvinder::Testing::Header;
        Orvinder::Testing::Counts.InUse -= *reinterpret_cast<std::size_t*>(Block);
        std::free(Block);
    }
}

void operator delete(void* Pointer, std::size_t) noexcept {
    operator delete(Pointer);
}
