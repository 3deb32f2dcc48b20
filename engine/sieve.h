// The sieve: fills the wheel bitmap for limit, advancing sieveCursor, and
// sets jobState to Pairing when complete. Returns early, leaving jobState,
// when it sees haltFlag after a block.
#pragma once

void runSieve();

#include "engine/sieve_batches.h"

// The program's segment sizes: those of segmentSizesFor for the caches this
// machine reports, read at the first sieve (the seam segmentSizesSeam holds it).
SegmentSizes segmentSizesOfThisMachine();
