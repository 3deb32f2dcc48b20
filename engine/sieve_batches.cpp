// The batch plan weighs each prime by the work it adds per byte of bitmap:
// p strikes about 8 / p marks per byte, and a mark costs more the larger p
// is (fewer whole turns of the wheel per segment, a segment in a slower
// cache); a prime also costs one visit per segment even when it has no
// multiple there. A prime strikes only from its square on, so near the
// square root of the limit it covers a small end of the bitmap; and each
// batch costs one pass over the bitmap besides its marks. The work is split
// into as many equal shares as the budget asks for, and a batch closes once
// its weight reaches a share, at the end of the block of its last prime.
#include "engine/sieve_batches.h"

#include <algorithm>
#include <cmath>

#include "engine/presieve.h"
#include "engine/wheel_layout.h"

namespace {
// Work of one batch, its pass over the bitmap included, in marks of the
// smallest struck primes per byte of bitmap. Measured: one such unit costs
// about 0.07 s at 10^10 on an AMD EPYC natively, so a batch of the smallest
// budget takes about 0.24 s there, still below the first batch on fresh
// pages (about 0.26 s, most of it bringing the pages in); each batch fewer
// saves a pass over the bitmap (two fewer saved 0.03-0.04 s there).
constexpr double smallestBatchBudget = 3.4;
// The 32-bit program (the one users run) has fewer registers for its hot
// loops and a word of half the width for the patterns: a unit of work costs
// it about 1.2 times as much, and the first batch's patterns about 0.9 of
// striking their primes where natively 0.4. Under Wine its pages come from
// the system's file cache, so its first batch is short (about 0.07 s at
// 10^10) and the later ones set the wait for Stop: they take 1.6 times less
// work, so that they stay near 0.2 s at 10^10 under Wine.
constexpr bool thirtyTwoBitBuild = sizeof(void*) < 8;
constexpr double unitCost = thirtyTwoBitBuild ? 1.6 : 1.0;
constexpr double patternCost = thirtyTwoBitBuild ? 0.9 : 0.4;
// Below this many bitmap bytes the budget grows as the bitmap shrinks, so
// that each batch takes about as long as at 10^10: a smaller bitmap gets
// fewer passes over it, each of them a larger part of its sieve.
constexpr double budgetGrowsBelowBytes = 9e8;
// Yet at least this many batches after the presieve, so that Stop and the
// sieve's bar have several to go by from 10^7 on.
constexpr double fewestBatches = 3;
// A pass over the bitmap costs about as much as this much work.
constexpr double passCost = 0.35;

// The budget for a bitmap of 30 * lastBlock^2 bytes, the size whose square
// root ends in lastBlock.
double batchBudgetFor(std::int64_t lastBlock) {
    double bytes = 30.0 * static_cast<double>(lastBlock) * static_cast<double>(lastBlock);
    return std::max(smallestBatchBudget, budgetGrowsBelowBytes / bytes) / unitCost;
}

// A visit of a prime to a segment costs about as much as this many marks.
constexpr double visitCost = 4.0;

// The cost of a mark of p relative to one of the smallest struck primes.
double markCost(std::uint32_t p) {
    return 1 + std::log2(p / 64.0) / 3;
}

// The share of the bitmap that p strikes: from its square, the byte
// p * p / 30, to the end, about 30 * lastBlock^2 bytes.
double shareStruckBy(std::uint32_t p, std::int64_t lastBlock) {
    double rootShare = p / (30.0 * static_cast<double>(lastBlock));
    return std::max(0.0, 1 - rootShare * rootShare);
}

// The weight of primes[i], in a sieve whose last block is lastBlock.
double weightOf(const std::vector<std::uint32_t>& primes, std::size_t i, std::int64_t lastBlock,
                std::size_t smallSegmentBytes, std::size_t largeSegmentBytes) {
    const std::uint32_t p = primes[i];
    std::size_t segmentBytes = p < largeSegmentFrom ? smallSegmentBytes : largeSegmentBytes;
    double perByte = 8.0 / p * markCost(p) + visitCost / static_cast<double>(segmentBytes);
    if (i < firstBatchPatternPrimes)
        perByte *= patternCost;  // laid as the first batch's patterns (engine/presieve.h)
    return perByte * shareStruckBy(p, lastBlock);
}

// Bounds of the sizes a cache can give. A small segment below 16 KiB would
// cost a visit of every small prime per few marks; above 128 KiB no level-1
// cache reaches. The large one stays within 2 MiB, where the batch budget's
// figures were measured.
constexpr std::size_t smallestSmallSegment = 16 * 1024;
constexpr std::size_t largestSmallSegment = 128 * 1024;
constexpr std::size_t smallestLargeSegment = 64 * 1024;
constexpr std::size_t largestLargeSegment = 2 * 1024 * 1024;

// The largest power of two at most bytes, within [lowest, highest] (both powers of two).
std::size_t powerOfTwoWithin(std::size_t bytes, std::size_t lowest, std::size_t highest) {
    std::size_t power = lowest;
    while (power < highest && power * 2 <= bytes)
        power *= 2;
    return power;
}

// Whether a batch may close after primes[i]: its block is complete there.
bool blockEndsAfter(const std::vector<std::uint32_t>& primes, std::size_t i) {
    return i + 1 == primes.size() || wheelByteOf(primes[i + 1]) != wheelByteOf(primes[i]);
}
}  // namespace

SegmentSizes segmentSizesFor(const CacheSizes& caches) {
    SegmentSizes sizes = fallbackSegmentSizes;
    if (caches.level1Data != 0)
        sizes.small = powerOfTwoWithin(caches.level1Data, smallestSmallSegment, largestSmallSegment);
    if (caches.level2 != 0)
        sizes.largestLarge = powerOfTwoWithin(caches.level2 / 2, smallestLargeSegment, largestLargeSegment);
    return sizes;
}

std::size_t largeSegmentBytesFor(std::int64_t lastBlock, std::size_t largestLarge) {
    std::size_t bytes = smallestLargeSegment;
    while (bytes < largestLarge && static_cast<std::int64_t>(bytes) < 4 * 30 * lastBlock)
        bytes *= 2;
    return bytes;
}

std::vector<SieveBatch> planSieveBatches(const std::vector<std::uint32_t>& primes,
                                         std::int64_t lastBlock, const SegmentSizes& sizes) {
    std::vector<SieveBatch> batches;
    if (lastBlock < 2)
        return batches;
    // As many batches as the budget asks for, each given an equal share of
    // the work, so that none is left much shorter than the others.
    const std::size_t largeSegmentBytes = largeSegmentBytesFor(lastBlock, sizes.largestLarge);
    double total = 0;
    for (std::size_t i = 0; i < primes.size(); ++i)
        total += weightOf(primes, i, lastBlock, sizes.small, largeSegmentBytes);
    const double marksPerBatch = batchBudgetFor(lastBlock) - passCost;
    const double share = total / std::max(fewestBatches, std::ceil(total / marksPerBatch));
    double weight = 0;
    for (std::size_t i = 0; i + 1 < primes.size(); ++i) {
        weight += weightOf(primes, i, lastBlock, sizes.small, largeSegmentBytes);
        if (weight >= share && blockEndsAfter(primes, i)) {
            batches.push_back(SieveBatch{i + 1, wheelByteOf(primes[i])});
            weight = 0;
        }
    }
    batches.push_back(SieveBatch{primes.size(), lastBlock});
    return batches;
}
