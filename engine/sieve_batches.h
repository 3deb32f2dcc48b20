// How the sieving primes from 59 on are split into batches. Each batch is
// struck over the whole bitmap before the sieve looks at the halt flag, so
// a batch must end where a block of 30 integers ends, and be small enough
// that Stop takes effect quickly, yet large enough that the passes over the
// bitmap (one per batch) stay a small part of the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One batch: the primes before index primeEnd not taken by earlier batches,
// and the last block (integers 30 * lastBlock - 1 to 30 * lastBlock + 28) it completes.
struct SieveBatch {
    std::size_t primeEnd;
    std::int64_t lastBlock;
};

// The sieve's segments: the level-1 data cache of current processors (also
// the presieve's segments), and the level-2 cache's size.
constexpr std::size_t smallSegmentBytes = 32 * 1024;
constexpr std::size_t largeSegmentBytes = 256 * 1024;

// Small primes strike many multiples per segment and want the segment in the
// level-1 cache; larger ones strike few, and a segment of the level-2 cache's
// size lets them strike whole turns of the wheel instead of a step or two.
constexpr std::uint32_t largeSegmentFrom = 2048;
inline std::size_t segmentBytesFor(std::uint32_t p) {
    return p < largeSegmentFrom ? smallSegmentBytes : largeSegmentBytes;
}

// Batches for the ascending primes, all of them in blocks from 2 up to
// lastBlock; the last batch ends at lastBlock even when primes run out
// before it. A batch is struck in the segments of its first prime's size.
// Empty when lastBlock is below 2.
std::vector<SieveBatch> planSieveBatches(const std::vector<std::uint32_t>& primes,
                                         std::int64_t lastBlock);
