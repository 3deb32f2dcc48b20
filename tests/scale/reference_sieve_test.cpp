// Random limits up to 10^9 against the reference sieve library: the job's
// pair count and its last report line must equal the library's count of twin
// primes up to the limit and its largest pair (p, p + 2) with p + 2 within it.
// The limits are drawn from a seed that is printed (and may be given in
// TWINPRIMES_SEED), so that a failure can be repeated. TWINPRIMES_LONG=1
// draws a few hundred limits up to 10^9 instead of a handful.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <primesieve.hpp>
#include <random>
#include <string>

#include "engine/sieve.h"
#include "tests/engine/engine_fixture.h"

namespace {
// The seed of this run's limits, drawn once unless TWINPRIMES_SEED gives it.
std::uint64_t runSeed() {
    static const std::uint64_t seed = [] {
        const char* given = std::getenv("TWINPRIMES_SEED");
        if (given != nullptr && *given != '\0') return std::uint64_t{std::strtoull(given, nullptr, 10)};
        std::random_device entropy;
        return std::uint64_t{entropy()} << 32 | entropy();
    }();
    return seed;
}

bool longMode() {
    const char* flag = std::getenv("TWINPRIMES_LONG");
    return flag != nullptr && std::string(flag) == "1";
}

// What a job leaves that the reference can tell: the count and the last line.
struct PairSummary {
    std::int64_t count;
    std::string lastLine;
};

// The last line the sink has seen; the lines themselves are not kept.
std::string lastLineSeen;

void keepLastLine(const char* text, std::size_t length) { lastLineSeen.assign(text, length); }

PairSummary engineSummary(std::int64_t bound) {
    startJob(bound);
    lastLineSeen.clear();
    runSieve();
    writeTwinPairs(keepLastLine);
    EXPECT_EQ(jobState.load(), Finished) << "limit " << bound;
    return PairSummary{pairCount.load(), lastLineSeen};
}

// The largest twin pair within the bound, found walking the primes down from it.
std::string referenceLastLine(std::uint64_t bound) {
    primesieve::iterator primes(bound, 0);
    std::uint64_t larger = primes.prev_prime();
    for (std::uint64_t smaller = primes.prev_prime(); smaller != 0; smaller = primes.prev_prime()) {
        if (larger - smaller == 2) return std::to_string(smaller) + " " + std::to_string(larger);
        larger = smaller;
    }
    return "";
}

PairSummary referenceSummary(std::int64_t bound) {
    const auto top = static_cast<std::uint64_t>(bound);
    return PairSummary{static_cast<std::int64_t>(primesieve::count_twins(0, top)),
                       referenceLastLine(top)};
}

void expectSameAsReference(std::int64_t bound) {
    PairSummary engine = engineSummary(bound);
    PairSummary reference = referenceSummary(bound);
    EXPECT_EQ(engine.count, reference.count) << "limit " << bound;
    EXPECT_EQ(engine.lastLine, reference.lastLine) << "limit " << bound;
}

// The limits of one test, each drawn from the run's seed and the test's own
// salt, so that the tests draw different limits.
class RandomLimits : public EngineTest {
protected:
    void SetUp() override {
        std::cout << "seed " << runSeed() << " (TWINPRIMES_SEED=" << runSeed() << " repeats it)\n";
        RecordProperty("seed", std::to_string(runSeed()));
    }

    std::mt19937_64 drawer(std::uint64_t salt) const { return std::mt19937_64(runSeed() ^ salt); }
};

// Small limits are where the fixed pairs, the tail and the last bytes meet,
// so half the limits below 10^7 are spread evenly over their digit counts.
TEST_F(RandomLimits, belowTenMillion) {
    SCOPED_TRACE("seed " + std::to_string(runSeed()));
    std::mt19937_64 draw = drawer(1);
    std::uniform_real_distribution<double> digits(0.0, 7.0);
    std::uniform_int_distribution<std::int64_t> even(0, 10000000);
    for (int i = 0; i < 145; ++i) {
        expectSameAsReference(static_cast<std::int64_t>(std::pow(10.0, digits(draw))));
        expectSameAsReference(even(draw));
    }
}

TEST_F(RandomLimits, upToOneBillion) {
    SCOPED_TRACE("seed " + std::to_string(runSeed()));
    std::mt19937_64 draw = drawer(2);
    std::uniform_int_distribution<std::int64_t> any(10000000, 1000000000);
    const int count = longMode() ? 300 : 10;
    for (int i = 0; i < count; ++i) expectSameAsReference(any(draw));
    expectSameAsReference(1000000000);
}

// The reference walk itself, on limits whose answer is known.
TEST(ReferenceSieve, lastPairAndCountOfKnownLimits) {
    EXPECT_EQ(referenceLastLine(100000000), "99999587 99999589");
    EXPECT_EQ(referenceLastLine(5), "3 5");
    EXPECT_EQ(referenceLastLine(4), "");
    EXPECT_EQ(primesieve::count_twins(0, 100000000), 440312u);
    EXPECT_EQ(primesieve::count_twins(0, 6), 1u);
}
}  // namespace
