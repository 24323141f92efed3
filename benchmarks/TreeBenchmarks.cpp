// Building destination trees of growing files.
#include "GeneratedFiles.h"
#include "definitions/ObjectList.h"
#include "trees/TreeBuilder.h"

#include <benchmark/benchmark.h>

namespace Orvinder::Benchmarks {
namespace {

void BuildDestinationTree(benchmark::State& State) {
    TObjectList List;
    ReadDefinitionFile(GeneratedFile(static_cast<int>(State.range(0))), List);
    TTree Tree;
    for (auto _ : State) {
        TFieldType Types;
        const TDestinationCounts Counts = BuildTree(Tree, "/bench/Db/control.ged", List, Types);
        benchmark::DoNotOptimize(Counts);
    }
    State.counters["lines"] = List.Count();
    State.counters["nodes"] = Tree.NodeCount();
}
BENCHMARK(BuildDestinationTree)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvinder::Benchmarks

namespace Orvinder::Benchmarks {
namespace {

// The least any build costs: one look at every line's level and tag.
void ScanLines(benchmark::State& State) {
    TObjectList List;
    ReadDefinitionFile(GeneratedFile(static_cast<int>(State.range(0))), List);
    for (auto _ : State) {
        int Headers = 0;
        for (int Index = 0; Index < List.Count(); ++Index) {
            // The tag is compared only on level 0 lines; each match adds 1.
            Headers += List[Index].Level() == 0 && List[Index].Tag() == "RECORD";
        }
        // Without a use of the sum the compiler could drop the whole scan.
        benchmark::DoNotOptimize(Headers);
    }
    State.counters["lines"] = List.Count();
}
BENCHMARK(ScanLines)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(
    benchmark::kMillisecond);

} // namespace
} // namespace Orvinder::Benchmarks
