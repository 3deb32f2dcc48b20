// The wheel bitmap's operations on one integer, as the simple block-by-block
// sieve and pair search use them. The fast paths (sieve.cpp, twin_pairs.cpp)
// work on whole bytes instead, but leave the same bytes.
#include "engine/wheel_bitmap.h"

#include "engine/checks.h"
#include "engine/shared_state.h"
#include "engine/wheel_layout.h"

std::uint8_t* bitmapBase = nullptr;
std::uint8_t* lastBytePtr = nullptr;

const std::uint8_t bitOfResidue[30] = {
    wheelBitOf(0),  wheelBitOf(1),  wheelBitOf(2),  wheelBitOf(3),  wheelBitOf(4),
    wheelBitOf(5),  wheelBitOf(6),  wheelBitOf(7),  wheelBitOf(8),  wheelBitOf(9),
    wheelBitOf(10), wheelBitOf(11), wheelBitOf(12), wheelBitOf(13), wheelBitOf(14),
    wheelBitOf(15), wheelBitOf(16), wheelBitOf(17), wheelBitOf(18), wheelBitOf(19),
    wheelBitOf(20), wheelBitOf(21), wheelBitOf(22), wheelBitOf(23), wheelBitOf(24),
    wheelBitOf(25), wheelBitOf(26), wheelBitOf(27), wheelBitOf(28), wheelBitOf(29),
};

// A negative n has a negative remainder (division truncates toward zero),
// which no bit stands for: no negative n is a candidate.
CandidateLocation locateCandidate(std::int64_t n) {
    std::int64_t remainder = n % 30;
    std::uint8_t bit = remainder < 0 ? 0 : bitOfResidue[remainder];
    if (bit == 0)
        return CandidateLocation{0, wheelByteOf(n), 0};
    return CandidateLocation{1, wheelByteOf(n), bit};
}

namespace {
// The byte of a candidate, which must lie within the bitmap of the limit.
std::uint8_t* locatedByte(const CandidateLocation& location) {
    TWINPRIMES_ASSERT(location.byteIndex >= 0 && location.byteIndex < bitmapByteCount(limit));
    return bitmapBase + location.byteIndex;
}
}  // namespace

void markComposite(std::int64_t n) {
    CandidateLocation location = locateCandidate(n);
    if (location.found == 0)
        return;
    lastBytePtr = locatedByte(location);
    *lastBytePtr = static_cast<std::uint8_t>(*lastBytePtr | location.bit);
}

std::uint8_t isMarked(std::int64_t n) {
    CandidateLocation location = locateCandidate(n);
    if (location.found == 0)
        return 1;
    lastBytePtr = locatedByte(location);
    return static_cast<std::uint8_t>(*lastBytePtr & location.bit);
}

// The step to the next odd multiple is taken only while it stays within the
// bound, so that m + 2p never overflows near the largest limit. A p below 1
// has no odd multiples above itself and marks nothing.
void strikeMultiples(std::int64_t p) {
    const std::int64_t bound = limit;
    if (p < 1 || p > bound / 3)
        return;
    const std::int64_t step = 2 * p;
    std::int64_t m = 3 * p;
    for (;;) {
        markComposite(m);
        if (bound - m < step)
            return;
        m += step;
    }
}

std::int64_t bitmapByteCount(std::int64_t forLimit) {
    if (forLimit < 0)
        return 1;
    return forLimit / 30 + (forLimit % 30 + 29) / 30 + 1;
}
