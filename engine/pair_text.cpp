// Decimal digits from a table of digit pairs, the low eight digits of a long
// number as one fixed block of four pairs, so that the chain of divisions
// stays short. Numbers from 10^15 on, and negative ones, are left to the
// plain number text, which writes them in exponent form.
#include "engine/pair_text.h"

#include <cstring>
#include <string>

#include "convert/number_text.h"

namespace {
constexpr std::uint64_t eightDigitLimit = 100000000;          // 10^8
constexpr std::int64_t cachedLowLimit = 10000;                // 10^4: the digits worked out per line

// "00" to "99", two characters each.
constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void writeTwoDigits(char* at, std::uint32_t n) { std::memcpy(at, digitPairs + 2 * n, 2); }

// Exactly eight digits of n < 10^8, leading zeros included.
void writeEightDigits(char* at, std::uint32_t n) {
    std::uint32_t high = n / 10000, low = n % 10000;
    writeTwoDigits(at, high / 100);
    writeTwoDigits(at + 2, high % 100);
    writeTwoDigits(at + 4, low / 100);
    writeTwoDigits(at + 6, low % 100);
}

int digitCount(std::uint32_t n) {
    int count = 1;
    for (std::uint32_t power = 10; count < 9 && n >= power; power *= 10)
        ++count;
    return count;
}

// The digits of n < 10^8 without leading zeros, from the last one back; returns the end.
char* writeShortDigits(std::uint32_t n, char* out) {
    char* end = out + digitCount(n);
    char* at = end;
    for (; n >= 100; n /= 100) {
        at -= 2;
        writeTwoDigits(at, n % 100);
    }
    if (n >= 10)
        writeTwoDigits(at - 2, n);
    else
        at[-1] = static_cast<char>('0' + n);
    return end;
}

// The digits of 0 <= n < 10^15; returns the end.
char* writeDigits(std::uint64_t n, char* out) {
    if (n < eightDigitLimit)
        return writeShortDigits(static_cast<std::uint32_t>(n), out);
    out = writeShortDigits(static_cast<std::uint32_t>(n / eightDigitLimit), out);
    writeEightDigits(out, static_cast<std::uint32_t>(n % eightDigitLimit));
    return out + 8;
}

char* writeNumber(std::int64_t n, char* out) {
    if (n >= 0 && static_cast<std::uint64_t>(n) < plainIntegerLimit)
        return writeDigits(static_cast<std::uint64_t>(n), out);
    std::string text = formatPlain(static_cast<long double>(n));
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}
}  // namespace

std::size_t formatPairLine(std::int64_t smaller, char* line) {
    char* end = writeNumber(smaller, line);
    *end++ = ' ';
    end = writeNumber(smaller + 2, end);
    return static_cast<std::size_t>(end - line);
}

namespace {
// A line's first number has at most 15 characters and its blank one more; the
// second number's whole copy of the kept digits must still fit after them.
static_assert(pairLineCapacity >= 16 + sizeof PairTextCache::high, "the line must hold the copies");

// Refills cache for n, with 10^4 <= n < 10^15, so that n - base < 10^4.
void refillCache(PairTextCache& cache, std::int64_t n) {
    cache.base = n - n % cachedLowLimit;
    char* end = writeDigits(static_cast<std::uint64_t>(n / cachedLowLimit), cache.high);
    cache.highLength = static_cast<std::size_t>(end - cache.high);
}

// n's digits: the kept ones, then the last four; the general path below 10^4
// (no leading zeros to keep) and from 10^15 on.
char* writeNumber(PairTextCache& cache, std::int64_t n, char* out) {
    if (n < cachedLowLimit || static_cast<std::uint64_t>(n) >= plainIntegerLimit)
        return writeNumber(n, out);
    if (n < cache.base || n - cache.base >= cachedLowLimit)
        refillCache(cache, n);
    std::memcpy(out, cache.high, sizeof cache.high);  // the whole array: one fixed-size copy
    out += cache.highLength;
    std::uint32_t low = static_cast<std::uint32_t>(n - cache.base);
    writeTwoDigits(out, low / 100);
    writeTwoDigits(out + 2, low % 100);
    return out + 4;
}

// Whether both numbers of the pair lie in the cache's range (a base of 0 is none).
bool pairInCache(const PairTextCache& cache, std::int64_t smaller) {
    return smaller >= cachedLowLimit && static_cast<std::uint64_t>(smaller) < plainIntegerLimit &&
           smaller - cache.base >= 0 && smaller - cache.base < cachedLowLimit - 2;
}

// Deliberate hot path: the kept digits twice, each followed by four worked-out ones.
std::size_t writeCachedPair(const PairTextCache& cache, std::int64_t smaller, char* line) {
    const std::size_t length = cache.highLength;
    std::uint32_t low = static_cast<std::uint32_t>(smaller - cache.base);
    std::memcpy(line, cache.high, sizeof cache.high);
    writeTwoDigits(line + length, low / 100);
    writeTwoDigits(line + length + 2, low % 100);
    char* second = line + length + 5;
    second[-1] = ' ';
    std::memcpy(second, cache.high, sizeof cache.high);
    writeTwoDigits(second + length, (low + 2) / 100);
    writeTwoDigits(second + length + 2, (low + 2) % 100);
    return 2 * length + 9;
}
}  // namespace

std::size_t formatPairLine(PairTextCache& cache, std::int64_t smaller, char* line) {
    if (pairInCache(cache, smaller))
        return writeCachedPair(cache, smaller, line);
    char* end = writeNumber(cache, smaller, line);
    *end++ = ' ';
    end = writeNumber(cache, smaller + 2, end);
    return static_cast<std::size_t>(end - line);
}
