// The memory a big definition file takes once read, and a tree build whose memory
// runs out, through the counting allocator.
#include "CountingAllocator.h"
#include "benchmarks/GeneratedFiles.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <new>
#include <string>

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

// Wherever a build runs out of memory, it leaves an empty tree that can be read
// (not a part of the tree), and the next build of the same lines makes the whole
// tree.
TEST(BuildTreeMemory, ABuildThatRunsOutOfMemoryLeavesNoTree) {
    std::string Text = "0 HEAD\n0 @G@ GROUP\n1 @Gp@ PICTURE\n";
    for (int Record = 0; Record < 400; ++Record) {
        const std::string Name = "R" + std::to_string(Record % 300);
        Text += "0 @" + Name + "@ RECORD\n1 FIELD text\n1 @Card@ PICTURE\n1 @Plan@ PLANPIC\n";
        Text += "0 @Rep" + std::to_string(Record) + "@ REPORT\n1 OF " + Name + "\n";
    }
    TObjectList Lines;
    ReadDefinitionText(Text, Lines);
    TTree Whole;
    TFieldType WholeTypes;
    const std::size_t Before = AllocationCounts().Count;
    BuildTree(Whole, "/m/D/control.ged", Lines, WholeTypes);
    const std::size_t Allocations = AllocationCounts().Count - Before;
    ASSERT_GT(Allocations, 20u);

    // Failing at each allocation in turn, until a build gets through: how many
    // allocations a build makes depends on what the tree holds from before.
    TTree Tree;
    int Failures = 0;
    for (std::size_t Fail = 0;; ++Fail) {
        TFieldType Types;
        bool Failed = false;
        Testing::FailAllocationsAfter(Fail);
        try {
            BuildTree(Tree, "/m/D/control.ged", Lines, Types);
        } catch (const std::bad_alloc&) {
            Failed = true;
        }
        Testing::AllocateAgain();
        if (!Failed) {
            break;
        }
        ++Failures;
        ASSERT_EQ(Tree.NodeCount(), 0) << "allocation " << Fail;
        ASSERT_EQ(Tree.ChildCount(NoNode), 0) << "allocation " << Fail;
    }
    EXPECT_GT(Failures, 30);
    ASSERT_EQ(Tree.NodeCount(), Whole.NodeCount());
    for (TTreeNode Node = 0; Node < Whole.NodeCount(); ++Node) {
        ASSERT_EQ(Tree.Text(Node), Whole.Text(Node)) << Node;
        ASSERT_EQ(Tree.NextSibling(Node), Whole.NextSibling(Node)) << Node;
        ASSERT_EQ(Tree.FirstChild(Node), Whole.FirstChild(Node)) << Node;
    }
}

} // namespace
} // namespace Orvinder
