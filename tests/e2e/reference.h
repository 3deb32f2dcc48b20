// What a job must leave behind, computed here by a plain sieve that shares
// nothing with the program: the report file's bytes and the backing file's
// bytes for a given limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// isPrime[n] for every n from 0 to bound.
std::vector<bool> primesUpTo(std::int64_t bound);

// The report of a finished job: one line «p p+2» CR LF for every twin pair
// with p + 2 <= limit, in ascending order. primes must reach limit.
std::string referenceReport(const std::vector<bool>& primes, std::int64_t limit);

// The backing file of a finished job: (limit + 29) / 30 + 1 bytes, one bit per
// integer coprime to 30, set for the composites from 7 up to limit.
std::string referenceBitmap(const std::vector<bool>& primes, std::int64_t limit);

// The backing file's size for a limit.
long long bitmapFileSize(std::int64_t limit);

// Whether report is the start of reference, cut after a whole line.
bool isReportPrefix(const std::string& report, const std::string& reference);

// The larger member of the report's last pair; 0 for an empty report.
std::int64_t lastLargerMember(const std::string& report);
