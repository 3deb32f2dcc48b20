// The hot loop of the sieve. A multiple n = p * m moves to the next one,
// p * (m + gap), by gap * (p / 30) bytes plus a carry of 0 to 6 bytes that
// depends only on p mod 30 and m mod 30; the tables below hold those carries
// and the bits of the multiples, computed from the wheel at compile time.
#include "engine/prime_strike.h"

#include <algorithm>

#include "engine/wheel_layout.h"

namespace {
// By residue index of p and wheel index of m: the bit of p * m and the carry
// of the step to the next m; and the carry summed from m = 1 (mod 30) up to m.
struct StrikeTables {
    std::uint8_t bit[8][8];
    std::uint8_t carry[8][8];
    std::uint8_t carrySince1[8][9];
};

constexpr StrikeTables makeStrikeTables() {
    StrikeTables tables{};
    for (int r = 0; r < 8; ++r) {
        tables.carrySince1[r][0] = 0;
        for (int w = 0; w < 8; ++w) {
            int product = wheelResidues[r] * wheelResidues[w] % 30;
            int carry = ((product + 1) % 30 + wheelResidues[r] * wheelGaps[w]) / 30;
            tables.bit[r][w] = wheelBitOf(product);
            tables.carry[r][w] = static_cast<std::uint8_t>(carry);
            tables.carrySince1[r][w + 1] = static_cast<std::uint8_t>(tables.carrySince1[r][w] + carry);
        }
    }
    return tables;
}

constexpr StrikeTables strikeTables = makeStrikeTables();

// One turn of the wheel moves p * m by 30 * p, that is by exactly p bytes.
constexpr bool turnIsPrimeBytes() {
    for (int r = 0; r < 8; ++r)
        if (strikeTables.carrySince1[r][8] != wheelResidues[r])
            return false;
    return true;
}
static_assert(turnIsPrimeBytes(), "eight steps of the wheel must add up to p bytes");

// Distance in bytes from the multiple with m = 1 (mod 30) to the one k steps on.
template <int R>
constexpr std::size_t turnOffset(std::size_t quotient, int k) {
    int gaps = 0;
    for (int j = 0; j < k; ++j)
        gaps += wheelGaps[j];
    return quotient * static_cast<std::size_t>(gaps) + strikeTables.carrySince1[R][k];
}

// The distance from the multiple of wheel index W to the next one.
template <int R, int W>
constexpr std::size_t stepOf(std::size_t quotient) {
    return quotient * static_cast<std::size_t>(wheelGaps[W]) + strikeTables.carry[R][W];
}

// Leaves the prime at wheel index wheel; returns index.
std::size_t leaveAt(SievingPrime& prime, int wheel, std::size_t index) {
    prime.wheelIndex = static_cast<std::uint8_t>(wheel);
    return index;
}

static_assert(wheelGaps[0] == 6 && wheelGaps[1] == 4 && wheelGaps[2] == 2 && wheelGaps[3] == 4 &&
                  wheelGaps[4] == 2 && wheelGaps[5] == 4 && wheelGaps[6] == 6 && wheelGaps[7] == 2,
              "strikeWholeTurns steps by these gaps");

// Marks whole turns from index (a multiple with m = 1 mod 30) while index is
// below turnsEnd; returns the index after the last turn. The index steps
// through the turn by the gaps times q, and each mark lies a constant carry
// beyond it: four live values (the index, 2q, 4q, 6q) in place of eight
// offsets, so that the 32-bit program, with seven registers, keeps them all
// in registers rather than reloading offsets in each turn.
template <int R>
std::size_t strikeWholeTurns(std::uint8_t* segment, std::size_t index, std::size_t turnsEnd,
                             std::size_t q) {
    if (index >= turnsEnd)
        return index;
    constexpr const std::uint8_t* bit = strikeTables.bit[R];
    constexpr const std::uint8_t* carry = strikeTables.carrySince1[R];
    const std::size_t q2 = 2 * q, q4 = 4 * q, q6 = 6 * q;
    // Deliberate hot loop, unrolled over one turn.
    do {
        segment[index] |= bit[0];
        index += q6;
        segment[index + carry[1]] |= bit[1];
        index += q4;
        segment[index + carry[2]] |= bit[2];
        index += q2;
        segment[index + carry[3]] |= bit[3];
        index += q4;
        segment[index + carry[4]] |= bit[4];
        index += q2;
        segment[index + carry[5]] |= bit[5];
        index += q4;
        segment[index + carry[6]] |= bit[6];
        index += q6;
        segment[index + carry[7]] |= bit[7];
        index += q2 + carry[8];
    } while (index < turnsEnd);
    return index;
}

// Marks the prime's multiples from index while they lie before end, and
// leaves the prime at the wheel index of the first one beyond; returns its
// index. The wheel is entered once, at the prime's wheel index; single steps
// with a bound test each lead round to m = 1 (mod 30), where whole turns
// (eight marks with constant bits at fixed distances, one bound test per
// turn) run while they fit, and single steps finish the segment.
template <int R>
std::size_t strikeAroundTheWheel(std::uint8_t* segment, std::size_t index, std::size_t end,
                                 SievingPrime& prime) {
    constexpr const std::uint8_t* bit = strikeTables.bit[R];
    const std::size_t q = prime.quotient;
    const std::size_t lastMark = turnOffset<R>(q, 7);
    const std::size_t turnsEnd = end > lastMark ? end - lastMark : 0;
    // Deliberate hot loop: a jump into the wheel, then round it; the steps
    // are unrolled, so that every distance and bit is a constant of R.
    switch (prime.wheelIndex) {
        default:
            for (;;) {
                case 0:
                    index = strikeWholeTurns<R>(segment, index, turnsEnd, q);
                    if (index >= end) return leaveAt(prime, 0, index);
                    segment[index] |= bit[0];
                    index += stepOf<R, 0>(q);
                    [[fallthrough]];
                case 1:
                    if (index >= end) return leaveAt(prime, 1, index);
                    segment[index] |= bit[1];
                    index += stepOf<R, 1>(q);
                    [[fallthrough]];
                case 2:
                    if (index >= end) return leaveAt(prime, 2, index);
                    segment[index] |= bit[2];
                    index += stepOf<R, 2>(q);
                    [[fallthrough]];
                case 3:
                    if (index >= end) return leaveAt(prime, 3, index);
                    segment[index] |= bit[3];
                    index += stepOf<R, 3>(q);
                    [[fallthrough]];
                case 4:
                    if (index >= end) return leaveAt(prime, 4, index);
                    segment[index] |= bit[4];
                    index += stepOf<R, 4>(q);
                    [[fallthrough]];
                case 5:
                    if (index >= end) return leaveAt(prime, 5, index);
                    segment[index] |= bit[5];
                    index += stepOf<R, 5>(q);
                    [[fallthrough]];
                case 6:
                    if (index >= end) return leaveAt(prime, 6, index);
                    segment[index] |= bit[6];
                    index += stepOf<R, 6>(q);
                    [[fallthrough]];
                case 7:
                    if (index >= end) return leaveAt(prime, 7, index);
                    segment[index] |= bit[7];
                    index += stepOf<R, 7>(q);
            }
    }
}

using StrikeAround = std::size_t (*)(std::uint8_t*, std::size_t, std::size_t, SievingPrime&);
constexpr StrikeAround strikeByResidue[8] = {
    strikeAroundTheWheel<0>, strikeAroundTheWheel<1>, strikeAroundTheWheel<2>, strikeAroundTheWheel<3>,
    strikeAroundTheWheel<4>, strikeAroundTheWheel<5>, strikeAroundTheWheel<6>, strikeAroundTheWheel<7>,
};
}  // namespace

