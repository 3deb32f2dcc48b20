// The batch plan weighs each prime by the work it adds per byte of bitmap:
// p strikes about 8 / p marks per byte, and a mark costs more the larger p
// is (fewer whole turns of the wheel per segment, a segment in a slower
// cache); a prime also costs one visit per segment even when it has no
// multiple there. A batch closes once its weight reaches the budget, at the
// end of the block of its last prime.
#include "engine/sieve_batches.h"

#include <cmath>

#include "engine/wheel_layout.h"

namespace {
// Work of one batch, in marks of the smallest struck primes per byte of
// bitmap. Measured: one such unit costs about 0.15 s at 10^10 on x86-64 and
// 0.2 s in the 32-bit build, so a batch stays near 0.3 s at 10^10 and near
// 0.03 s at 10^9.
constexpr double batchBudget = 1.5;

// A visit of a prime to a segment costs about as much as this many marks.
constexpr double visitCost = 4.0;

// The cost of a mark of p relative to one of the smallest struck primes.
double markCost(std::uint32_t p) {
    return 1 + std::log2(p / 64.0) / 5;
}

double weightOf(std::uint32_t p) {
    return 8.0 / p * markCost(p) + visitCost / static_cast<double>(segmentBytesFor(p));
}

// Whether a batch may close after primes[i]: its block is complete there.
bool blockEndsAfter(const std::vector<std::uint32_t>& primes, std::size_t i) {
    return i + 1 == primes.size() || wheelByteOf(primes[i + 1]) != wheelByteOf(primes[i]);
}
}  // namespace

std::vector<SieveBatch> planSieveBatches(const std::vector<std::uint32_t>& primes,
                                         std::int64_t lastBlock) {
    std::vector<SieveBatch> batches;
    if (lastBlock < 2)
        return batches;
    double weight = 0;
    std::size_t batchSegment = primes.empty() ? 0 : segmentBytesFor(primes[0]);
    for (std::size_t i = 0; i + 1 < primes.size(); ++i) {
        weight += weightOf(primes[i]);
        bool segmentChanges = segmentBytesFor(primes[i + 1]) != batchSegment;
        if ((weight >= batchBudget || segmentChanges) && blockEndsAfter(primes, i)) {
            batches.push_back(SieveBatch{i + 1, wheelByteOf(primes[i])});
            weight = 0;
            batchSegment = segmentBytesFor(primes[i + 1]);
        }
    }
    batches.push_back(SieveBatch{primes.size(), lastBlock});
    return batches;
}
