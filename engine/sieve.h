// The sieve: fills the wheel bitmap for limit, advancing sieveCursor, and
// sets jobState to Pairing when complete. Returns early, leaving jobState,
// when it sees haltFlag after a block.
#pragma once

void runSieve();
