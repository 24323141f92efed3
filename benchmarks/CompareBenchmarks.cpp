// Comparing a source with a destination of growing size, beside one tree build.
#include "GeneratedFiles.h"
#include "SelfComparison.h"
#include "comparing/Comparison.h"

#include <benchmark/benchmark.h>

namespace Orvinder::Benchmarks {
namespace {

// Both sides read from the same generated file, so every line of both lists is
// compared, the most a comparison reads.
void CompareTrees(benchmark::State& State) {
    const TSelfComparison Sides(GeneratedFile(static_cast<int>(State.range(0))));
    std::size_t Statuses = 0;
    for (auto _ : State) {
        const TComparison Comparison =
            Compare(Sides.SourceTree, Sides.SourceLines, Sides.DestTree, Sides.DestLines);
        Statuses = Comparison.Statuses().size();
        benchmark::DoNotOptimize(Statuses);
    }
    State.counters["lines"] = Sides.SourceLines.Count();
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
