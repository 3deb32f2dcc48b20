// Powers of ten in the extended format, for reading decimal numbers.
#pragma once

#include <cstdint>

// A positive value significand * 2^exponent, the significand's top bit set.
struct BinaryPower {
    std::uint64_t significand;
    int exponent;
};

// 10^n (n >= 0) rounded to a 64-bit significand, to nearest, ties to even.
// Exact up to 10^27. Given as significand and exponent because 10^n overflows
// the extended format from n = 4933 on.
BinaryPower powerOfTen(int n);
