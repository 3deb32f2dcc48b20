// Powers of ten in the extended format, for reading decimal numbers.
#pragma once

#include <cstdint>

// 5^n for 0 <= n <= 13, which fits in 32 bits.
constexpr std::uint32_t smallPowerOfFive(int n) {
    std::uint32_t power = 1;
    for (; n > 0; --n)
        power *= 5;
    return power;
}

// The largest power of five in 32 bits: the step by which both the parser's
// powers of ten and the digit form's big numbers are multiplied by powers of
// five, one limb multiplication per step.
constexpr int fiveStepPower = 13;
constexpr std::uint32_t fiveToTheStep = smallPowerOfFive(fiveStepPower);
static_assert(fiveToTheStep == 1220703125 && std::uint64_t{fiveToTheStep} * 5 > UINT32_MAX,
              "5^13 is the largest power of five in 32 bits");

// A positive value significand * 2^exponent, the significand's top bit set.
struct BinaryPower {
    std::uint64_t significand;
    int exponent;
};

// 10^n (n >= 0) rounded to a 64-bit significand, to nearest, ties to even.
// Exact up to 10^27. Given as significand and exponent because 10^n overflows
// the extended format from n = 4933 on.
BinaryPower powerOfTen(int n);
