// What the fuzz targets share: values built bit for bit from the fuzzer's
// bytes (every pattern, the x87 encodings the unit refuses included), the
// encoding of an extended value read straight from its bits, and the failure
// report that stops the run so that libFuzzer keeps the input as a reproducer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Bytes of an x87 extended value that carry its bits; the rest is padding.
constexpr std::size_t extendedBytes = 10;

// Copies count bytes from offset on into target; bytes past the input's end
// are zero, so every input length gives a value.
inline void readPadded(const std::uint8_t* data, std::size_t size, std::size_t offset, void* target,
                       std::size_t count) {
    std::memset(target, 0, count);
    if (offset < size)
        std::memcpy(target, data + offset, size - offset < count ? size - offset : count);
}

inline long double extendedFromBytes(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    long double value;
    std::memset(&value, 0, sizeof value);
    readPadded(data, size, offset, &value, extendedBytes);
    return value;
}

inline double doubleFromBytes(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    double value;
    readPadded(data, size, offset, &value, sizeof value);
    return value;
}

inline std::int64_t int64FromBytes(const std::uint8_t* data, std::size_t size, std::size_t offset) {
    std::int64_t value;
    readPadded(data, size, offset, &value, sizeof value);
    return value;
}

// What the 80 bits encode, decided here without the conversions' own reader.
enum class Encoding {
    Zero,        // exponent field 0: zeros, denormals and pseudo-denormals
    Normal,      // integer bit set, exponent field neither 0 nor all ones
    Infinite,    // all-ones exponent, integer bit alone
    NotANumber,  // all-ones exponent, integer bit and more
    Refused,     // unnormals, pseudo-infinities and pseudo-NaNs: no integer bit
};

inline Encoding encodingOf(long double value) {
    unsigned char bytes[extendedBytes];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    unsigned exponentField = (bytes[8] | static_cast<unsigned>(bytes[9]) << 8) & 0x7FFF;
    bool integerBit = significand >> 63 != 0;
    if (exponentField == 0)
        return Encoding::Zero;
    if (!integerBit)
        return Encoding::Refused;
    if (exponentField == 0x7FFF)
        return significand << 1 == 0 ? Encoding::Infinite : Encoding::NotANumber;
    return Encoding::Normal;
}

// A zero or a denormal, as opposed to a pseudo-denormal (integer bit set).
inline bool isTrueZeroOrDenormal(long double value) {
    unsigned char bytes[extendedBytes];
    std::memcpy(bytes, &value, sizeof bytes);
    return encodingOf(value) == Encoding::Zero && (bytes[7] & 0x80) == 0;
}

// The 80 bits in hex, sign and exponent first, and the value, for a report.
inline std::string describe(long double value) {
    unsigned char bytes[extendedBytes];
    std::memcpy(bytes, &value, sizeof bytes);
    char text[96];
    int used = 0;
    for (std::size_t i = extendedBytes; i-- > 0;)
        used += std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), "%02X", bytes[i]);
    std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), " (%.21Lg)", value);
    return text;
}

// Reports a broken property and aborts: libFuzzer then writes the input out.
[[noreturn]] inline void fuzzFailure(const char* property, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s\n  %s\n", property, detail.c_str());
    std::abort();
}

// A macro, so that the report can quote the condition; the detail is only
// built when the condition fails.
#define FUZZ_CHECK(condition, detail)               \
    do {                                            \
        if (!(condition))                           \
            fuzzFailure(#condition, (detail));      \
    } while (false)
