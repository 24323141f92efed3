// Reading and writing whole definition files.
#include "GeneratedFiles.h"
#include "definitions/ObjectList.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>

namespace Orvinder::Benchmarks {
namespace {

// The file is made, or its remembered path fetched, before the loop and so stays out of the
// timing. Constructing and destroying the list is timed with each read.
void ReadFile(benchmark::State& State) {
    const std::string& Path = GeneratedFile(static_cast<int>(State.range(0)));
    int Lines = 0;
    for (auto _ : State) {
        TObjectList List;
        ReadDefinitionFile(Path, List);
        Lines = List.Count();
        benchmark::DoNotOptimize(Lines);
    }
    State.counters["lines"] = Lines;
    // Iterations times the file's size, from which the library reports bytes per second.
    State.SetBytesProcessed(State.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(Path)));
}
BENCHMARK(ReadFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void WriteFile(benchmark::State& State) {
    const std::string& Path = GeneratedFile(static_cast<int>(State.range(0)));
    TObjectList List;
    ReadDefinitionFile(Path, List);
    const std::string Output = Path + ".out";
    // Both the formatting and the file writing are timed. "wb" empties the file, so passes don't
    // add up, and fclose hands over what stdio still buffers.
    for (auto _ : State) {
        const std::string Bytes = WriteLines(List);
        std::FILE* File = std::fopen(Output.c_str(), "wb");
        std::fwrite(Bytes.data(), 1, Bytes.size(), File);
        std::fclose(File);
    }
    State.counters["lines"] = List.Count();
    // The folder may be one that is kept at exit.
    std::filesystem::remove(Output);
}
BENCHMARK(WriteFile)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvinder::Benchmarks
