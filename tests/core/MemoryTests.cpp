// The memory a big definition file takes once read, counted by the allocator.
#include "CountingAllocator.h"
#include "benchmarks/GeneratedFiles.h"
#include "definitions/ObjectList.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Orvinder {
namespace {

using Testing::AllocationCounts;
using Testing::TAllocationCounts;

TEST(ReadMemory, MillionLinesTakeAtMostFourTimesTheFileSize) {
    const std::string& Path = Benchmarks::GeneratedFile(1'000'000);
    const std::uintmax_t FileSize = std::filesystem::file_size(Path);
    Testing::ResetAllocationPeak();
    const TAllocationCounts Before = AllocationCounts();
    TObjectList Lines;
    ReadDefinitionFile(Path, Lines);
    const TAllocationCounts After = AllocationCounts();
    const std::size_t Peak = After.Peak - Before.InUse;

    ASSERT_GT(Lines.Count(), 1'000'000);
    EXPECT_LE(Peak, 4 * FileSize) << "peak " << Peak << " bytes for a file of " << FileSize;
    // Blocks of lines and of bytes, each larger than the one before: no allocation
    // for each line.
    EXPECT_LT(After.Count - Before.Count, 100u) << "for " << Lines.Count() << " lines";
    RecordProperty("PeakBytes", std::to_string(Peak));
    RecordProperty("FileBytes", std::to_string(FileSize));
}

} // namespace
} // namespace Orvinder
