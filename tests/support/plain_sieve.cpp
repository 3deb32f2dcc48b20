// A sieve of Eratosthenes over a flag per integer: slow and obvious on
// purpose, so that its results can be trusted as the expected ones.
#include "tests/support/plain_sieve.h"

#include <cstdlib>

#include "tests/support/wheel_bits.h"

// bound must not be negative: entry 0 is written unconditionally, and a bound of 0 still gives one
// entry.
std::vector<bool> primesUpTo(std::int64_t bound) {
    std::vector<bool> isPrime(static_cast<std::size_t>(bound) + 1, true);
    isPrime[0] = false;
    if (bound >= 1) isPrime[1] = false;
    for (std::int64_t p = 2; p * p <= bound; ++p) {
        if (!isPrime[static_cast<std::size_t>(p)]) continue;
        // Smaller multiples of p have a prime factor below p and are already cleared, so p * p is
        // the first one left.
        for (std::int64_t multiple = p * p; multiple <= bound; multiple += p)
            isPrime[static_cast<std::size_t>(multiple)] = false;
    }
    return isPrime;
}

std::string referenceReport(const std::vector<bool>& primes, std::int64_t limit) {
    std::string report;
    // Stepping over odd p is enough, since 2 belongs to no twin pair; limit 13 ends with the pair
    // 11 13.
    for (std::int64_t p = 3; p + 2 <= limit; p += 2) {
        if (!primes[static_cast<std::size_t>(p)] || !primes[static_cast<std::size_t>(p + 2)])
            continue;
        report += std::to_string(p) + " " + std::to_string(p + 2) + "\r\n";
    }
    return report;
}

long long bitmapFileSize(std::int64_t limit) {
    // Limit 30 gives 59 / 30 + 1 = 2 bytes, limit 31 gives 60 / 30 + 1 = 3.
    return (limit + 29) / 30 + 1;
}

std::uint8_t referenceBitmapByte(const std::vector<bool>& primes, std::int64_t k,
                                 std::int64_t limit) {
    std::uint8_t byte = 0;
    for (const ExpectedWheelBit& candidate : expectedWheelBits) {
        std::int64_t n = 30 * k + offsetInByte(candidate);
        // The bound on n comes before the lookup, so primes is never read past limit and bits
        // beyond it stay 0.
        if (n >= 7 && n <= limit && !primes[static_cast<std::size_t>(n)])
            byte = static_cast<std::uint8_t>(byte | candidate.bit);
    }
    return byte;
}

std::string referenceBitmap(const std::vector<bool>& primes, std::int64_t limit) {
    std::string bitmap(static_cast<std::size_t>(bitmapFileSize(limit)), '\0');
    for (std::size_t k = 0; k < bitmap.size(); ++k)
        bitmap[k] = static_cast<char>(referenceBitmapByte(primes, static_cast<std::int64_t>(k), limit));
    return bitmap;
}

bool isReportPrefix(const std::string& report, const std::string& reference) {
    bool endsAtLine = report.empty() ||
                      (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0);
    // A report longer than reference fails too, because compare clamps its count to what reference
    // holds.
    return endsAtLine && reference.compare(0, report.size(), report) == 0;
}

std::int64_t lastLargerMember(const std::string& report) {
    if (report.size() < 2) return 0;
    std::size_t blank = report.rfind(' ');
    if (blank == std::string::npos) return 0;
    // The last blank stands inside the last pair, and strtoll stops at the CR: "5 7\r\n" gives 7.
    return std::strtoll(report.c_str() + blank + 1, nullptr, 10);
}
