// What a job must leave behind, computed by a plain sieve of Eratosthenes over
// a flag per integer that shares nothing with the program: the report file's
// bytes and the backing file's bytes for a given limit, and how the report of
// a stopped job compares with the full one. The bits of the backing file
// follow the tests' own table (tests/support/wheel_bits.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// isPrime[n] for every n from 0 to bound.
std::vector<bool> primesUpTo(std::int64_t bound);

// The report of a finished job: one line «p p+2» CR LF for every twin pair
// with p + 2 <= limit, in ascending order. primes must reach limit.
std::string referenceReport(const std::vector<bool>& primes, std::int64_t limit);

// The backing file's size for a limit: (limit + 29) / 30 + 1 bytes.
long long bitmapFileSize(std::int64_t limit);

// Byte k of the backing file of a finished job: the bits of its composites
// from 7 up to limit. primes must reach limit.
std::uint8_t referenceBitmapByte(const std::vector<bool>& primes, std::int64_t k,
                                 std::int64_t limit);

// The whole backing file of a finished job, every byte as referenceBitmapByte gives it.
std::string referenceBitmap(const std::vector<bool>& primes, std::int64_t limit);

// Whether report is the start of reference, cut after a whole line.
bool isReportPrefix(const std::string& report, const std::string& reference);

// The larger member of the report's last pair; 0 for an empty report.
std::int64_t lastLargerMember(const std::string& report);
