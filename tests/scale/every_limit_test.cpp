// Every limit from 0 to 10^5 against one independent reference, the tests'
// plain sieve of a flag per integer (tests/support/plain_sieve.h).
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
#include "tests/support/plain_sieve.h"

namespace {
// The largest limit checked.
constexpr std::int64_t largestLimit = 100000;

// Limits per shard; each shard is a test of its own.
constexpr std::int64_t shardLimits = 10000;

// The reference's primes up to the largest limit.
const std::vector<bool> primes = primesUpTo(largestLimit);

// Lines «p p+2» of every twin pair with p + 2 up to the largest limit,
// ascending: the reference report of the largest limit cut at its line ends.
std::vector<std::string> referenceLines() {
    const std::string report = referenceReport(primes, largestLimit);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = report.find("\r\n"); end != std::string::npos;
         end = report.find("\r\n", start)) {
        lines.push_back(report.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The reference report of the largest limit; smaller limits take a prefix.
const std::vector<std::string> allLines = referenceLines();

// The reference backing file of the largest limit; a smaller limit's bitmap
// is its first bytes, except that the last two lose their bits above that limit.
const std::string fullBitmap = referenceBitmap(primes, largestLimit);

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

// Byte k holds the integers up to 30k + 28: when that is within the limit,
// the byte is the full bitmap's.
testing::AssertionResult bitmapMatches(std::int64_t bound) {
    const std::int64_t size = bitmapFileSize(bound);
    if (static_cast<std::int64_t>(testBitmap.size()) != size)
        return testing::AssertionFailure() << "bitmap of " << testBitmap.size() << " bytes";
    for (std::int64_t k = 0; k < size; ++k) {
        std::uint8_t expected = 30 * k + 28 <= bound
                                    ? static_cast<std::uint8_t>(fullBitmap[static_cast<std::size_t>(k)])
                                    : referenceBitmapByte(primes, k, bound);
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
