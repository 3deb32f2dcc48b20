// A seam for tests: they stop the sieve after a chosen batch by raising the
// halt flag from here, and compare the state it leaves with the simple
// block-by-block sieve halted after the same block.
#pragma once

// Called after each batch of the sieve, once sieveCursor holds the base of the
// batch's last block and before the halt flag is read.
using SieveBatchHook = void (*)();
// The hook of the running sieve; null (nothing called) in the program.
extern SieveBatchHook afterSieveBatch;
