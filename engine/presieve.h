// The multiples of the smallest primes laid into the wheel bitmap as
// repeating byte patterns rather than struck one by one: the pattern of a
// prime p repeats every p bytes, and a few primes share one pattern whose
// period is their product.
// - The presieve: the primes 7 to 53, exactly the primes of bytes 0 and 1,
//   which the sieve strikes first, before its first look at the halt flag.
// - The first batch's patterns: the primes 59 to 113, the first fourteen
//   that the sieve strikes, which it lays into each small segment of its
//   first batch when that batch holds them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int presieveGroupCount = 5;
constexpr int firstBatchGroupCount = 7;

// How many struck primes, from 59 on, the first batch's patterns cover.
constexpr std::size_t firstBatchPatternPrimes = 14;

// Patterns of the prime groups, each one period long plus the longest
// segment (but no longer than the bitmap), so that any segment reads its
// part of a pattern without wrapping round.
template <int Groups>
struct PresievePatterns {
    std::vector<std::uint8_t> bytes;  // the groups' patterns, one after another
    std::size_t start[Groups];        // where each group's pattern begins in bytes
    std::size_t period[Groups];       // each group's period in bytes
};

// Builds the presieve's patterns for a bitmap of bitmapBytes bytes,
// presieved in segments of at most longestSegment bytes.
void buildPresievePatterns(PresievePatterns<presieveGroupCount>& patterns, std::size_t bitmapBytes,
                           std::size_t longestSegment);

// Writes the union of the patterns over the segment of length bytes that
// starts at byte firstByte, whatever it held (the bitmap is all zeros before
// its presieve), in stores past the caches that are fenced before it returns.
void presieveSegment(const PresievePatterns<presieveGroupCount>& patterns, std::uint8_t* segment,
                     std::int64_t firstByte, std::size_t length);

// Clears the bits of the presieved primes themselves, which their patterns
// mark as multiples of themselves; bitmap needs bytes 0 and 1.
void clearPresievedPrimes(std::uint8_t* bitmap);

// The same three for the first batch's patterns, which are ORed into the
// segment; the primes' bits lie in bytes 1 to 3.
void buildFirstBatchPatterns(PresievePatterns<firstBatchGroupCount>& patterns, std::size_t bitmapBytes,
                             std::size_t longestSegment);
void addFirstBatchPatterns(const PresievePatterns<firstBatchGroupCount>& patterns, std::uint8_t* segment,
                           std::int64_t firstByte, std::size_t length);
void clearFirstBatchPatternPrimes(std::uint8_t* bitmap);
