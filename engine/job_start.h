// The one place that begins a job and the one place that puts the shared
// state back to the program's start. Start, the tests and the benchmarks all
// call these, so none of them measures or proves a job that Start never makes.
#pragma once

#include <cstdint>

// Makes the globals of a new job for jobLimit, in Start's order: limit,
// sqrtLimit, haltFlag 0, jobState Sieving, both cursors 0. Call on the main
// thread while no worker runs, before the worker is created; the report and
// backing-file names are prepared beside it by prepareJobFiles (Win32).
void beginJob(std::int64_t jobLimit);

// The rounded square root of jobLimit, the divisor of the sieve's bar. A
// negative limit has no root: the divisor is the limit itself.
std::int64_t sqrtLimitFor(std::int64_t jobLimit);

// Puts every shared global back to its value when the program starts: no job,
// no worker, zero counts.
void resetJobState();
