// Counts of every allocation the program makes, through its own operator new.
#pragma once

#include <cstddef>

namespace Orvinder::Testing {

struct TAllocationCounts {
    std::size_t InUse = 0; // bytes now allocated
    std::size_t Peak = 0;  // the most bytes allocated at once since the last reset
    std::size_t Count = 0; // allocations made so far
};

TAllocationCounts AllocationCounts();
// Starts a new peak from the bytes now allocated.
void ResetAllocationPeak();

} // namespace Orvinder::Testing
