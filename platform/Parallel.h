// RunPieces: work cut into pieces and shared among threads.
#pragma once

#include <cstddef>
#include <functional>

namespace Orvinder {

// How many threads a call of RunPieces uses at most: the processors the system
// reports, kept to a few, since the work shared this way (reading a big file,
// comparing two big trees) is bound by memory more than by processors. At least 1.
int ParallelWorkers();

// How many pieces to cut Work units of work into, so that each piece holds at
// least SmallestPiece units and no more pieces are made than ParallelWorkers:
// small work stays in one piece, run on the calling thread alone.
int PiecesFor(std::size_t Work, std::size_t SmallestPiece);

// Where piece Piece of Pieces about equal pieces of Size units starts, from 0; piece
// Pieces starts at Size, so piece P ends where piece P + 1 starts.
inline std::size_t PieceStart(std::size_t Size, int Piece, int Pieces) {
    return Size * static_cast<std::size_t>(Piece) / static_cast<std::size_t>(Pieces);
}

// Calls Task(Piece) once for every Piece from 0 to Pieces - 1 and returns when
// every call has returned. The calls run at the same time on up to
// ParallelWorkers threads, the calling thread among them; one piece runs on the
// calling thread alone. The threads that help are started at the first call of
// more than one piece and kept until the program ends (each sleeps while no work
// is shared); calls from several threads at once, and calls
// from within a piece, share them. When calls throw, every other
// call still runs to its end, and the exception of the lowest piece that threw is
// rethrown. Task must be safe to call from several threads at once: each call
// works on what belongs to its piece.
void RunPieces(int Pieces, const std::function<void(int Piece)>& Task);

} // namespace Orvinder
