// A decimal number is read as an integer times or divided by a power of ten,
// and that power must be the extended value nearest to 10^n for the result to
// be right. 10^n = 5^n * 2^n, so only 5^n needs rounding: up to 5^27 it fits
// in 64 bits and is exact; above, it is computed exactly as a big binary
// number and its top 64 bits rounded. Repeated multiplication in floating
// point or a library power would round many times over and differ between C
// libraries.
#include "convert/power_of_ten.h"

#include <vector>

namespace {
// A big number in base 2^32, least significant limb first.
using BinaryLimbs = std::vector<std::uint32_t>;
constexpr int limbBits = 32;
constexpr int largestExactFivePower = 27;  // 5^27 < 2^63

void multiplyLimbs(BinaryLimbs& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> limbBits;
    }
    if (carry != 0)
        limbs.push_back(static_cast<std::uint32_t>(carry));
}

BinaryLimbs powerOfFive(int n) {
    BinaryLimbs limbs{1};
    for (; n >= fiveStepPower; n -= fiveStepPower)
        multiplyLimbs(limbs, fiveToTheStep);
    multiplyLimbs(limbs, smallPowerOfFive(n));
    return limbs;
}

bool bitAt(const BinaryLimbs& limbs, int bit) {
    return (limbs[static_cast<std::size_t>(bit / limbBits)] >> (bit % limbBits) & 1) != 0;
}

bool anyBitBelow(const BinaryLimbs& limbs, int bit) {
    for (int i = 0; i < bit; ++i)
        if (bitAt(limbs, i))
            return true;
    return false;
}

int bitLength(const BinaryLimbs& limbs) {
    int full = static_cast<int>(limbs.size() - 1) * limbBits;
    return full + limbBits - __builtin_clz(limbs.back());
}

// The 64 bits of a number of more than 64 bits, rounded on the bits below.
BinaryPower roundedTop(const BinaryLimbs& limbs) {
    int dropped = bitLength(limbs) - 64;
    std::uint64_t top = 0;
    for (int bit = 63; bit >= 0; --bit)
        top = top << 1 | (bitAt(limbs, dropped + bit) ? 1 : 0);
    bool half = bitAt(limbs, dropped - 1);
    if (half && (anyBitBelow(limbs, dropped - 1) || top % 2 != 0)) {
        if (++top == 0) {
            top = std::uint64_t{1} << 63;
            ++dropped;
        }
    }
    return BinaryPower{top, dropped};
}
}  // namespace

BinaryPower powerOfTen(int n) {
    if (n <= largestExactFivePower) {
        std::uint64_t five = 1;
        for (int i = 0; i < n; ++i)
            five *= 5;
        int shift = __builtin_clzll(five);
        return BinaryPower{five << shift, n - shift};
    }
    BinaryPower five = roundedTop(powerOfFive(n));
    return BinaryPower{five.significand, five.exponent + n};
}
