// The pair search: the known report by limit, every limit up to a few
// thousand against trial division, the halts against the simple sieve's
// pair search, the default limit, and the line text against formatPlain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/number_text.h"
#include "engine/pair_text.h"
#include "engine/sieve.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/simple_sieve.h"

namespace {
class PairSearch : public EngineTest {
protected:
    // A pair search at forLimit over a bitmap with every bit set: no pair
    // beyond the four fixed ones below 30.
    void startWithoutPairs(std::int64_t forLimit) {
        startJob(forLimit);
        std::fill(testBitmap.begin(), testBitmap.end(), std::uint8_t{0xFF});
        jobState = Pairing;
    }
};

const std::vector<std::string> firstPairs = {"3 5",   "5 7",   "11 13", "17 19",
                                             "29 31", "41 43", "59 61", "71 73"};

std::vector<std::string> firstLines(std::size_t count) {
    return std::vector<std::string>(firstPairs.begin(), firstPairs.begin() + static_cast<std::ptrdiff_t>(count));
}

void sieveAndPair(std::int64_t forLimit) {
    startJob(forLimit);
    runSieve();
    writeTwinPairs(collectLine);
}

TEST_F(PairSearch, knownReportByLimit) {
    struct Row { std::int64_t from, to; std::size_t lines; };
    const Row rows[] = {{0, 4, 0},   {5, 6, 1},   {7, 12, 2},  {13, 18, 3}, {19, 30, 4},
                        {31, 42, 5}, {43, 60, 6}, {61, 72, 7}, {73, 102, 8}};
    for (const Row& row : rows) {
        for (std::int64_t bound = row.from; bound <= row.to; ++bound) {
            sieveAndPair(bound);
            EXPECT_EQ(reportedLines, firstLines(row.lines)) << "limit " << bound;
            EXPECT_EQ(pairCount.load(), static_cast<std::int64_t>(row.lines)) << "limit " << bound;
            EXPECT_EQ(jobState.load(), Finished) << "limit " << bound;
        }
    }
}

// The cursor is untouched below 30, and ends at L - 1 or L (the tail's end).
std::int64_t expectedFinalPairCursor(std::int64_t bound) {
    if (bound < 30)
        return 0;
    return bound % 2 == 0 ? bound - 1 : bound;
}

TEST_F(PairSearch, everyLimitUpToAFewThousandMatchesTrialDivision) {
    const std::int64_t largest = 4000;
    std::vector<std::int64_t> smallerMembers;
    for (std::int64_t p = 2; p + 2 <= largest; ++p)
        if (isPrimeByTrialDivision(p) && isPrimeByTrialDivision(p + 2))
            smallerMembers.push_back(p);
    std::vector<std::string> expected;
    for (std::int64_t bound = 0; bound <= largest; ++bound) {
        if (expected.size() < smallerMembers.size() && smallerMembers[expected.size()] + 2 == bound)
            expected.push_back(std::to_string(bound - 2) + " " + std::to_string(bound));
        sieveAndPair(bound);
        ASSERT_EQ(reportedLines, expected) << "limit " << bound;
        ASSERT_EQ(pairCount.load(), static_cast<std::int64_t>(expected.size())) << "limit " << bound;
        ASSERT_EQ(pairCursor.load(), expectedFinalPairCursor(bound)) << "limit " << bound;
        ASSERT_EQ(jobState.load(), Finished) << "limit " << bound;
    }
}

TEST_F(PairSearch, defaultLimitGivesTheKnownReport) {
    sieveAndPair(100000000);
    EXPECT_EQ(testBitmap.size(), 3333335u);
    EXPECT_EQ(pairCount.load(), 440312);
    ASSERT_EQ(reportedLines.size(), 440312u);
    EXPECT_EQ(reportedLines.back(), "99999587 99999589");
    EXPECT_EQ(pairCursor.load(), 99999999);
}

// --- halts ------------------------------------------------------------------

struct EntryCase { std::int64_t limit; std::size_t lines; std::int64_t pairCursor; std::int16_t jobState; };

TEST_F(PairSearch, enteredWithTheFlagSet) {
    // Up to 30 the flag is never read; from 31 to 59 the first tail step is
    // made, from 60 on block 1. The bitmap comes from a halted sieve.
    const EntryCase cases[] = {{4, 0, 0, Finished},   {19, 4, 0, Finished}, {30, 4, 29, Finished},
                               {31, 5, 29, Sieving},  {59, 5, 29, Sieving}, {60, 6, 30, Sieving},
                               {1000, 6, 30, Sieving}, {10000000, 6, 30, Sieving}};
    for (const EntryCase& c : cases) {
        startJob(c.limit);
        haltFlag = 1;
        runSieve();
        writeTwinPairs(collectLine);
        EXPECT_EQ(reportedLines, firstLines(c.lines)) << c.limit;
        EXPECT_EQ(pairCount.load(), static_cast<std::int64_t>(c.lines)) << c.limit;
        EXPECT_EQ(pairCursor.load(), c.pairCursor) << c.limit;
        EXPECT_EQ(jobState.load(), c.jobState) << c.limit;
    }
}

// A Stop that arrives while line number haltAtLine is being written.
std::size_t haltAtLine = 0;

void collectLineAndMaybeHalt(const char* text, std::size_t length) {
    collectLine(text, length);
    if (reportedLines.size() == haltAtLine)
        haltFlag = 1;
}

JobOutcome pairsHaltedAtLine(std::int64_t forLimit, std::size_t line, void (*search)(ReportLineSink)) {
    startJob(forLimit);
    runSieve();
    haltAtLine = line;
    search(collectLineAndMaybeHalt);
    return currentOutcome();
}

TEST_F(PairSearch, haltDuringTheSearchMatchesTheSimpleSearch) {
    // Lines 5 and 6 share block 1, 7 and 8 block 2, 9 and 10 block 3: a halt
    // at the first of them still writes the second. The last two lines of
    // 1003363 and 3004063 come from the tail, each with a look at the flag.
    for (std::int64_t bound : {1000, 1003363, 3004063}) {
        sieveAndPair(bound);
        const std::size_t total = reportedLines.size();
        for (std::size_t line : {std::size_t{1}, std::size_t{5}, std::size_t{6}, std::size_t{7},
                                 std::size_t{9}, std::size_t{10}, total / 2, total - 2, total - 1, total}) {
            JobOutcome simple = pairsHaltedAtLine(bound, line, simpleWriteTwinPairs);
            JobOutcome fast = pairsHaltedAtLine(bound, line, writeTwinPairs);
            EXPECT_TRUE(sameOutcome(simple, fast)) << "limit " << bound << ", line " << line;
        }
    }
}

TEST_F(PairSearch, haltIsSeenWithinAFewThousandBlocksWithoutPairs) {
    // A bitmap with every bit set has no pair: the flag must still be read.
    startWithoutPairs(10000000);
    haltFlag = 1;
    writeTwinPairs(collectLine);
    EXPECT_EQ(reportedLines, firstLines(4));
    EXPECT_EQ(jobState.load(), Pairing);
    EXPECT_EQ(pairCursor.load() % 30, 0);
    EXPECT_LE(pairCursor.load(), 30 * 10000);
}

// A run without pairs up to the main loop's last block (limit 10^5: blocks 1
// to 3332, fewer than the search passes between two looks), entered with the
// flag set: the flag is first seen after that block, so the state must be the
// one the block-by-block search leaves when it sees the flag there, which a
// pair of that block raising it shows.
TEST_F(PairSearch, haltSeenAtTheEndOfARunWithoutPairs) {
    const std::int64_t bound = 100000;
    const std::int64_t lastBlock = bound / 30 - 1;
    startWithoutPairs(bound);
    testBitmap[lastBlock] = 0xF3;  // (30 b - 1, 30 b + 1) free
    haltAtLine = 5;
    simpleWriteTwinPairs(collectLineAndMaybeHalt);
    const std::int64_t seenAfterLastBlock = pairCursor.load();

    startWithoutPairs(bound);
    haltFlag = 1;
    writeTwinPairs(collectLine);
    EXPECT_EQ(reportedLines, firstLines(4));
    EXPECT_EQ(pairCursor.load(), seenAfterLastBlock);
    EXPECT_EQ(jobState.load(), Pairing);
}

// --- the line text ----------------------------------------------------------

std::string plainPairLine(std::int64_t p) {
    return formatPlain(static_cast<long double>(p)) + " " + formatPlain(static_cast<long double>(p + 2));
}

std::string fastPairLine(std::int64_t p) {
    char line[pairLineCapacity];
    return std::string(line, formatPairLine(p, line));
}

// One cache across all values, in their order: ascending runs across the
// cache's ranges of 10^4, jumps back down, and the general paths at both ends.
std::string cachedPairLine(PairTextCache& cache, std::int64_t p) {
    char line[pairLineCapacity];
    return std::string(line, formatPairLine(cache, p, line));
}

TEST(PairText, equalsThePlainNumberText) {
    std::vector<std::int64_t> values;
    for (std::int64_t p = 0; p <= 1000000; p += p < 20000 ? 1 : 37)
        values.push_back(p);
    for (std::int64_t power = 10;; power *= 10) {
        for (std::int64_t d = -3; d <= 3; ++d)
            values.push_back(power + d);
        if (power > INT64_MAX / 10)
            break;
    }
    for (std::int64_t p : {999999999999997, 999999999999998, 999999999999999, 1000000000000000,
                           INT64_MAX - 2, INT64_MAX - 3, std::int64_t{-5}, INT64_MIN})
        values.push_back(p);
    std::mt19937_64 random(77);
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::min<std::int64_t>(static_cast<std::int64_t>(random() >> (1 + i % 50)), INT64_MAX - 2));
    PairTextCache cache;
    for (std::int64_t p : values) {
        ASSERT_EQ(fastPairLine(p), plainPairLine(p)) << p;
        ASSERT_EQ(cachedPairLine(cache, p), plainPairLine(p)) << p;
    }
}
}  // namespace
