// The numeric rules that the engine and the dialog share. The integer store
// works on the bits of the extended value: it rounds to nearest, ties to even,
// whatever the x87 rounding mode, and it never casts a value that does not fit,
// which would be undefined; everything it cannot hold gives the indefinite
// integer, as the x87 store does.
#include "convert/arithmetic.h"

#include <cmath>

#include "convert/extended_bits.h"

namespace {
constexpr long double twoTo63 = 0x1p63L;

// significand * 2^exponent (exponent < 0) rounded to the nearest integer,
// ties to even; the result is at most 2^63.
std::uint64_t roundedMagnitude(std::uint64_t significand, int exponent) {
    if (exponent < -64)
        return 0;  // below one half
    int shift = -exponent;
    std::uint64_t whole = shift == 64 ? 0 : significand >> shift;
    std::uint64_t fraction = significand - (shift == 64 ? 0 : whole << shift);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (fraction > half || (fraction == half && whole % 2 != 0))
        ++whole;
    return whole;
}

// The nearest integer as an extended value; from 2^63 up every value is one.
long double nearestIntegral(long double value) {
    ExtendedParts parts = splitExtended(value);
    if (parts.kind == ExtendedKind::Zero)
        return 0;
    if (parts.kind != ExtendedKind::Normal || parts.exponent >= 0)
        return value;
    long double magnitude = extendedFromUnsigned(roundedMagnitude(parts.significand, parts.exponent));
    return parts.negative ? -magnitude : magnitude;
}

// The store of a value that is to be cut toward zero rather than rounded.
std::int64_t truncatedStore(long double value) {
    if (!(value >= -twoTo63 && value < twoTo63))
        return int64Indefinite;
    return static_cast<std::int64_t>(value);
}
}  // namespace

std::int64_t toInt64(long double value) {
    ExtendedParts parts = splitExtended(value);
    if (parts.kind == ExtendedKind::Zero)
        return 0;
    // From 2^63 up nothing fits; -2^63 itself is the indefinite value anyway.
    if (parts.kind != ExtendedKind::Normal || parts.exponent >= 0)
        return int64Indefinite;
    std::uint64_t magnitude = roundedMagnitude(parts.significand, parts.exponent);
    if (magnitude >= std::uint64_t{1} << 63)
        return int64Indefinite;
    std::int64_t rounded = static_cast<std::int64_t>(magnitude);
    return parts.negative ? -rounded : rounded;
}

std::int64_t intQuotient(long double a, long double b) {
    long double divisor = nearestIntegral(b);
    if (divisor == 0)
        return int64Indefinite;
    return truncatedStore(nearestIntegral(a) / divisor);
}

long double intRemainder(long double a, long double b) {
    if (b == 0)
        return 0;
    return std::fmod(a, b);
}

long double squareRoot(long double x) {
    return x >= 0 ? std::sqrt(x) : x;
}
