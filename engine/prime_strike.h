// Striking the multiples of one sieving prime within one segment of the wheel
// bitmap. The multiples p * m with m coprime to 30 are visited in the order
// of m; eight of them make one turn of the wheel, p bytes long, so each step
// needs only p / 30 and a small correction that depends on p mod 30 alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One sieving prime and where it stands in the bitmap between two segments.
struct SievingPrime {
    std::int64_t nextByte;       // byte of the next multiple to mark
    std::uint32_t quotient;      // p / 30
    std::uint8_t residueIndex;   // index of p mod 30 in wheelResidues
    std::uint8_t wheelIndex;     // index of the next multiplier's residue mod 30
};

// The prime p >= 7 (coprime to 30), standing at its first multiple p * p.
SievingPrime sievingPrimeAtSquare(std::uint32_t p);

// The prime itself.
std::uint32_t primeOf(const SievingPrime& prime);

// Marks the multiples of the prime that lie in the segment of length bytes
// starting at byte firstByte (segment points at that byte), and leaves the
// prime at its first multiple beyond the segment.
void strikeSegment(SievingPrime& prime, std::uint8_t* segment, std::int64_t firstByte,
                   std::size_t length);

// Puts the primes in the order of their residue and wheel index, through
// scratch: the next segment then strikes runs of primes that enter the wheel
// at the same place through the same code, a jump the processor foresees,
// where in the order of the primes it mostly misses (a few percent of the
// sieve's time, from the primes with only a few turns per segment).
void orderByWheelPlace(SievingPrime* first, SievingPrime* end, std::vector<SievingPrime>& scratch);
