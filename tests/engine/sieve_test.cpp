// The wheel bitmap's operations and the sieve: known bytes for small limits,
// the finished bitmap against trial division and against the simple sieve,
// and the states a halt leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/job_start.h"
#include "engine/seams.h"
#include "engine/sieve.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/simple_sieve.h"
#include "tests/support/seam_guard.h"
#include "tests/support/wheel_bits.h"

namespace {
constexpr std::int64_t int64Max = INT64_MAX;

class WheelBitmap : public EngineTest {};
class Sieve : public EngineTest {};

// The sieve with segment sizes of a machine's caches, forced through the
// seam: each size the rule can choose must leave the same states.
class SieveAtSizes : public EngineTest, public testing::WithParamInterface<SegmentSizes> {
protected:
    void SetUp() override { forcedSizes = GetParam(); }
    SeamGuard<SegmentSizesChooser> sizesSeam{segmentSizesSeam, forcedSegmentSizes};
};

// The smallest and largest sizes the rule gives, the fallback, and one between.
const SegmentSizes chosenSizes[] = {
    {16 * 1024, 64 * 1024}, {32 * 1024, 256 * 1024}, {64 * 1024, 512 * 1024}, {128 * 1024, 2048 * 1024}};

std::string sizesName(const testing::TestParamInfo<SegmentSizes>& info) {
    return "small" + std::to_string(info.param.small / 1024) + "K_largeUpTo" +
           std::to_string(info.param.largestLarge / 1024) + "K";
}

INSTANTIATE_TEST_SUITE_P(Segments, SieveAtSizes, testing::ValuesIn(chosenSizes), sizesName);

// --- one-integer operations -------------------------------------------------

TEST_F(WheelBitmap, locatesEveryResidueOfABlock) {
    for (std::int64_t base : {std::int64_t{0}, std::int64_t{30}, std::int64_t{3000000000}}) {
        for (const ExpectedWheelBit& c : expectedWheelBits) {
            std::int64_t n = base + c.residue;
            CandidateLocation at = locateCandidate(n);
            EXPECT_EQ(at.found, 1) << n;
            EXPECT_EQ(at.byteIndex, (n + 1) / 30) << n;
            EXPECT_EQ(at.bit, c.bit) << n;
        }
        for (int residue : {0, 2, 3, 5, 9, 15, 21, 25, 27, 28})
            EXPECT_EQ(locateCandidate(base + residue).found, 0) << base + residue;
    }
}

TEST_F(WheelBitmap, locatesTheExtremesWithoutOverflow) {
    // 2^63 - 1 leaves 7 mod 30; its byte is (2^63 - 1 + 1) / 30.
    CandidateLocation top = locateCandidate(int64Max);
    EXPECT_EQ(top.found, 1);
    EXPECT_EQ(top.bit, 1);
    EXPECT_EQ(top.byteIndex, 307445734561825860);
    EXPECT_EQ(locateCandidate(int64Max - 8).byteIndex, 307445734561825860);  // 29 mod 30
    for (std::int64_t n : {std::int64_t{-1}, std::int64_t{-29}, std::int64_t{-31}, INT64_MIN}) {
        CandidateLocation at = locateCandidate(n);
        EXPECT_EQ(at.found, 0) << n;
        EXPECT_EQ(at.bit, 0) << n;
    }
}

TEST_F(WheelBitmap, nonCandidatesReadAsMarkedAndAreNeverChanged) {
    startJob(100);
    markComposite(25);
    markComposite(-1);
    EXPECT_EQ(testBitmap, std::vector<std::uint8_t>(5, 0));
    EXPECT_EQ(isMarked(25), 1);
    EXPECT_EQ(isMarked(30), 1);
    markComposite(49);
    EXPECT_EQ(lastBytePtr, bitmapBase + 1);
    EXPECT_EQ(isMarked(49), 128);
    EXPECT_EQ(isMarked(91), 0);
    EXPECT_EQ(lastBytePtr, bitmapBase + 3);
}

#if defined(__SANITIZE_ADDRESS__) && !defined(TWINPRIMES_CHECKS)
#error "the sanitized tests run with the invariant checks on (TWINPRIMES_CHECKS)"
#endif

#ifdef TWINPRIMES_CHECKS
// The checked builds stop at a byte beyond the bitmap instead of touching it.
TEST_F(WheelBitmap, byteBeyondTheBitmapStopsTheCheckedBuild) {
    startJob(100);
    EXPECT_DEATH(markComposite(151), "check failed");  // 30 * 5 + 1: byte 5 of bytes 0 to 4
    EXPECT_DEATH(isMarked(173), "check failed");       // 30 * 5 + 23: byte 5 too
}
#endif

TEST_F(WheelBitmap, strikeMultiplesMarksTheOddMultiplesFromThreeTimesP) {
    startJob(100);
    strikeMultiples(7);  // 49, 77, 91 are the candidates among 21, 35, ..., 91
    EXPECT_EQ(testBitmap, (std::vector<std::uint8_t>{0x00, 0x80, 0x40, 0x08, 0x00}));
    strikeMultiples(34);  // 3p = 102 lies above the limit
    strikeMultiples(0);
    strikeMultiples(-7);
    EXPECT_EQ(testBitmap, (std::vector<std::uint8_t>{0x00, 0x80, 0x40, 0x08, 0x00}));
}

TEST_F(WheelBitmap, strikeMultiplesStopsBeforeOverflowAtTheLargestLimit) {
    // The steps near 2^63 - 1 would overflow; 3p and 5p are no candidates,
    // so nothing of the (tiny) bitmap is touched.
    startJob(0);
    beginJob(int64Max);  // the limit alone: the bitmap stays the one byte of limit 0
    strikeMultiples(int64Max / 5);
    strikeMultiples(int64Max / 3);
    strikeMultiples(int64Max);
    EXPECT_EQ(testBitmap, std::vector<std::uint8_t>(1, 0));
}

TEST_F(WheelBitmap, byteCountHoldsEveryLimit) {
    struct Case { std::int64_t limit; std::int64_t bytes; };
    const Case cases[] = {{INT64_MIN, 1}, {-60, 1}, {-1, 1}, {0, 1}, {1, 2}, {30, 2}, {31, 3},
                          {100, 5}, {119, 5}, {120, 5}, {121, 6}, {100000000, 3333335},
                          {int64Max, 307445734561825862}};
    for (const Case& c : cases)
        EXPECT_EQ(bitmapByteCount(c.limit), c.bytes) << c.limit;
}

// --- the finished sieve ------------------------------------------------------

TEST_F(Sieve, leavesTheKnownBytesAndCursor) {
    struct Case { std::int64_t limit; std::vector<std::uint8_t> bytes; std::int64_t cursor; };
    const Case cases[] = {
        {INT64_MIN, {0}, 30},
        {-1, {0}, 30},
        {0, {0}, 30},
        {1, {0, 0}, 60},
        {48, {0, 0, 0}, 60},
        {49, {0, 0x80, 0}, 60},
        {100, {0x00, 0x80, 0x40, 0x08, 0x00}, 60},
        {118, {0x00, 0x80, 0x40, 0x08, 0x00}, 60},
        {119, {0x00, 0x80, 0x40, 0x08, 0x04}, 60},
        {120, {0x00, 0x80, 0x40, 0x08, 0x04}, 60},
    };
    for (const Case& c : cases) {
        startJob(c.limit);
        runSieve();
        EXPECT_EQ(testBitmap, c.bytes) << c.limit;
        EXPECT_EQ(sieveCursor.load(), c.cursor) << c.limit;
        EXPECT_EQ(jobState.load(), Pairing) << c.limit;
    }
}

TEST_F(Sieve, atTheDefaultLimit) {
    startJob(100000000);
    runSieve();
    EXPECT_EQ(testBitmap.size(), 3333335u);
    EXPECT_EQ(sieveCursor.load(), 10050);
    EXPECT_EQ(jobState.load(), Pairing);
    EXPECT_EQ(isMarked(49), 128);
    EXPECT_EQ(isMarked(47), 0);
    EXPECT_EQ(isMarked(99999989), 0);  // the largest prime below 10^8
    EXPECT_NE(isMarked(99999991), 0);  // 7 * 13 * 769 * 1429
}

// Each candidate within the bitmap: set exactly when it is a composite up to the limit.
TEST_F(Sieve, marksExactlyTheCompositesUpToTheLimit) {
    const std::int64_t largest = 3000;
    std::vector<bool> prime(largest + 64);
    for (std::size_t n = 0; n < prime.size(); ++n)
        prime[n] = isPrimeByTrialDivision(static_cast<std::int64_t>(n));
    for (std::int64_t bound = 0; bound <= largest; ++bound) {
        startJob(bound);
        runSieve();
        for (std::int64_t n = 1; n <= 30 * static_cast<std::int64_t>(testBitmap.size()) - 2; n += 2) {
            if (locateCandidate(n).found == 0)
                continue;
            bool composite = n > 1 && !prime[static_cast<std::size_t>(n)];
            ASSERT_EQ(isMarked(n) != 0, composite && n <= bound) << "limit " << bound << ", n " << n;
        }
    }
}

JobOutcome simpleSieveOutcome(std::int64_t forLimit, std::int64_t haltAfterBlock = noSimpleHalt) {
    startJob(forLimit);
    simpleRunSieve(haltAfterBlock);
    return currentOutcome();
}

JobOutcome fastSieveOutcome(std::int64_t forLimit) {
    startJob(forLimit);
    runSieve();
    return currentOutcome();
}

std::vector<std::int64_t> limitsAroundTheEdges() {
    std::vector<std::int64_t> limits;
    for (std::int64_t k : {1, 2, 3, 4, 100, 1001, 33333, 66667})
        for (std::int64_t d = -2; d <= 2; ++d)
            limits.push_back(30 * k + d);
    // Squares of primes, where a prime's first multiple enters the limit;
    // from 113 * 113 on the first batch holds all primes its patterns lay.
    for (std::int64_t p : {7, 11, 53, 59, 61, 113, 181, 997, 1009, 3163})
        for (std::int64_t d = -1; d <= 1; ++d)
            limits.push_back(p * p + d);
    limits.push_back(1 << 20);
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 5; ++i)
        limits.push_back(static_cast<std::int64_t>(random() % 10000000));
    return limits;
}

