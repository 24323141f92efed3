// Sharing the pieces of one piece of work among threads.
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Orvinder {

namespace {

// More threads than this made no piece of work here faster: they wait for memory.
constexpr int MostWorkers = 8;

} // namespace

int ParallelWorkers() {
    const unsigned Reported = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(Reported), 1, MostWorkers);
}

int PiecesFor(std::size_t Work, std::size_t SmallestPiece) {
    const std::size_t Pieces = Work / std::max<std::size_t>(SmallestPiece, 1);
    return static_cast<int>(
        std::clamp<std::size_t>(Pieces, 1, static_cast<std::size_t>(ParallelWorkers())));
}

void RunPieces(int Pieces, const std::function<void(int Piece)>& Task) {
    if (Pieces <= 0) {
        return;
    }
    if (Pieces == 1) {
        Task(0);
        return;
    }
    // Each thread takes the next piece not yet taken, so uneven pieces even out.
    std::vector<std::exception_ptr> Errors(static_cast<std::size_t>(Pieces));
    std::atomic<int> NextPiece = 0;
    const auto Work = [&] {
        for (int Piece = NextPiece++; Piece < Pieces; Piece = NextPiece++) {
            try {
                Task(Piece);
            } catch (...) {
                Errors[static_cast<std::size_t>(Piece)] = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> Helpers;
        const int HelperCount = std::min(Pieces, ParallelWorkers()) - 1;
        Helpers.reserve(static_cast<std::size_t>(HelperCount));
        try {
            for (int Helper = 0; Helper < HelperCount; ++Helper) {
                Helpers.emplace_back(Work);
            }
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one do the work.
        }
        Work();
    }
    for (const std::exception_ptr& Error : Errors) {
        if (Error) {
            std::rethrow_exception(Error);
        }
    }
}

} // namespace Orvinder
