// An odd-only sieve of Eratosthenes up to the square root of the limit: its
// few kilobytes to a few megabytes are the sieve's own memory beside the bitmap.
#include "engine/sieving_primes.h"

#include <cmath>

std::int64_t integerSquareRoot(std::int64_t n) {
    if (n <= 0)
        return 0;
    // The double estimate is off by at most one or two; the unsigned squares
    // below cannot overflow, since the root of 2^63 is below 2^32.
    std::uint64_t root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    const std::uint64_t value = static_cast<std::uint64_t>(n);
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return static_cast<std::int64_t>(root);
}

std::vector<std::uint32_t> primesBetween(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> primes;
    if (last < first || last < 2)
        return primes;
    if (first <= 2)
        primes.push_back(2);
    // oddComposite[i] stands for 2i + 1.
    std::vector<std::uint8_t> oddComposite(last / 2 + 1, 0);
    for (std::uint32_t odd = 3; std::uint64_t{odd} * odd <= last; odd += 2)
        if (oddComposite[odd / 2] == 0)
            for (std::uint64_t multiple = std::uint64_t{odd} * odd; multiple <= last; multiple += 2 * odd)
                oddComposite[static_cast<std::size_t>(multiple / 2)] = 1;
    for (std::uint64_t odd = first | 1u; odd <= last; odd += 2)
        if (odd > 1 && oddComposite[static_cast<std::size_t>(odd / 2)] == 0)
            primes.push_back(static_cast<std::uint32_t>(odd));
    return primes;
}
