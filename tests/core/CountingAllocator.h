// Counts of every allocation the program makes, through its own operator new.
#pragma once

#include <cstddef>

namespace Orvinder::Testing {

struct TAllocationCounts {
    std::size_t InUse = 0; // bytes now allocated
    std::size_t Peak = 0;  // the most bytes allocated at once since the last reset
    std::size_t Count = 0; // allocations made so far
};

// The counts are kept for allocations on any thread.
TAllocationCounts AllocationCounts();
// Starts a new peak from the bytes now allocated.
void ResetAllocationPeak();

// The allocation after the next Count ones, on any thread, throws std::bad_alloc,
// and so does every one after it, until AllocateAgain.
void FailAllocationsAfter(std::size_t Count);
void AllocateAgain();

} // namespace Orvinder::Testing
