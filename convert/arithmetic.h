// The numeric rules that the rest of the program shares: storing a value into
// a 64-bit integer, integer quotient and remainder, square root. All work in
// the x87 extended format and never raise an error.
#pragma once

#include <cstdint>

// The value that every out-of-range store, infinity, NaN and zero divisor gives.
constexpr std::int64_t int64Indefinite = INT64_MIN;

// Nearest integer, ties to even; out of range, infinity or NaN give int64Indefinite.
std::int64_t toInt64(long double value);

// Both operands rounded to integers (ties to even) in extended precision, their
// quotient cut toward zero and stored; a zero divisor, and a quotient the store
// cannot hold (INT64_MIN / -1, an infinite or NaN one), give int64Indefinite.
// Operands need not fit in 64 bits: (2^63 - 1 + 29) / 30 is still right. The
// quotient is exact whenever the dividend is below 2^64 in magnitude.
std::int64_t intQuotient(long double a, long double b);

// a - b * trunc(a / b) computed exactly, with the sign of a; 0 for b == 0. An
// infinite divisor gives a, an infinite or NaN dividend gives NaN.
long double intRemainder(long double a, long double b);

// The extended-precision square root for x >= 0; a negative x comes back unchanged.
long double squareRoot(long double x);
