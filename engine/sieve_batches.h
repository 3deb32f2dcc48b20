// How the sieving primes from 59 on are split into batches. Each batch is
// struck over the whole bitmap before the sieve looks at the halt flag, so
// a batch must end where a block of 30 integers ends, and be small enough
// that Stop takes effect quickly, yet large enough that the passes over the
// bitmap (one per batch) stay a small part of the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cache_sizes.h"

// One batch: the primes before index primeEnd not taken by earlier batches,
// and the last block (integers 30 * lastBlock - 1 to 30 * lastBlock + 28) it completes.
struct SieveBatch {
    std::size_t primeEnd;
    std::int64_t lastBlock;
};

// Segments: small primes strike many multiples per segment and want the
// segment in the level-1 cache; larger ones strike few, and a segment in the
// level-2 cache lets them strike whole turns of the wheel instead of a step
// or two. A batch goes over the bitmap a large segment at a time; in each,
// its small primes strike one small segment after the other, then its large
// primes strike the large segment whole. The sizes change how fast the
// bitmap is made, never a bit of it.
constexpr std::uint32_t largeSegmentFrom = 2048;

// The segment sizes of one sieve, powers of two.
struct SegmentSizes {
    std::size_t small;         // what the primes below largeSegmentFrom strike at a time
    std::size_t largestLarge;  // the most the large segment grows to
};

// For a machine that tells nothing of its caches: sizes that the level-1
// and level-2 caches of every x86 of the last twenty years hold.
constexpr SegmentSizes fallbackSegmentSizes{32 * 1024, 256 * 1024};

// The sizes for the given caches: the small segment the largest power of two
// the level-1 data cache holds, the largest large one the largest that half
// the level-2 cache holds (the rest keeps the primes' own state and the
// small segment), each within bounds; the fallback for a level not told.
SegmentSizes segmentSizesFor(const CacheSizes& caches);

// The large segment of a sieve whose last block is lastBlock (the square
// root of its limit is about 30 * lastBlock): it grows with the limit, since
// a larger one lets the largest primes strike more turns per visit but
// leaves the level-2 cache busier; about four times the square root of the
// limit, a power of two from 64 KiB up to largestLarge.
std::size_t largeSegmentBytesFor(std::int64_t lastBlock, std::size_t largestLarge);

// Batches for the ascending primes, all of them in blocks from 2 up to
// lastBlock; the last batch ends at lastBlock even when primes run out
// before it. Empty when lastBlock is below 2.
std::vector<SieveBatch> planSieveBatches(const std::vector<std::uint32_t>& primes,
                                         std::int64_t lastBlock, const SegmentSizes& sizes);