TEST_P(SieveAtSizes, equalsTheSimpleSieveAtEveryEdge) {
    for (std::int64_t bound = 0; bound <= 1500; ++bound)
        ASSERT_TRUE(sameOutcome(simpleSieveOutcome(bound), fastSieveOutcome(bound))) << "limit " << bound;
    for (std::int64_t bound : limitsAroundTheEdges())
        EXPECT_TRUE(sameOutcome(simpleSieveOutcome(bound), fastSieveOutcome(bound))) << "limit " << bound;
}

// --- halts ------------------------------------------------------------------

TEST_F(Sieve, enteredWithTheFlagSetDoesByteZeroAndBlockOne) {
    for (std::int64_t bound : {1, 59, 100, 3481, 100000, 10000000}) {
        JobOutcome simple = simpleSieveOutcome(bound, 1);
        EXPECT_EQ(simple.sieveCursor, 30);
        startJob(bound);
        haltFlag = 1;
        runSieve();
        EXPECT_EQ(jobState.load(), Sieving) << bound;
        EXPECT_TRUE(sameOutcome(simple, currentOutcome())) << "limit " << bound;
    }
    startJob(0);
    haltFlag = 1;
    runSieve();
    EXPECT_EQ(sieveCursor.load(), 30);
    EXPECT_EQ(jobState.load(), Pairing);
}

