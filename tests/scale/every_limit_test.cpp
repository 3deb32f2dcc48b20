// Every limit from 0 to 10^5 against one independent reference: a sieve of
// Eratosthenes with one byte per integer, written here without the wheel.
// For each limit the engine runs a whole job on a bitmap of exactly its size,
// and its report lines, pair count and finished bitmap must equal the
// reference's pairs and composites up to that limit. The range is split into
// shards, so that ctest runs them side by side: the sanitized build, about
// five times slower, then also checks every limit within seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sieve.h"
#include "tests/engine/engine_fixture.h"

namespace {
// The largest limit checked.
constexpr std::int64_t largestLimit = 100000;

// Limits per shard; each shard is a test of its own.
constexpr std::int64_t shardLimits = 10000;

// The reference: composite[n] for every n the largest bitmap describes
// (its last byte reaches 30 above the limit), with 0 and 1 not prime.
std::vector<bool> referenceComposites() {
    const std::size_t top = static_cast<std::size_t>(largestLimit) + 60;
    std::vector<bool> composite(top + 1, false);
    composite[0] = composite[1] = true;
    for (std::size_t p = 2; p * p <= top; ++p)
        if (!composite[p])
            for (std::size_t m = p * p; m <= top; m += p) composite[m] = true;
    return composite;
}

// The reference's verdict on every integer the checks look at.
const std::vector<bool> composite = referenceComposites();

// Lines «p p+2» of every twin pair with p + 2 up to the largest limit, ascending.
std::vector<std::string> referenceLines() {
    std::vector<std::string> lines;
    for (std::int64_t p = 2; p + 2 <= largestLimit; ++p)
        if (!composite[p] && !composite[p + 2])
            lines.push_back(std::to_string(p) + " " + std::to_string(p + 2));
    return lines;
}

// The reference report of the largest limit; smaller limits take a prefix.
const std::vector<std::string> allLines = referenceLines();

// The candidates' offsets from 30k by bit, from value 1 to 128: the layout
// that the backing file's bytes must follow.
constexpr int offsetOfBit[8] = {7, 23, -1, 1, 11, 13, 17, 19};

// Byte k of the bitmap of a limit: the bits of the composites from 7 up to it.
std::uint8_t referenceByte(std::int64_t k, std::int64_t bound) {
    std::uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
        std::int64_t n = 30 * k + offsetOfBit[bit];
        if (n >= 7 && n <= bound && composite[static_cast<std::size_t>(n)])
            byte = static_cast<std::uint8_t>(byte | 1 << bit);
    }
    return byte;
}

// The reference bitmap of the largest limit; a smaller limit's bitmap is its
// first bytes, except that the last two lose their bits above that limit.
std::vector<std::uint8_t> referenceBitmap() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((largestLimit + 29) / 30 + 1));
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = referenceByte(static_cast<std::int64_t>(k), largestLimit);
    return bytes;
}

// The reference backing file of the largest limit.
const std::vector<std::uint8_t> fullBitmap = referenceBitmap();

// What the line sink has seen in the current job: lines, and the first one
// that differs from the reference (-1: none).
std::size_t linesSeen = 0;
std::int64_t firstWrongLine = -1;

// Compares each line as it comes instead of keeping it: 10^5 jobs hand out
// some 6 * 10^7 lines in all.
void compareLine(const char* text, std::size_t length) {
    const bool known = linesSeen < allLines.size();
    if (firstWrongLine < 0 &&
        (!known || allLines[linesSeen].size() != length ||
         std::memcmp(allLines[linesSeen].data(), text, length) != 0))
        firstWrongLine = static_cast<std::int64_t>(linesSeen);
    ++linesSeen;
}

// Lines of the reference with p + 2 up to the limit.
std::size_t expectedLineCount(std::int64_t bound) {
    std::size_t count = 0;
    while (count < allLines.size() && std::stoll(allLines[count]) + 2 <= bound) ++count;
    return count;
}

testing::AssertionResult bitmapMatches(std::int64_t bound) {
    const std::int64_t size = (bound + 29) / 30 + 1;
    if (static_cast<std::int64_t>(testBitmap.size()) != size)
        return testing::AssertionFailure() << "bitmap of " << testBitmap.size() << " bytes";
    for (std::int64_t k = 0; k < size; ++k) {
        std::uint8_t expected = 30 * k + 23 <= bound ? fullBitmap[k] : referenceByte(k, bound);
        if (testBitmap[static_cast<std::size_t>(k)] != expected)
            return testing::AssertionFailure() << "byte " << k << " is " << int{testBitmap[k]}
                                               << ", expected " << int{expected};
    }
    return testing::AssertionSuccess();
}

// One whole job at the limit, checked against the reference.
testing::AssertionResult jobMatches(std::int64_t bound, std::size_t expectedLines) {
    startJob(bound);
    linesSeen = 0;
    firstWrongLine = -1;
    runSieve();
    writeTwinPairs(compareLine);
    if (firstWrongLine >= 0)
        return testing::AssertionFailure() << "limit " << bound << ": line " << firstWrongLine
                                           << " differs";
    if (linesSeen != expectedLines || pairCount.load() != static_cast<std::int64_t>(expectedLines))
        return testing::AssertionFailure() << "limit " << bound << ": " << linesSeen << " lines, pairCount "
                                           << pairCount.load() << ", expected " << expectedLines;
    if (jobState.load() != Finished)
        return testing::AssertionFailure() << "limit " << bound << ": job state " << jobState.load();
    testing::AssertionResult bitmap = bitmapMatches(bound);
    if (!bitmap)
        return testing::AssertionFailure() << "limit " << bound << ": " << bitmap.message();
    return testing::AssertionSuccess();
}

class EveryLimit : public EngineTest, public testing::WithParamInterface<std::int64_t> {};

TEST_P(EveryLimit, jobEqualsTheReference) {
    const std::int64_t first = GetParam();
    const std::int64_t last = std::min(first + shardLimits - 1, largestLimit);
    std::size_t expectedLines = expectedLineCount(first - 1);
    for (std::int64_t bound = first; bound <= last; ++bound) {
        // A pair joins the report at the limit equal to its larger member.
        if (expectedLines < allLines.size() && std::stoll(allLines[expectedLines]) + 2 == bound)
            ++expectedLines;
        ASSERT_TRUE(jobMatches(bound, expectedLines));
    }
}

std::vector<std::int64_t> shardStarts() {
    std::vector<std::int64_t> starts;
    for (std::int64_t first = 0; first <= largestLimit; first += shardLimits) starts.push_back(first);
    return starts;
}

std::string shardName(const testing::TestParamInfo<std::int64_t>& shard) {
    return "from" + std::to_string(shard.param);
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryLimit, testing::ValuesIn(shardStarts()), shardName);

// The reference itself, against figures known independently of it.
TEST(EveryLimitReference, holdsTheKnownCounts) {
    EXPECT_EQ(allLines.size(), 1224u);
    EXPECT_EQ(allLines.front(), "3 5");
    EXPECT_EQ(allLines.back(), "99989 99991");
    EXPECT_EQ(expectedLineCount(1000), 35u);
}
}  // namespace
