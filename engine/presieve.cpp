// Presieving: five patterns cover the thirteen primes from 7 to 53, about a
// third of all marks of a sieve, and seven more the fourteen from 59 to 113,
// another tenth. ORing a pattern in costs a fraction of a cycle per byte,
// striking costs about a cycle per mark.
#include "engine/presieve.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include <utility>

#include "engine/wheel_layout.h"

namespace {
// The groups, chosen so that every period stays below 20 kilobytes; 1 fills a group up.
using PrimeGroup = std::uint32_t[4];
constexpr PrimeGroup presieveGroups[presieveGroupCount] = {
    {7, 11, 13, 17}, {19, 23, 29, 1}, {31, 37, 1, 1}, {41, 43, 1, 1}, {47, 53, 1, 1},
};
constexpr PrimeGroup firstBatchGroups[firstBatchGroupCount] = {
    {59, 61, 1, 1}, {67, 71, 1, 1}, {73, 79, 1, 1}, {83, 89, 1, 1}, {97, 101, 1, 1}, {103, 107, 1, 1}, {109, 113, 1, 1},
};

constexpr std::size_t primesIn(const PrimeGroup* groups, int count) {
    std::size_t primes = 0;
    for (int g = 0; g < count; ++g)
        for (std::uint32_t p : groups[g])
            primes += p > 1;
    return primes;
}
static_assert(primesIn(firstBatchGroups, firstBatchGroupCount) == firstBatchPatternPrimes,
              "the first batch's patterns cover the primes the sieve leaves them");

std::size_t periodOf(const PrimeGroup& group) {
    std::size_t period = 1;
    for (std::uint32_t p : group)
        period *= p;
    return period;
}

// The first byte k >= 0 whose integer 30k + offset is a positive multiple of p.
std::size_t firstMultipleByte(std::uint32_t p, int offset) {
    std::size_t k = 0;
    while (static_cast<std::int64_t>(30 * k) + offset <= 0 || (30 * k + p + offset) % p != 0)
        ++k;
    return k;
}

// Sets the bits of the multiples of p in pattern[0, length): every p bytes per bit.
void markPatternMultiples(std::uint8_t* pattern, std::size_t length, std::uint32_t p) {
    for (int bit = 0; bit < 8; ++bit)
        for (std::size_t k = firstMultipleByte(p, wheelBitOffset[bit]); k < length; k += p)
            pattern[k] = static_cast<std::uint8_t>(pattern[k] | (1u << bit));
}

template <int Groups>
void buildPatterns(PresievePatterns<Groups>& patterns, const PrimeGroup (&groups)[Groups],
                   std::size_t bitmapBytes, std::size_t longestSegment) {
    patterns.bytes.clear();
    for (int g = 0; g < Groups; ++g) {
        std::size_t period = periodOf(groups[g]);
        // A segment reads from its start's phase in the period on, and never
        // beyond the bitmap's own length.
        std::size_t length = std::min(period + longestSegment, bitmapBytes);
        std::size_t start = patterns.bytes.size();
        patterns.start[g] = start;
        patterns.period[g] = period;
        patterns.bytes.resize(start + length, 0);
        for (std::uint32_t p : groups[g])
            if (p > 1)
                markPatternMultiples(patterns.bytes.data() + start, length, p);
    }
}

__m128i loadBlock(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

// The patterns' 16 bytes at i, each pattern read from its own source.
template <std::size_t... G>
__m128i blockUnionAt(const std::uint8_t* const* source, std::size_t i, std::index_sequence<G...>) {
    return (loadBlock(source[G] + i) | ...);
}

template <std::size_t... G>
std::uint8_t byteUnionAt(const std::uint8_t* const* source, std::size_t i, std::index_sequence<G...>) {
    return static_cast<std::uint8_t>((source[G][i] | ...));
}

// The union of the patterns over the segment of length bytes from byte
// firstByte, ORed with the segment's own bytes when Keep; else the segment
// is written and never read, in stores that go past the caches: a fresh
// page that is read before it is written is faulted in twice, and such a
// store does not first read its line, which at 10^10 none of the caches holds.
template <int Groups, bool Keep>
void layPatterns(const PresievePatterns<Groups>& patterns, std::uint8_t* segment, std::int64_t firstByte,
                 std::size_t length) {
    const std::uint8_t* source[Groups];
    for (int g = 0; g < Groups; ++g)
        source[g] = patterns.bytes.data() + patterns.start[g] +
                    static_cast<std::size_t>(firstByte % static_cast<std::int64_t>(patterns.period[g]));
    constexpr auto groups = std::make_index_sequence<Groups>{};
    auto layByte = [&](std::size_t i) {
        segment[i] = static_cast<std::uint8_t>((Keep ? segment[i] : 0) | byteUnionAt(source, i, groups));
    };
    // Byte by byte up to the segment's first 16-byte boundary, which the
    // aligned stores need; then the deliberate hot loop, sixteen bytes of
    // all patterns per pass; then the rest byte by byte.
    std::size_t i = 0;
    for (; i < length && reinterpret_cast<std::uintptr_t>(segment + i) % 16 != 0; ++i)
        layByte(i);
    for (; i + 16 <= length; i += 16) {
        __m128i* block = reinterpret_cast<__m128i*>(segment + i);
        if (Keep)
            _mm_store_si128(block, _mm_or_si128(_mm_load_si128(block), blockUnionAt(source, i, groups)));
        else
            _mm_stream_si128(block, blockUnionAt(source, i, groups));
    }
    for (; i < length; ++i)
        layByte(i);
    // The streamed stores are ordered before whatever follows the segment.
    if (!Keep)
        _mm_sfence();
}

// Clears the bits of the groups' primes themselves, which their patterns
// mark as multiples of themselves.
template <int Groups>
void clearPrimesOf(const PrimeGroup (&groups)[Groups], std::uint8_t* bitmap) {
    for (const auto& group : groups)
        for (std::uint32_t p : group)
            if (p > 1)
                bitmap[wheelByteOf(p)] &= static_cast<std::uint8_t>(~wheelBitOf(static_cast<int>(p % 30)));
}
}  // namespace

void buildPresievePatterns(PresievePatterns<presieveGroupCount>& patterns, std::size_t bitmapBytes,
                           std::size_t longestSegment) {
    buildPatterns(patterns, presieveGroups, bitmapBytes, longestSegment);
}

void presieveSegment(const PresievePatterns<presieveGroupCount>& patterns, std::uint8_t* segment,
                     std::int64_t firstByte, std::size_t length) {
    layPatterns<presieveGroupCount, false>(patterns, segment, firstByte, length);
}

void clearPresievedPrimes(std::uint8_t* bitmap) { clearPrimesOf(presieveGroups, bitmap); }

void buildFirstBatchPatterns(PresievePatterns<firstBatchGroupCount>& patterns, std::size_t bitmapBytes,
                             std::size_t longestSegment) {
    buildPatterns(patterns, firstBatchGroups, bitmapBytes, longestSegment);
}

void addFirstBatchPatterns(const PresievePatterns<firstBatchGroupCount>& patterns, std::uint8_t* segment,
                           std::int64_t firstByte, std::size_t length) {
    layPatterns<firstBatchGroupCount, true>(patterns, segment, firstByte, length);
}

void clearFirstBatchPatternPrimes(std::uint8_t* bitmap) { clearPrimesOf(firstBatchGroups, bitmap); }