// The batch hook's view: the cursor at each batch, and a halt after batch haltAtBatch.
std::vector<std::int64_t> batchCursors;
std::size_t haltAtBatch = 0;

void recordBatchAndMaybeHalt() {
    batchCursors.push_back(sieveCursor.load());
    if (batchCursors.size() == haltAtBatch)
        haltFlag = 1;
}

JobOutcome fastSieveHaltedAfterBatch(std::int64_t forLimit, std::size_t batch) {
    startJob(forLimit);
    batchCursors.clear();
    haltAtBatch = batch;
    SeamGuard<SieveBatchHook> batches{afterSieveBatchSeam, recordBatchAndMaybeHalt};
    runSieve();
    return currentOutcome();
}

TEST_P(SieveAtSizes, progressRisesBatchByBatchToTheLastBlock) {
    JobOutcome finished = fastSieveHaltedAfterBatch(10000000, 0);
    ASSERT_GE(batchCursors.size(), 4u) << "the halt tests below need several batches";
    EXPECT_EQ(batchCursors.front(), 30);
    for (std::size_t i = 1; i < batchCursors.size(); ++i)
        EXPECT_GT(batchCursors[i], batchCursors[i - 1]);
    EXPECT_EQ(batchCursors.back(), 3180);  // last block base under the bound 3191
    EXPECT_EQ(finished.sieveCursor, 3210);
}

// A halt after any batch leaves the simple sieve's state after that batch's last block.
TEST_P(SieveAtSizes, haltAfterAnyBatchMatchesTheSimpleSieve) {
    for (std::int64_t bound : {3601, 123457, 2000003, 10000019}) {
        fastSieveHaltedAfterBatch(bound, 0);
        const std::size_t batches = batchCursors.size();
        for (std::size_t batch = 1; batch <= batches; ++batch) {
            JobOutcome halted = fastSieveHaltedAfterBatch(bound, batch);
            ASSERT_EQ(halted.jobState, Sieving);
            ASSERT_EQ(halted.sieveCursor % 30, 0);
            JobOutcome simple = simpleSieveOutcome(bound, halted.sieveCursor / 30);
            EXPECT_TRUE(sameOutcome(simple, halted)) << "limit " << bound << ", batch " << batch;
        }
    }
}
}  // namespace
