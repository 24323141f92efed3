// Figures printed against their limits, one line each, for make bench.
#pragma once

#include <functional>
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

// The main function of a program of figures measured against orvinder-cli: takes
// the path of orvinder-cli as its one argument and hands it to MeasureAndPrint.
// The exit status: 0 done, 1 when MeasureAndPrint threw (the error printed), 2
// for a usage error.
int RunFigures(int ArgumentCount, char** Arguments, const char* Program,
               const std::function<void(const std::string& Cli)>& MeasureAndPrint);

} // namespace Orvinder::Benchmarks
