// The state that the dialog thread and the worker share, with no lock. The
// hand-over is haltFlag: the worker's last stores are releases, the dialog's
// reads acquires, and the dialog reads the results only after seeing them.
// Every global is trivially destructible, so a process that ends while the
// worker runs destroys nothing the worker still uses.
#pragma once

#include <atomic>
#include <type_traits>
#include <cstdint>

// Phase of the current job.
enum JobState : std::int16_t { Idle = 0, Sieving = 1, Pairing = 2, Finished = 3 };

// Phase of the current job (a JobState); read by the dialog's timer while the worker writes it.
extern std::atomic<std::int16_t> jobState;
// Non-zero: the worker's loops must return. Set by Stop, and by the worker as it ends.
extern std::atomic<std::int16_t> haltFlag;
// Non-zero from Start until the worker's very last act: at most one worker runs at a time.
extern std::atomic<std::int16_t> workerActive;
// Upper bound of the search, set by Start before the worker exists.
extern std::int64_t limit;
// Square root of limit, rounded; the divisor of the sieve's progress bar.
extern std::int64_t sqrtLimit;
// Block base of the sieve loop, read whole by the timer.
extern std::atomic<std::int64_t> sieveCursor;
// Position of the pair search, read whole by the timer.
extern std::atomic<std::int64_t> pairCursor;
// Twin pairs written in the job so far.
extern std::atomic<std::int64_t> pairCount;
// Seconds the job took, stored by the worker at the end of every job.
extern double elapsedSeconds;

static_assert(std::atomic<std::int64_t>::is_always_lock_free,
              "the 64-bit cursors must be read and written whole without a lock");
static_assert(std::atomic<std::int16_t>::is_always_lock_free, "the flags must be lock-free");
static_assert(std::is_trivially_destructible_v<std::atomic<std::int64_t>>,
              "nothing shared may be destroyed at exit while the worker runs");

// Relaxed loads and stores: the cursors and flags need no ordering of their
// own on the hot paths; only the end of the job is ordered (see endWorker,
// engine/worker_launch.cpp).
inline bool haltRequested() { return haltFlag.load(std::memory_order_relaxed) != 0; }
inline void setJobState(JobState state) { jobState.store(state, std::memory_order_relaxed); }
inline std::int16_t currentJobState() { return jobState.load(std::memory_order_relaxed); }
