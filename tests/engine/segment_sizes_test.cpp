// The segment sizes a machine's caches give, the batches of a few limits,
// and a bitmap that is the same whatever sizes made it, at a limit where the
// large segment grows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/sieve.h"
#include "engine/sieve_batches.h"
#include "engine/sieving_primes.h"
#include "engine/seams.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/seam_guard.h"

namespace {
constexpr std::size_t KiB = 1024;

TEST(SegmentSizesFor, followTheCachesWithinBounds) {
    struct Case { CacheSizes caches; std::size_t small, largestLarge; };
    const Case cases[] = {
        {{0, 0}, 32 * KiB, 256 * KiB},                  // a machine that tells nothing
        {{32 * KiB, 256 * KiB}, 32 * KiB, 128 * KiB},
        {{48 * KiB, 1024 * KiB}, 32 * KiB, 512 * KiB},  // odd level-1 size
        {{64 * KiB, 2048 * KiB}, 64 * KiB, 1024 * KiB},
        {{24 * KiB, 1280 * KiB}, 16 * KiB, 512 * KiB},  // odd sizes of both
        {{8 * KiB, 64 * KiB}, 16 * KiB, 64 * KiB},      // below the bounds
        {{1024 * KiB, 64 * 1024 * KiB}, 128 * KiB, 2048 * KiB},  // above them
        {{64 * KiB, 0}, 64 * KiB, 256 * KiB},           // only level 1 told
        {{0, 4096 * KiB}, 32 * KiB, 2048 * KiB},        // only level 2 told
        {{1, 1}, 16 * KiB, 64 * KiB},
    };
    for (const Case& c : cases) {
        SegmentSizes sizes = segmentSizesFor(c.caches);
        EXPECT_EQ(sizes.small, c.small) << c.caches.level1Data << " / " << c.caches.level2;
        EXPECT_EQ(sizes.largestLarge, c.largestLarge) << c.caches.level1Data << " / " << c.caches.level2;
    }
}

TEST(LargeSegmentBytesFor, growsWithTheRootUpToTheLargest) {
    struct Case { std::int64_t lastBlock; std::size_t largestLarge, bytes; };
    const Case cases[] = {
        {2, 256 * KiB, 64 * KiB},       {546, 256 * KiB, 64 * KiB},   {547, 256 * KiB, 128 * KiB},
        {1093, 256 * KiB, 256 * KiB},   {3334, 256 * KiB, 256 * KiB}, {3334, 2048 * KiB, 512 * KiB},
        {3334, 64 * KiB, 64 * KiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(largeSegmentBytesFor(c.lastBlock, c.largestLarge), c.bytes) << c.lastBlock;
}

// Each batch is one pass over the bitmap: a plan of many more batches than
// the budget asks for makes the sieve that much slower, one of fewer makes
// Stop wait longer; either way the last batch ends at the last block.
TEST(PlanSieveBatches, takeFewPassesAndEndAtTheLastBlock) {
    struct Case { std::int64_t limit; std::size_t fewest, most; };
    const Case cases[] = {{10000000, 3, 3}, {1000000000, 3, 3}, {10000000000, 6, 12}};
    for (const Case& c : cases) {
        const std::int64_t root = integerSquareRoot(c.limit);
        const std::int64_t lastBlock = (root + 29) / 30;
        std::vector<std::uint32_t> primes = primesBetween(59, static_cast<std::uint32_t>(root));
        std::vector<SieveBatch> plan = planSieveBatches(primes, lastBlock, fallbackSegmentSizes);
        EXPECT_GE(plan.size(), c.fewest) << c.limit;
        EXPECT_LE(plan.size(), c.most) << c.limit;
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.back().primeEnd, primes.size()) << c.limit;
        EXPECT_EQ(plan.back().lastBlock, lastBlock) << c.limit;
    }
}

class SieveSizes : public EngineTest {
protected:
    SeamGuard<SegmentSizesChooser> sizesSeam{segmentSizesSeam, forcedSegmentSizes};
};

// 3 * 10^8: the large segment is 128 KiB where the largest allows it, 64 KiB
// where not, and the bitmap spans dozens of either.
TEST_F(SieveSizes, leaveTheSameBitmapWhereTheLargeSegmentGrows) {
    constexpr std::int64_t bound = 300000007;
    const SegmentSizes chosen[] = {
        {16 * KiB, 64 * KiB}, {32 * KiB, 256 * KiB}, {128 * KiB, 2048 * KiB}};
    std::vector<std::uint8_t> first;
    for (const SegmentSizes& sizes : chosen) {
        forcedSizes = sizes;
        startJob(bound);
        runSieve();
        ASSERT_EQ(jobState.load(), Pairing);
        if (first.empty())
            first = testBitmap;
        else
            EXPECT_TRUE(first == testBitmap) << "small " << sizes.small << ", large up to " << sizes.largestLarge;
    }
}
}  // namespace
