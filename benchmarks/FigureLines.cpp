// Prints figures against their limits and counts those met.
#include "FigureLines.h"

#include <cstdio>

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

} // namespace Orvinder::Benchmarks
