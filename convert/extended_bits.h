// The x87 extended format taken apart into sign, significand and exponent, and
// put together again. The conversions read and build values bit for bit so
// that their results depend neither on the C library nor on the precision and
// rounding settings of the x87 unit.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 extended format");

// What an extended value is, as far as the conversions care.
enum class ExtendedKind {
    Zero,       // zero of either sign, or a value below the smallest normal one
    Normal,     // significand * 2^exponent with the significand's top bit set
    Infinite,
    Undefined,  // a NaN, or an encoding that the x87 unit refuses as invalid
};

// A value as significand * 2^exponent; significand and exponent mean something
// only for a Normal value.
struct ExtendedParts {
    ExtendedKind kind;
    bool negative;
    std::uint64_t significand;
    int exponent;
};

// The 80 bits: 64 of significand (with an explicit top bit), then 15 of biased
// exponent and the sign.
constexpr int extendedExponentBias = 16383 + 63;
constexpr unsigned extendedTopExponentField = 0x7FFF;
constexpr std::uint64_t significandTopBit = std::uint64_t{1} << 63;

// The largest exponent that composeExtended accepts: biased exponent 0x7FFE.
constexpr int largestNormalExponent = 0x7FFE - extendedExponentBias;

inline ExtendedParts splitExtended(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    unsigned signAndExponent = bytes[8] | static_cast<unsigned>(bytes[9]) << 8;
    unsigned exponentField = signAndExponent & extendedTopExponentField;
    ExtendedParts parts{ExtendedKind::Normal, (signAndExponent & 0x8000) != 0, significand,
                        static_cast<int>(exponentField) - extendedExponentBias};
    bool hasTopBit = (significand & significandTopBit) != 0;
    if (exponentField == 0)
        parts.kind = ExtendedKind::Zero;
    else if (!hasTopBit)
        parts.kind = ExtendedKind::Undefined;
    else if (exponentField == extendedTopExponentField)
        parts.kind = significand == significandTopBit ? ExtendedKind::Infinite
                                                      : ExtendedKind::Undefined;
    return parts;
}

// The positive normal value significand * 2^exponent. The significand must have
// its top bit set and the exponent must keep the value normal; then the value
// is exact.
inline long double composeExtended(std::uint64_t significand, int exponent) {
    unsigned biased = static_cast<unsigned>(exponent + extendedExponentBias);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    bytes[8] = static_cast<unsigned char>(biased & 0xFF);
    bytes[9] = static_cast<unsigned char>(biased >> 8);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Any 64-bit unsigned number, exactly: a plain conversion would add 2^64 to a
// signed load for the upper half, and that addition is rounded to whatever
// precision the x87 unit is set to.
inline long double extendedFromUnsigned(std::uint64_t number) {
    if (number == 0)
        return 0;
    int shift = __builtin_clzll(number);
    return composeExtended(number << shift, -shift);
}
