// The primes that the segmented sieve strikes one by one, found by a small
// sieve of their own so that the wheel bitmap is only ever written, never
// read, while it is being built.
#pragma once

#include <cstdint>
#include <vector>

// The largest r with r * r <= n, for n >= 0 (0 for a negative n).
std::int64_t integerSquareRoot(std::int64_t n);

// The primes p with first <= p <= last, ascending; first >= 2, last below 2^32.
std::vector<std::uint32_t> primesBetween(std::uint32_t first, std::uint32_t last);
