// Replaces the global operator new and delete with ones that count bytes and blocks.
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Orvinder::Testing {
namespace {

std::atomic<std::size_t> InUse{0};
std::atomic<std::size_t> Peak{0};
std::atomic<std::size_t> Count{0};
// Allocations left before they fail; negative when none fail.
std::atomic<long long> AllocationsLeft{-1};

// The size is kept in front of each block, which stays aligned as new requires.
constexpr std::size_t Header = alignof(std::max_align_t);

} // namespace

TAllocationCounts AllocationCounts() {
    return {InUse.load(), Peak.load(), Count.load()};
}

void ResetAllocationPeak() {
    Peak = InUse.load();
}

void FailAllocationsAfter(std::size_t Allocations) {
    AllocationsLeft = static_cast<long long>(Allocations);
}

void AllocateAgain() {
    AllocationsLeft = -1;
}

} // namespace Orvinder::Testing

void* operator new(std::size_t Size) {
    namespace Testing = Orvinder::Testing;
    if (Testing::AllocationsLeft.load() >= 0 && Testing::AllocationsLeft.fetch_sub(1) <= 0) {
        Testing::AllocationsLeft = 0;
        throw std::bad_alloc();
    }
    auto* Block = static_cast<unsigned char*>(std::malloc(Size + Testing::Header));
    if (Block == nullptr) {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(Block) = Size;
    const std::size_t Now = Testing::InUse += Size;
    std::size_t Highest = Testing::Peak.load();
    while (Now > Highest && !Testing::Peak.compare_exchange_weak(Highest, Now)) {
    }
    ++Testing::Count;
    return Block + Testing::Header;
}

void operator delete(void* Pointer) noexcept {
    if (Pointer != nullptr) {
        auto* Block = static_cast<unsigned char*>(Pointer) - Orvinder::Testing::Header;
        Orvinder::Testing::InUse -= *reinterpret_cast<std::size_t*>(Block);
        std::free(Block);
    }
}

void operator delete(void* Pointer, std::size_t) noexcept {
    operator delete(Pointer);
}
