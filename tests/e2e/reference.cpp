// A sieve of Eratosthenes over a flag per integer: slow and obvious on
// purpose, so that its results can be trusted as the expected ones.
#include "tests/e2e/reference.h"

#include <cstdlib>

namespace {
// The bit of each remainder mod 30 in its byte of the backing file; 0 for the
// integers that have no bit (the multiples of 2, 3 and 5).
unsigned char wheelBit(std::int64_t n) {
    switch (n % 30) {
    case 7: return 1;
    case 23: return 2;
    case 29: return 4;
    case 1: return 8;
    case 11: return 16;
    case 13: return 32;
    case 17: return 64;
    case 19: return 128;
    default: return 0;
    }
}
}  // namespace

std::vector<bool> primesUpTo(std::int64_t bound) {
    std::vector<bool> isPrime(static_cast<std::size_t>(bound) + 1, true);
    isPrime[0] = false;
    if (bound >= 1) isPrime[1] = false;
    for (std::int64_t p = 2; p * p <= bound; ++p) {
        if (!isPrime[static_cast<std::size_t>(p)]) continue;
        for (std::int64_t multiple = p * p; multiple <= bound; multiple += p)
            isPrime[static_cast<std::size_t>(multiple)] = false;
    }
    return isPrime;
}

std::string referenceReport(const std::vector<bool>& primes, std::int64_t limit) {
    std::string report;
    for (std::int64_t p = 3; p + 2 <= limit; p += 2) {
        if (!primes[static_cast<std::size_t>(p)] || !primes[static_cast<std::size_t>(p + 2)])
            continue;
        report += std::to_string(p) + " " + std::to_string(p + 2) + "\r\n";
    }
    return report;
}

std::string referenceBitmap(const std::vector<bool>& primes, std::int64_t limit) {
    std::string bitmap(static_cast<std::size_t>(bitmapFileSize(limit)), '\0');
    for (std::int64_t n = 7; n <= limit; ++n) {
        if (primes[static_cast<std::size_t>(n)]) continue;
        auto& byte = bitmap[static_cast<std::size_t>((n + 1) / 30)];
        byte = static_cast<char>(static_cast<unsigned char>(byte) | wheelBit(n));
    }
    return bitmap;
}

long long bitmapFileSize(std::int64_t limit) {
    return (limit + 29) / 30 + 1;
}

bool isReportPrefix(const std::string& report, const std::string& reference) {
    bool endsAtLine = report.empty() ||
                      (report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") == 0);
    return endsAtLine && reference.compare(0, report.size(), report) == 0;
}

std::int64_t lastLargerMember(const std::string& report) {
    if (report.size() < 2) return 0;
    std::size_t blank = report.rfind(' ');
    if (blank == std::string::npos) return 0;
    return std::strtoll(report.c_str() + blank + 1, nullptr, 10);
}
