// Fuzzes the integer store, the integer quotient and remainder and the square
// root with two arbitrary 80-bit operands (bytes 0-9 and 10-19), every
// encoding included: none may run into undefined behaviour, and each result
// is checked where an independent answer is at hand (the library's rounding
// for the store, 64-bit integer division for the quotient and remainder of
// integers below 2^64, the square of the root).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "convert/arithmetic.h"
#include "convert/fpu_precision.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
constexpr long double twoTo63 = 0x1p63L;
constexpr long double twoTo64 = 0x1p64L;

// A root squared is within one rounding of each of the two operations.
constexpr long double rootTolerance = 0x1p-61L;

// A value the rules may compute with: normal, or a true zero or denormal.
bool isOrdinary(long double value) {
    return encodingOf(value) == Encoding::Normal || isTrueZeroOrDenormal(value);
}

bool sameBits(long double a, long double b) {
    return std::memcmp(&a, &b, extendedBytes) == 0;
}

// The nearest integer, ties to even, in the unit's default rounding.
std::int64_t expectedStore(long double value) {
    if (encodingOf(value) == Encoding::Zero)
        return 0;
    if (encodingOf(value) != Encoding::Normal)
        return int64Indefinite;
    long double rounded = std::nearbyint(value);
    return rounded >= -twoTo63 && rounded < twoTo63 ? static_cast<std::int64_t>(rounded) : int64Indefinite;
}

// |value| as an integer, for an integral value below 2^64 in magnitude.
std::uint64_t magnitudeOf(long double value) {
    return static_cast<std::uint64_t>(std::fabs(value));
}

bool isSmallIntegral(long double value) {
    return std::fabs(value) < twoTo64 && value == std::trunc(value);
}

void checkQuotient(long double a, long double b, const std::string& detail) {
    std::int64_t quotient = intQuotient(a, b);
    if (!isOrdinary(a) || !isOrdinary(b))
        return;
    long double dividend = std::nearbyint(a);
    long double divisor = std::nearbyint(b);
    if (divisor == 0) {
        FUZZ_CHECK(quotient == int64Indefinite, detail);
        return;
    }
    if (!isSmallIntegral(dividend))
        return;
    std::uint64_t magnitude = std::fabs(divisor) < twoTo64 ? magnitudeOf(dividend) / magnitudeOf(divisor) : 0;
    bool negative = std::signbit(dividend) != std::signbit(divisor);
    std::int64_t expected = int64Indefinite;
    if (magnitude < std::uint64_t{1} << 63)
        expected = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    FUZZ_CHECK(quotient == expected, detail + " -> " + std::to_string(quotient));
}

void checkRemainder(long double a, long double b, const std::string& detail) {
    long double remainder = intRemainder(a, b);
    std::string withResult = detail + " -> " + describe(remainder);
    if (!isOrdinary(b) && encodingOf(b) != Encoding::Infinite)
        return;
    if (b == 0) {
        FUZZ_CHECK(remainder == 0, withResult);
    } else if (encodingOf(a) == Encoding::Infinite || encodingOf(a) == Encoding::NotANumber) {
        FUZZ_CHECK(std::isnan(remainder), withResult);
    } else if (!isOrdinary(a)) {
        return;
    } else if (std::fabs(a) < std::fabs(b)) {
        FUZZ_CHECK(remainder == a, withResult);
    } else {
        FUZZ_CHECK(std::fabs(remainder) < std::fabs(b), withResult);
        FUZZ_CHECK(remainder == 0 || std::signbit(remainder) == std::signbit(a), withResult);
        if (isSmallIntegral(a) && isSmallIntegral(b)) {
            long double expected = static_cast<long double>(magnitudeOf(a) % magnitudeOf(b));
            FUZZ_CHECK(std::fabs(remainder) == expected, withResult);
        }
    }
}

void checkSquareRoot(long double x) {
    long double root = squareRoot(x);
    std::string detail = describe(x) + " -> " + describe(root);
    if (encodingOf(x) == Encoding::NotANumber) {
        FUZZ_CHECK(std::isnan(root), detail);
    } else if (x < 0) {
        FUZZ_CHECK(sameBits(root, x), detail);
    } else if (encodingOf(x) == Encoding::Infinite) {
        FUZZ_CHECK(root == x, detail);
    } else if (encodingOf(x) == Encoding::Normal) {
        FUZZ_CHECK(std::fabs(root * (root / x) - 1) <= rootTolerance, detail);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useExtendedPrecision();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    long double a = extendedFromBytes(data, size, 0);
    long double b = extendedFromBytes(data, size, extendedBytes);
    std::string detail = describe(a) + ", " + describe(b);
    FUZZ_CHECK(toInt64(a) == expectedStore(a), describe(a) + " -> " + std::to_string(toInt64(a)));
    checkQuotient(a, b, detail);
    checkRemainder(a, b, detail);
    checkSquareRoot(a);
    return 0;
}
