// The figure of one press of "Copy >>" over many source nodes against a press for each.
#pragma once

#include "FigureLines.h"

#include <string>

namespace Orvinder::Benchmarks {

// The times of the two ways into one destination, each the best of its rounds.
struct TPressTimes {
    std::string Destination;
    int DestinationLines = 0;
    int Nodes = 0;
    double OnePress = 1e9;
    double PressEach = 1e9;
};

// Copies the records REC1000 to REC1999 of the generated million-line source into
// the destination DestFile, once as one press of the thousand selected together
// and once as a press for each, in fresh sessions over one read of the source,
// taking turns at going first for Rounds rounds. The times are this thread's
// processor time, so that other programs on the same processor do not count.
// Throws when the two leave the destination's lines apart, when a press asks or
// shows anything, or when it copies not every node.
TPressTimes MeasurePresses(const std::string& Destination, const std::string& DestFile, int Rounds);

// The line of the figure, and the times beside it.
void AddPressFigure(TFigureLines& Report, const TPressTimes& Times);

} // namespace Orvinder::Benchmarks
