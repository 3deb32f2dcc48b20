// The wheel bitmap: one byte per 30 integers, one bit for each integer coprime
// to 30, set when that integer is composite. Integer n lives in byte
// (n + 1) / 30; the bits of byte k, from value 1 to 128, stand for
// 30k + 7, 30k + 23, 30k - 1, 30k + 1, 30k + 11, 30k + 13, 30k + 17, 30k + 19,
// so each of the three twin places of a wheel is a pair of adjacent bits
// (4|8, 16|32, 64|128) inside one byte.
#pragma once

#include <cstdint>

// Address of byte 0 of the bitmap (the mapped view of the backing file).
extern std::uint8_t* bitmapBase;
// Address of the byte that markComposite or isMarked located last.
extern std::uint8_t* lastBytePtr;

// Where the bit of n lives; found is 0 (and bit 0) for a multiple of 2, 3 or 5.
struct CandidateLocation {
    std::int16_t found;
    std::int64_t byteIndex;
    std::uint8_t bit;
};

// Bit values by n mod 30; 0 for the residues that have no bit.
extern const std::uint8_t bitOfResidue[30];

CandidateLocation locateCandidate(std::int64_t n);

// Sets the bit of n; a non-candidate changes nothing.
void markComposite(std::int64_t n);

// The byte of n ANDed with its bit (0: clear); 1 for a non-candidate.
std::uint8_t isMarked(std::int64_t n);

// Marks the odd multiples of p from 3p up to limit, one at a time.
void strikeMultiples(std::int64_t p);

// Bytes the bitmap of a limit needs: (limit + 29) / 30 + 1, computed without
// overflow for every 64-bit limit, and 1 for a negative limit.
std::int64_t bitmapByteCount(std::int64_t forLimit);
