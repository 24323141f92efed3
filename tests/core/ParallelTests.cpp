// Work shared among threads: every piece runs once, and an error of a piece reaches the caller.
#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Orvinder {
namespace {

TEST(RunPieces, RunsEveryPieceOnceWhateverTheThreadsAre) {
    // No pieces, a single one, exactly one for each worker, and more than the workers can take at
    // once. With 0 the vector is empty, so a call of the lambda would index out of range.
    for (const int Pieces : {0, 1, 2, ParallelWorkers(), 3 * ParallelWorkers() + 1}) {
        std::vector<std::atomic<int>> Runs(static_cast<std::size_t>(Pieces));
        // Pieces may run at the same time, so the counters are atomic: a plain increment could
        // lose a second run of a piece and hide it.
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
            // Two pieces fail, so the outcome must not depend on which throws first in time: 4
            // wins over 7.
            if (Piece == 7 || Piece == 4) {
                throw std::runtime_error("piece " + std::to_string(Piece));
            }
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "piece 4");
    }
    // The count goes up before the throw, so 9 includes both failing pieces and shows that an
    // error cancels none of the others.
    EXPECT_EQ(Ran, Pieces);
}

// The helper threads are shared: by callers on several threads at once, and by a
// piece that shares out work of its own while other callers wait for theirs.
TEST(RunPieces, CallsFromSeveralThreadsAndFromWithinPiecesEachRunEveryPieceOnce) {
    constexpr int Callers = 3;
    constexpr int Outer = 11;
    constexpr int Inner = 5;
    std::vector<std::atomic<int>> Runs(Callers * Outer * Inner);
    std::vector<std::atomic<int>> OuterRuns(Callers * Outer);
    for (int Round = 0; Round < 20; ++Round) {
        for (auto& Count : Runs) {
            Count = 0;
        }
        for (auto& Count : OuterRuns) {
            Count = 0;
        }
        {
            // The threads join when this block closes, so the counts below are read only after
            // every caller is done.
            std::vector<std::jthread> Threads;
            for (int Caller = 0; Caller < Callers; ++Caller) {
                // Caller is copied because the loop changes it while the thread runs; what is
                // captured by reference outlives the threads.
                Threads.emplace_back([&, Caller] {
                    RunPieces(Outer, [&](int Piece) {
                        // Every caller and piece has its own slot: caller 2, piece 10 gives 32,
                        // and its inner piece 4 gives 32 * 5 + 4 = 164, the last of 165.
                        const int Slot = Caller * Outer + Piece;
                        ++OuterRuns[static_cast<std::size_t>(Slot)];
                        RunPieces(Inner, [&](int InnerPiece) {
                            ++Runs[static_cast<std::size_t>(Slot * Inner + InnerPiece)];
                        });
                    });
                });
            }
        }
        for (std::size_t Slot = 0; Slot < OuterRuns.size(); ++Slot) {
            ASSERT_EQ(OuterRuns[Slot], 1) << "outer piece " << Slot << ", round " << Round;
        }
        for (std::size_t Slot = 0; Slot < Runs.size(); ++Slot) {
            ASSERT_EQ(Runs[Slot], 1) << "inner piece " << Slot << ", round " << Round;
        }
    }
}

TEST(RunPieces, AnErrorOfAPieceWithinAPieceReachesTheOuterCaller) {
    try {
        RunPieces(4, [&](int Piece) {
            RunPieces(6, [&](int InnerPiece) {
                // One of the 24 inner pieces throws; the inner call rethrows it inside outer piece
                // 2, and the outer call must pass it on unchanged.
                if (Piece == 2 && InnerPiece == 3) {
                    throw std::runtime_error("inner 3 of outer 2");
                }
            });
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "inner 3 of outer 2");
    }
}

TEST(PiecesFor, SmallWorkStaysWholeAndBigWorkIsSharedAmongTheWorkers) {
    EXPECT_GE(ParallelWorkers(), 1);
    EXPECT_EQ(PiecesFor(0, 100), 1);
    // Only full shares count: 199 holds one share of 100, 200 holds two, capped by the workers.
    EXPECT_EQ(PiecesFor(199, 100), 1);
    EXPECT_EQ(PiecesFor(200, 100), std::min(2, ParallelWorkers()));
    EXPECT_EQ(PiecesFor(1'000'000, 100), ParallelWorkers());
    // A smallest share of 0 acts as 1, giving up to five pieces rather than a division by zero.
    EXPECT_EQ(PiecesFor(5, 0), std::min(5, ParallelWorkers()));
}

} // namespace
} // namespace Orvinder
