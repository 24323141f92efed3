// Sharing the pieces of one piece of work among threads kept for the whole run.
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Orvinder {

namespace {

// At most this many threads. With the threads started once, each thread added on
// a machine of 15 processors still made a big file's show faster (medians of 25:
// 8 threads 43 ms, 12 threads 39 ms, 15 threads 38 ms); more were not tried.
constexpr int MostWorkers = 16;

// How long a caller whose own pieces are done looks for the last pieces the
// helpers run before it sleeps: pieces are cut to about the same size, so they end
// about together, and on a virtual machine waking a sleeping thread took 0.2 to
// 0.5 ms, against a few microseconds for one that is looking already.
constexpr auto LookingTime = std::chrono::milliseconds(1);

// How long a helper with nothing left to take looks for the next call before it
// sleeps. Work comes in bursts of calls a few microseconds apart (a tree build,
// then its table of children, then the destination lookup, each two or three
// calls), and each call that finds the helpers asleep waits for them to wake: a
// copy into a million-line destination took 20.7 to 24.5 ms with helpers that
// look for a while, against 23.1 to 30.2 ms with helpers that sleep at once (six
// rounds side by side; looking for 1 ms instead gained nothing more). A helper
// that looks keeps a processor busy for as long, after the last call of a burst.
constexpr auto HelperLookingTime = std::chrono::microseconds(200);

void Pause() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// One call of RunPieces: the caller's own, on its stack, listed in the pool while
// pieces of it are left to take.
struct TJob {
    TJob(int Pieces, const std::function<void(int Piece)>& Task)
        : Pieces(Pieces), Task(Task), Errors(static_cast<std::size_t>(Pieces)) {}

    const int Pieces;
    const std::function<void(int Piece)>& Task;
    std::vector<std::exception_ptr> Errors;
    std::atomic<int> NextPiece = 0;
    std::atomic<int> Finished = 0;

    void Run(int Piece) {
        try {
            Task(Piece);
        } catch (...) {
            Errors[static_cast<std::size_t>(Piece)] = std::current_exception();
        }
    }
};

// The helper threads, started when work is first shared and kept until the process
// ends. They hold nothing between calls: a job lives in its caller's frame, and the
// caller returns only when every piece of it has run, whoever ran it.
class TWorkerPool {
public:
    explicit TWorkerPool(int HelperCount) {
        Helpers.reserve(static_cast<std::size_t>(HelperCount));
        try {
            for (int Helper = 0; Helper < HelperCount; ++Helper) {
                Helpers.emplace_back([this] { Help(); });
            }
        } catch (const std::system_error&) {
            // No more threads to be had: those started and the callers do the work.
        }
    }

    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    void Run(TJob& Job) {
        if (Helpers.empty()) {
            for (int Piece = 0; Piece < Job.Pieces; ++Piece) {
                Job.Run(Piece);
            }
            return;
        }
        {
            const std::lock_guard Lock(Mutex);
            Jobs.push_back(&Job);
        }
        // Both seq_cst, as are a helper's count of itself as sleeping and its wait
        // on Posted: either the helper sees this job or this sees it sleep.
        Posted.fetch_add(1);
        if (Sleeping.load() > 0) {
            Posted.notify_all();
        }
        for (int Piece = Job.NextPiece++; Piece < Job.Pieces; Piece = Job.NextPiece++) {
            Job.Run(Piece);
            Job.Finished.fetch_add(1);
        }
        {
            // Helpers take pieces under the lock, so past this none will take one.
            const std::lock_guard Lock(Mutex);
            Jobs.erase(std::find(Jobs.begin(), Jobs.end(), &Job));
        }
        // Pieces taken by helpers may still be running.
        const auto Until = std::chrono::steady_clock::now() + LookingTime;
        while (Job.Finished.load(std::memory_order_acquire) < Job.Pieces) {
            if (std::chrono::steady_clock::now() > Until) {
                std::unique_lock Lock(Mutex);
                PieceDone.wait(Lock, [&] { return Job.Finished.load() == Job.Pieces; });
                break;
            }
            Pause();
        }
    }

private:
    // A piece not yet taken of the latest job that has one, taken.
    bool Take(TJob*& Job, int& Piece) {
        const std::lock_guard Lock(Mutex);
        for (auto Listed = Jobs.rbegin(); Listed != Jobs.rend(); ++Listed) {
            const int Next = (*Listed)->NextPiece++;
            if (Next < (*Listed)->Pieces) {
                Job = *Listed;
                Piece = Next;
                return true;
            }
        }
        return false;
    }

    void Help() {
        for (;;) {
            const unsigned Seen = Posted.load();
            TJob* Job = nullptr;
            int Piece = 0;
            while (Take(Job, Piece)) {
                Job->Run(Piece);
                {
                    // Under the lock, so that a caller that waits sees it; the job
                    // may be gone as soon as the count is made.
                    const std::lock_guard Lock(Mutex);
                    Job->Finished.fetch_add(1, std::memory_order_release);
                }
                PieceDone.notify_all();
            }
            if (LookForWork(Seen)) {
                continue;
            }
            Sleeping.fetch_add(1);
            Posted.wait(Seen);
            Sleeping.fetch_sub(1);
        }
    }

    // Whether a job was listed after Seen within HelperLookingTime.
    bool LookForWork(unsigned Seen) const {
        const auto Until = std::chrono::steady_clock::now() + HelperLookingTime;
        do {
            for (int Round = 0; Round < 16; ++Round) {
                if (Posted.load(std::memory_order_relaxed) != Seen) {
                    return true;
                }
                Pause();
            }
        } while (std::chrono::steady_clock::now() < Until);
        return false;
    }

    std::vector<std::thread> Helpers;
    std::mutex Mutex;
    std::condition_variable PieceDone;
    // Guarded by Mutex: the jobs with pieces perhaps left, the latest last.
    std::vector<TJob*> Jobs;
    // Changes whenever a job is listed.
    std::atomic<unsigned> Posted = 0;
    std::atomic<int> Sleeping = 0;
};

TWorkerPool& Pool() {
    // The process's own threads, as a system's thread pool is: they keep no state
    // of any work between calls, so nothing can tell one call from another by them.
    // Never destroyed: ending them at exit would wake every one of them only to
    // join it, which costs a short command a millisecond; the process's end ends
    // them as they sleep.
    static TWorkerPool* const Workers = new TWorkerPool(ParallelWorkers() - 1);
    return *Workers;
}

} // namespace

int ParallelWorkers() {
    // Asked once: the answer is read from the system at every call.
    static const int Workers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostWorkers);
    return Workers;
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
    TJob Job(Pieces, Task);
    Pool().Run(Job);
    for (const std::exception_ptr& Error : Job.Errors) {
        if (Error) {
            std::rethrow_exception(Error);
        }
    }
}

} // namespace Orvinder
