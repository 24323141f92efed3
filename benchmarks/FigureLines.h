// Figures printed against their limits, one line each, for make bench.
#pragma once

#include <string>

namespace Orvinder::Benchmarks {

// Prints each figure with its limit and whether it is met, on standard output, and
// counts those met. A figure that is not met is reported, never a failure: the
// figures are read by people, and make test asserts none of them.
class TFigureLines {
public:
    // A figure that is met when Value is at most Limit; both printed with Decimals
    // decimals, then Note.
    void Add(const std::string& Name, double Value, double Limit, int Decimals,
             const std::string& Note = "");
    // "N of M figures met".
    void PrintSummary() const;

private:
    int Met = 0;
    int Count = 0;
};

} // namespace Orvinder::Benchmarks
