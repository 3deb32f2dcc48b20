// The wheel of modulus 30 as constant tables, for the fast paths of the sieve
// and the pair search that work on whole bytes instead of one integer at a time.
#pragma once

#include <cstdint>

// Offset from 30k of the integer that bit b of byte k stands for (bit value 1 << b).
constexpr int wheelBitOffset[8] = {7, 23, -1, 1, 11, 13, 17, 19};

// The residues coprime to 30 in ascending order: the multipliers of one turn of the wheel.
constexpr int wheelResidues[8] = {1, 7, 11, 13, 17, 19, 23, 29};

// From each residue of wheelResidues to the next one (the last one to 31).
constexpr int wheelGaps[8] = {6, 4, 2, 4, 2, 4, 6, 2};

// Bit value of each residue mod 30; 0 for the residues that have no bit.
constexpr std::uint8_t wheelBitOf(int residue) {
    for (int bit = 0; bit < 8; ++bit)
        if ((wheelBitOffset[bit] + 30) % 30 == residue)
            return static_cast<std::uint8_t>(1u << bit);
    return 0;
}

// Index of residue in wheelResidues; -1 for a residue that is not coprime to 30.
constexpr int wheelIndexOf(int residue) {
    for (int index = 0; index < 8; ++index)
        if (wheelResidues[index] == residue)
            return index;
    return -1;
}

// Byte k holds 30k - 1 .. 30k + 28 (the block of n is the same number): the
// byte of n >= 0 is computed without forming n + 1, so that it holds up to
// the largest 64-bit integer; a negative n, never a candidate, gets (n + 1) / 30.
constexpr std::int64_t wheelByteOf(std::int64_t n) {
    return n < 0 ? (n + 1) / 30 : n / 30 + (n % 30 + 1) / 30;
}

// The bits of byte k whose integers are at most bound, given as
// headroom = bound - 30k (any value: below -1 no bit, from 28 up all bits).
constexpr std::uint8_t wheelBitsUpTo(std::int64_t headroom) {
    std::uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (wheelBitOffset[bit] <= headroom)
            bits = static_cast<std::uint8_t>(bits | (1u << bit));
    return bits;
}
