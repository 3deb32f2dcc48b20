// Presieving: five patterns cover the thirteen primes from 7 to 53, about a
// third of all marks of a sieve; ORing a pattern in costs a fraction of a
// cycle per byte, striking costs about a cycle per mark.
#include "engine/presieve.h"

#include <algorithm>
#include <cstring>

#include "engine/wheel_layout.h"

namespace {
// The groups, chosen so that every period stays below 20 kilobytes; 1 fills a group up.
constexpr std::uint32_t presieveGroups[5][4] = {
    {7, 11, 13, 17}, {19, 23, 29, 1}, {31, 37, 1, 1}, {41, 43, 1, 1}, {47, 53, 1, 1},
};

std::size_t periodOf(const std::uint32_t* group) {
    std::size_t period = 1;
    for (int i = 0; i < 4; ++i)
        period *= group[i];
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

std::uint64_t loadWord(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
}  // namespace

void buildPresievePatterns(PresievePatterns& patterns, std::size_t bitmapBytes,
                           std::size_t longestSegment) {
    patterns = PresievePatterns{};
    for (const auto& group : presieveGroups) {
        std::size_t period = periodOf(group);
        // A segment reads from its start's phase in the period on, and never
        // beyond the bitmap's own length.
        std::size_t length = std::min(period + longestSegment, bitmapBytes);
        std::size_t start = patterns.bytes.size();
        patterns.start.push_back(start);
        patterns.period.push_back(period);
        patterns.bytes.resize(start + length, 0);
        for (std::uint32_t p : group)
            if (p > 1)
                markPatternMultiples(patterns.bytes.data() + start, length, p);
    }
}

void presieveSegment(const PresievePatterns& patterns, std::uint8_t* segment,
                     std::int64_t firstByte, std::size_t length) {
    const std::uint8_t* source[5];
    for (int g = 0; g < 5; ++g)
        source[g] = patterns.bytes.data() + patterns.start[g] +
                    static_cast<std::size_t>(firstByte % static_cast<std::int64_t>(patterns.period[g]));
    // Deliberate hot loop: eight bytes of all five patterns per pass, then the rest byte by byte.
    // The segment is written and never read: a fresh page that is read
    // before it is written is faulted in twice.
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word = loadWord(source[0] + i) | loadWord(source[1] + i) | loadWord(source[2] + i) |
                             loadWord(source[3] + i) | loadWord(source[4] + i);
        std::memcpy(segment + i, &word, sizeof word);
    }
    for (; i < length; ++i)
        segment[i] = static_cast<std::uint8_t>(source[0][i] | source[1][i] | source[2][i] | source[3][i] |
                                               source[4][i]);
}

void clearPresievedPrimes(std::uint8_t* bitmap) {
    for (const auto& group : presieveGroups)
        for (std::uint32_t p : group)
            if (p > 1)
                bitmap[wheelByteOf(p)] &= static_cast<std::uint8_t>(~wheelBitOf(static_cast<int>(p % 30)));
}
