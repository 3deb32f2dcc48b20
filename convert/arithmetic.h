// The numeric rules that the rest of the program shares: storing a value into
// a 64-bit integer, integer quotient and remainder, square root. All work in
// the x87 extended format and never raise an error.
#pragma once

#include <cstdint>

// The value that every out-of-range store, infinity, NaN and zero divisor gives.
constexpr std::int64_t int64Indefinite = INT64_MIN;

// Nearest integer, ties to even; out of range, infinity or NaN give int64Indefinite.
std::int64_t toInt64(long double value);

// Both operands rounded to integers (ties to even), quotient cut toward zero;
// a zero divisor gives int64Indefinite.
std::int64_t intQuotient(long double a, long double b);

// a - b * trunc(a / b) computed exactly, with the sign of a; 0 for b == 0.
long double intRemainder(long double a, long double b);

// The extended-precision square root for x >= 0; a negative x comes back unchanged.
long double squareRoot(long double x);
