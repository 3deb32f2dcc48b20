// The patterns laid over one segment, against the multiples of their primes
// found by division: at every place of a 16-byte block the segment may start
// and end (the bitmap of a job starts on a page, one of a test wherever its
// vector does), far into the bitmap, over bytes the segment held before.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/presieve.h"
#include "tests/support/wheel_bits.h"

namespace {
// What the segment holds before, and the guard bytes round it.
constexpr std::uint8_t earlier = 0xA5;
constexpr std::size_t guard = 32;

// Byte k of the bitmap as the multiples of primes alone mark it: a bit is set
// when its integer is a positive multiple of one of them.
std::uint8_t multiplesByte(const std::vector<std::uint32_t>& primes, std::int64_t k) {
    std::uint8_t bits = 0;
    for (const ExpectedWheelBit& candidate : expectedWheelBits) {
        std::int64_t n = 30 * k + offsetInByte(candidate);
        for (std::uint32_t p : primes)
            if (n > 0 && n % p == 0)
                bits = static_cast<std::uint8_t>(bits | candidate.bit);
    }
    return bits;
}

struct Segment { std::int64_t firstByte; std::size_t length; };

// Starts and lengths round the 16-byte steps, at the start of the bitmap, in
// the middle of the longest period, and near 10^10's last byte.
const Segment segments[] = {
    {0, 0},     {0, 1},     {0, 15},    {0, 16},    {0, 17},     {0, 1000},   {3, 33},
    {17000, 64}, {17016, 31}, {12672, 48}, {333333200, 135}, {333333334, 1},
};
constexpr std::size_t longestSegment = 1000;
constexpr std::size_t bitmapBytes = 333333335;

// Lays one segment at each place of a 16-byte block into a buffer of
// earlier bytes; the segment must hold expected(k) and the guards stay as they were.
template <typename Lay, typename Expected>
void expectEachPlace(const Segment& segment, Lay lay, Expected expected) {
    for (std::size_t place = 0; place < 16; ++place) {
        std::vector<std::uint8_t> buffer(2 * guard + 16 + segment.length, earlier);
        std::uint8_t* start = buffer.data() + guard;
        start += (16 - reinterpret_cast<std::uintptr_t>(start) % 16 + place) % 16;
        lay(start, segment.firstByte, segment.length);
        for (std::size_t at = 0; at < buffer.size(); ++at) {
            const std::uint8_t* byte = buffer.data() + at;
            bool inside = byte >= start && byte < start + segment.length;
            std::uint8_t want = inside ? expected(segment.firstByte + (byte - start)) : earlier;
            ASSERT_EQ(*byte, want) << "segment from byte " << segment.firstByte << " of " << segment.length
                                   << " at place " << place << ", buffer byte " << at;
        }
    }
}

TEST(Presieve, writesTheMultiplesOf7To53OverWhatTheSegmentHeld) {
    const std::vector<std::uint32_t> primes = {7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    PresievePatterns<presieveGroupCount> patterns;
    buildPresievePatterns(patterns, bitmapBytes, longestSegment);
    for (const Segment& segment : segments)
        expectEachPlace(
            segment,
            [&](std::uint8_t* at, std::int64_t firstByte, std::size_t length) {
                presieveSegment(patterns, at, firstByte, length);
            },
            [&](std::int64_t k) { return multiplesByte(primes, k); });
}

TEST(Presieve, firstBatchPatternsAddTheMultiplesOf59To113ToWhatTheSegmentHeld) {
    const std::vector<std::uint32_t> primes = {59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113};
    PresievePatterns<firstBatchGroupCount> patterns;
    buildFirstBatchPatterns(patterns, bitmapBytes, longestSegment);
    for (const Segment& segment : segments)
        expectEachPlace(
            segment,
            [&](std::uint8_t* at, std::int64_t firstByte, std::size_t length) {
                addFirstBatchPatterns(patterns, at, firstByte, length);
            },
            [&](std::int64_t k) { return static_cast<std::uint8_t>(earlier | multiplesByte(primes, k)); });
}
}  // namespace
