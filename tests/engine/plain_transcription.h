// The sieve and the pair search exactly as written, step by step through the
// wheel bitmap's one-integer operations: the reference that the fast ones
// must match, state for state, in the tests and in the benchmark.
#pragma once

#include <cstdint>

// No halt of its own: the transcription looks only at haltFlag.
constexpr std::int64_t noPlainHalt = -1;

// The written sieve. When haltAfterBlock >= 1 it raises haltFlag after that
// block, just before its look at the flag, as a Stop at that moment would.
void plainRunSieve(std::int64_t haltAfterBlock = noPlainHalt);

// The written pair search, each line made with formatPlain and handed to reportLine.
void plainWriteTwinPairs();
