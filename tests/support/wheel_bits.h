// Which integer each bit of a bitmap byte stands for, as the tests expect it:
// written out here by hand, never taken from the engine's tables, so that a
// wrong entry there shows as a wrong byte in the tests. Byte k holds the
// integers 30k - 1 .. 30k + 28, one bit for each of them coprime to 30.
#pragma once

#include <cstdint>

// One candidate of a byte: its remainder mod 30 and its bit value.
struct ExpectedWheelBit {
    int residue;
    std::uint8_t bit;
};

// The eight candidates in bit order, from value 1 to 128.
constexpr ExpectedWheelBit expectedWheelBits[8] = {
    {7, 1}, {23, 2}, {29, 4}, {1, 8}, {11, 16}, {13, 32}, {17, 64}, {19, 128}};

// The offset from 30k of the candidate's integer in byte k: residue 29 is
// 30k - 1, the last integer of the block below.
constexpr int offsetInByte(const ExpectedWheelBit& candidate) {
    return candidate.residue == 29 ? -1 : candidate.residue;
}
