// Prints figures against their limits and counts those met; the main function of a
// program of figures.
#include "FigureLines.h"

#include <cstdio>
#include <exception>

namespace Orvinder::Benchmarks {

void TFigureLines::Add(const std::string& Name, double Value, double Limit, int Decimals,
                       const std::string& Note) {
    const bool IsMet = Value <= Limit;
    std::printf("  %-46s %8.*f   at most %6.*f   %-7s %s\n", Name.c_str(), Decimals, Value,
                Decimals, Limit, IsMet ? "met" : "not met", Note.c_str());
    Met += IsMet;
    ++Count;
}

void TFigureLines::PrintSummary() const {
    std::printf("%d of %d figures met\n", Met, Count);
}

int RunFigures(int ArgumentCount, char** Arguments, const char* Program,
               const std::function<void(const std::string& Cli)>& MeasureAndPrint) {
    if (ArgumentCount != 2) {
        std::fprintf(stderr, "usage: %s ORVINDER_CLI\n", Program);
        return 2;
    }
    try {
        MeasureAndPrint(Arguments[1]);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "error: %s\n", Error.what());
        return 1;
    }
    return 0;
}

} // namespace Orvinder::Benchmarks
