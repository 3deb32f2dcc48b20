// The simple sieve, one bit at a time: the sieve and the pair search in the
// block-by-block order, step by step through the wheel bitmap's one-integer
// operations. The fast ones must match it state for state, in the tests and
// in the benchmark.
#pragma once

#include <cstdint>

#include "engine/twin_pairs.h"

// No halt of its own: the simple sieve looks only at haltFlag.
constexpr std::int64_t noSimpleHalt = -1;

// The simple sieve, block by block. When haltAfterBlock >= 1 it raises
// haltFlag after that block, just before its look at the flag, as a Stop at
// that moment would.
void simpleRunSieve(std::int64_t haltAfterBlock = noSimpleHalt);

// The simple pair search, each line made with formatPlain and handed to sink.
void simpleWriteTwinPairs(ReportLineSink sink);
