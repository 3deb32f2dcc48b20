// Beginning a job and resetting the shared state.
#include "engine/job_start.h"

#include "convert/arithmetic.h"
#include "engine/shared_state.h"

std::int64_t sqrtLimitFor(std::int64_t jobLimit) {
    if (jobLimit < 0) return jobLimit;
    // A 64-bit significand holds every int64 exactly, so the conversion loses nothing before the
    // root.
    return toInt64(squareRoot(static_cast<long double>(jobLimit)));
}

// Leaves pairCount, elapsedSeconds and workerActive as they were.
void beginJob(std::int64_t jobLimit) {
    limit = jobLimit;
    sqrtLimit = sqrtLimitFor(jobLimit);
    // Relaxed stores suffice because creating the worker afterwards makes them visible to it.
    haltFlag.store(0, std::memory_order_relaxed);
    setJobState(Sieving);
    sieveCursor.store(0, std::memory_order_relaxed);
    pairCursor.store(0, std::memory_order_relaxed);
}

void resetJobState() {
    setJobState(Idle);
    haltFlag.store(0, std::memory_order_relaxed);
    // Drops the claim on the worker, so a job still running would no longer keep Start from
    // launching a second one.
    workerActive.store(0, std::memory_order_relaxed);
    limit = 0;
    sqrtLimit = 0;
    sieveCursor.store(0, std::memory_order_relaxed);
    pairCursor.store(0, std::memory_order_relaxed);
    pairCount.store(0, std::memory_order_relaxed);
    elapsedSeconds = 0;
}
