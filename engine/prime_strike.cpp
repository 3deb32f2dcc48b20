// The hot loop of the sieve. A multiple n = p * m moves to the next one,
// p * (m + gap), by gap * (p / 30) bytes plus a carry of 0 to 6 bytes that
// depends only on p mod 30 and m mod 30; the tables below hold those carries
// and the bits of the multiples, computed from the wheel at compile time.
#include "engine/prime_strike.h"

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

// Whole turns of the wheel from a multiple with m = 1 (mod 30), while the
// turn's last mark still lies before end; returns where the next turn starts.
template <int R>
std::size_t strikeWholeTurns(std::uint8_t* segment, std::size_t index, std::size_t end,
                             std::size_t prime, std::size_t quotient) {
    constexpr const std::uint8_t* bit = strikeTables.bit[R];
    const std::size_t o1 = turnOffset<R>(quotient, 1), o2 = turnOffset<R>(quotient, 2);
    const std::size_t o3 = turnOffset<R>(quotient, 3), o4 = turnOffset<R>(quotient, 4);
    const std::size_t o5 = turnOffset<R>(quotient, 5), o6 = turnOffset<R>(quotient, 6);
    const std::size_t o7 = turnOffset<R>(quotient, 7);
    if (end <= o7)
        return index;
    // Deliberate hot loop: eight marks with constant bits at fixed distances,
    // no table look-up and one bound test per turn.
    for (const std::size_t stop = end - o7; index < stop; index += prime) {
        segment[index] |= bit[0];
        segment[index + o1] |= bit[1];
        segment[index + o2] |= bit[2];
        segment[index + o3] |= bit[3];
        segment[index + o4] |= bit[4];
        segment[index + o5] |= bit[5];
        segment[index + o6] |= bit[6];
        segment[index + o7] |= bit[7];
    }
    return index;
}

using WholeTurns = std::size_t (*)(std::uint8_t*, std::size_t, std::size_t, std::size_t, std::size_t);
constexpr WholeTurns wholeTurnsByResidue[8] = {
    strikeWholeTurns<0>, strikeWholeTurns<1>, strikeWholeTurns<2>, strikeWholeTurns<3>,
    strikeWholeTurns<4>, strikeWholeTurns<5>, strikeWholeTurns<6>, strikeWholeTurns<7>,
};

// Marks one multiple at a time while index < end, stopping early when the
// wheel comes back to m = 1 (mod 30) if toTurnStart is set.
std::size_t strikeSteps(std::uint8_t* segment, std::size_t index, std::size_t end,
                        SievingPrime& prime, bool toTurnStart) {
    const std::uint8_t* bit = strikeTables.bit[prime.residueIndex];
    const std::uint8_t* carry = strikeTables.carry[prime.residueIndex];
    unsigned wheel = prime.wheelIndex;
    while (index < end && !(toTurnStart && wheel == 0)) {
        segment[index] |= bit[wheel];
        index += std::size_t{prime.quotient} * static_cast<unsigned>(wheelGaps[wheel]) + carry[wheel];
        wheel = (wheel + 1) & 7;
    }
    prime.wheelIndex = static_cast<std::uint8_t>(wheel);
    return index;
}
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
    index = strikeSteps(segment, index, length, prime, true);
    if (index < length) {
        index = wholeTurnsByResidue[prime.residueIndex](segment, index, length, primeOf(prime),
                                                        prime.quotient);
        index = strikeSteps(segment, index, length, prime, false);
    }
    prime.nextByte = firstByte + static_cast<std::int64_t>(index);
}
