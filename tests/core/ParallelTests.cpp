// Work shared among threads: every piece runs once, and an error of a piece reaches the caller.
#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvinder {
namespace {

TEST(RunPieces, RunsEveryPieceOnceWhateverTheThreadsAre) {
    for (const int Pieces : {0, 1, 2, ParallelWorkers(), 3 * ParallelWorkers() + 1}) {
        std::vector<std::atomic<int>> Runs(static_cast<std::size_t>(Pieces));
        RunPieces(Pieces, [&](int Piece) { ++Runs[static_cast<std::size_t>(Piece)]; });
        for (int Piece = 0; Piece < Pieces; ++Piece) {
            EXPECT_EQ(Runs[static_cast<std::size_t>(Piece)], 1) << Piece << " of " << Pieces;
        }
    }
}

TEST(RunPieces, RethrowsTheErrorOfTheLowestPieceAfterEveryPieceRan) {
    constexpr int Pieces = 9;
    std::atomic<int> Ran = 0;
    try {
        RunPieces(Pieces, [&](int Piece) {
            ++Ran;
            if (Piece == 7 || Piece == 4) {
                throw std::runtime_error("piece " + std::to_string(Piece));
            }
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "piece 4");
    }
    EXPECT_EQ(Ran, Pieces);
}

TEST(PiecesFor, SmallWorkStaysWholeAndBigWorkIsSharedAmongTheWorkers) {
    EXPECT_GE(ParallelWorkers(), 1);
    EXPECT_EQ(PiecesFor(0, 100), 1);
    EXPECT_EQ(PiecesFor(199, 100), 1);
    EXPECT_EQ(PiecesFor(200, 100), std::min(2, ParallelWorkers()));
    EXPECT_EQ(PiecesFor(1'000'000, 100), ParallelWorkers());
    EXPECT_EQ(PiecesFor(5, 0), std::min(5, ParallelWorkers()));
}

} // namespace
} // namespace Orvinder