SievingPrime sievingPrimeAtSquare(std::uint32_t p) {
    int residueIndex = wheelIndexOf(static_cast<int>(p % 30));
    std::int64_t square = static_cast<std::int64_t>(p) * p;
    return SievingPrime{wheelByteOf(square), p / 30, static_cast<std::uint8_t>(residueIndex),
                        static_cast<std::uint8_t>(residueIndex)};
}

std::uint32_t primeOf(const SievingPrime& prime) {
    return 30 * prime.quotient + static_cast<std::uint32_t>(wheelResidues[prime.residueIndex]);
}

void strikeSegment(SievingPrime& prime, std::uint8_t* segment, std::int64_t firstByte,
                   std::size_t length) {
    if (prime.nextByte - firstByte >= static_cast<std::int64_t>(length))
        return;  // its next multiple lies beyond this segment
    std::size_t index = static_cast<std::size_t>(prime.nextByte - firstByte);
    index = strikeByResidue[prime.residueIndex](segment, index, length, prime);
    prime.nextByte = firstByte + static_cast<std::int64_t>(index);
}

void orderByWheelPlace(SievingPrime* first, SievingPrime* end, std::vector<SievingPrime>& scratch) {
    // A counting sort by the 64 places, residue index first.
    auto place = [](const SievingPrime& prime) { return 8u * prime.residueIndex + prime.wheelIndex; };
    std::size_t starts[65] = {};
    for (const SievingPrime* prime = first; prime != end; ++prime)
        ++starts[place(*prime) + 1];
    for (int k = 1; k < 65; ++k)
        starts[k] += starts[k - 1];
    scratch.resize(static_cast<std::size_t>(end - first));
    for (const SievingPrime* prime = first; prime != end; ++prime)
        scratch[starts[place(*prime)]++] = *prime;
    std::copy(scratch.begin(), scratch.end(), first);
}
