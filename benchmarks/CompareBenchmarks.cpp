// Comparing a source with a destination of growing size, beside one tree build.
#include "GeneratedFiles.h"
#include "comparing/Comparison.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <benchmark/benchmark.h>

namespace Orvinder::Benchmarks {
namespace {

// Both sides read from the same generated file: every element and item has a
// counterpart with the same lines, so every line of both lists is compared, the
// most a comparison reads.
void CompareTrees(benchmark::State& State) {
    const std::string& File = GeneratedFile(static_cast<int>(State.range(0)));
    TObjectList SourceLines;
    TObjectList DestLines;
    ReadDefinitionFile(File, SourceLines);
    ReadDefinitionFile(File, DestLines);
    TMemoryTree SourceTree;
    TMemoryTree DestTree;
    TFieldType Types;
    BuildTree(SourceTree, "/bench/Source/control.ged", SourceLines);
    BuildTree(DestTree, "/bench/Dest/control.ged", DestLines, Types);
    std::size_t Statuses = 0;
    for (auto _ : State) {
        const TComparison Comparison = Compare(SourceTree, SourceLines, DestTree, DestLines);
        Statuses = Comparison.Statuses().size();
        benchmark::DoNotOptimize(Statuses);
    }
    State.counters["lines"] = SourceLines.Count();
    State.counters["statuses"] = static_cast<double>(Statuses);
}
BENCHMARK(CompareTrees)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvinder::Benchmarks
