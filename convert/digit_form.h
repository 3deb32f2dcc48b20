// The digit form from which the number texts take their digits: 18 significant
// decimal digits, rounded to nearest with ties to even, and the position of
// the decimal point.
#pragma once

#include <cstdint>

// magnitude = 0.d1d2...d18 * 10^position, with the 18 digits as one number.
struct DigitForm {
    std::uint64_t digits;  // 10^17 <= digits < 10^18
    int position;          // 3 for 123.4, 0 for 0.35, -2 for 0.0012
};

constexpr std::uint64_t digitFormLow = 100000000000000000;    // 10^17
constexpr std::uint64_t digitFormLimit = 1000000000000000000;  // 10^18

// The digit form of significand * 2^exponent (significand not 0), from the
// exact decimal expansion of that value.
DigitForm digitFormOf(std::uint64_t significand, int exponent);
