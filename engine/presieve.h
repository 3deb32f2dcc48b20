// The multiples of the smallest primes, 7 to 53, laid into the wheel bitmap
// as repeating byte patterns rather than struck one by one: the pattern of
// a prime p repeats every p bytes, and a few primes share one pattern whose
// period is their product. These are exactly the primes of bytes 0 and 1,
// which the sieve strikes first, before its first look at the halt flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Patterns of the prime groups, each one period long plus the longest
// segment (but no longer than the bitmap), so that any segment reads its
// part of a pattern without wrapping round.
struct PresievePatterns {
    std::vector<std::uint8_t> bytes;  // the groups' patterns, one after another
    std::vector<std::size_t> start;   // where each group's pattern begins in bytes
    std::vector<std::size_t> period;  // each group's period in bytes
};

// Builds the patterns for a bitmap of bitmapBytes bytes, presieved in
// segments of at most longestSegment bytes.
void buildPresievePatterns(PresievePatterns& patterns, std::size_t bitmapBytes,
                           std::size_t longestSegment);

// Writes the union of the patterns over the segment of length bytes that
// starts at byte firstByte, whatever it held: the bitmap is all zeros before
// its presieve.
void presieveSegment(const PresievePatterns& patterns, std::uint8_t* segment,
                     std::int64_t firstByte, std::size_t length);

// Clears the bits of the presieved primes themselves, which their patterns
// mark as multiples of themselves; bitmap needs bytes 0 and 1.
void clearPresievedPrimes(std::uint8_t* bitmap);
