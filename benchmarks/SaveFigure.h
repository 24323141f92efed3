// The figure of a save that keeps the file it replaces in the history against the same save without.
#pragma once

#include "FigureLines.h"

namespace Orvinder::Benchmarks {

// The best times of the two saves, in seconds of the clock.
struct TSaveTimes {
    int DestinationLines = 0;
    double WithHistory = 1e9;
    double WithoutHistory = 1e9;
};

// Copies one record into the generated destination of 20,000 lines that lacks it and
// saves it through the real file system, once keeping the file it replaces in a
// history (of the default number of versions, in a scratch folder) and once with
// none, each in a fresh session on a fresh copy of the destination, taking turns at
// going first for Rounds rounds. Only the save is timed, by the clock: its writes
// and flushes to the disk are most of it. Throws when a save shows anything or the
// two leave other bytes.
TSaveTimes MeasureSaves(int Rounds);

// The line of the figure, and the times beside it.
void AddSaveFigure(TFigureLines& Report, const TSaveTimes& Times);

} // namespace Orvinder::Benchmarks
