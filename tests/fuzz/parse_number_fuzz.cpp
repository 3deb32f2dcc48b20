// Fuzzes parseNumber with arbitrary bytes. The result must be finite (2^127
// standing for every overflow), and it must equal what a second reading of
// the text gives: here the text's decimal number is cut to its first 18
// significant digits and handed to glibc's strtold, which rounds correctly.
// Where one rounding suffices (18 digits, a power of ten up to 10^27) the two
// must agree exactly, elsewhere within the two roundings of a rounded power.
// Radix numbers are checked against the width rules built on 128-bit integers.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/fpu_precision.h"
#include "convert/parse_number.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
constexpr std::size_t keptDigits = 18;
constexpr std::int64_t exponentCap = 9999;
constexpr std::int64_t overflowPosition = 4933;
constexpr long double overflowValue = 0x1p127L;
constexpr int largestExactPower = 27;

// Two roundings (of the power, then of the product or quotient) stay within
// one unit of the 64th bit; a result below the normal range also loses the
// bits the denormal cannot hold.
constexpr long double twoRoundings = 0x1p-62L;

using Int128 = __int128;

// A decimal number as read from the text: its sign, all mantissa digits with
// the count of those before the point, and the capped exponent.
struct DecimalText {
    bool negative = false;
    std::string digits;
    std::int64_t wholeDigits = 0;
    std::int64_t exponent = 0;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
        ++at;
    return at;
}

void readDecimalExponent(std::string_view text, std::size_t at, DecimalText& read) {
    if (at >= text.size() || std::string_view("EeDd").find(text[at]) == std::string_view::npos)
        return;
    ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    for (; at < text.size() && isDigit(text[at]); ++at)
        read.exponent = std::min(read.exponent * 10 + (text[at] - '0'), exponentCap);
    read.exponent = negative ? -read.exponent : read.exponent;
}

DecimalText readDecimalText(std::string_view text, std::size_t at) {
    DecimalText read;
    read.negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    bool sawPoint = false;
    for (; at < text.size() && (isDigit(text[at]) || (text[at] == '.' && !sawPoint)); ++at) {
        if (text[at] == '.') {
            sawPoint = true;
            continue;
        }
        read.digits += text[at];
        read.wholeDigits += sawPoint ? 0 : 1;
    }
    readDecimalExponent(text, at, read);
    return read;
}

void checkDecimal(std::string_view text, std::size_t at, long double value, const std::string& detail) {
    DecimalText read = readDecimalText(text, at);
    std::size_t leadingZeros = read.digits.find_first_not_of('0');
    if (leadingZeros == std::string::npos) {
        FUZZ_CHECK(value == 0, detail);
        return;
    }
    std::int64_t position = read.wholeDigits - static_cast<std::int64_t>(leadingZeros) + read.exponent;
    long double sign = read.negative ? -1 : 1;
    if (position >= overflowPosition || position <= -overflowPosition) {
        FUZZ_CHECK(value == (position > 0 ? sign * overflowValue : 0), detail);
        return;
    }
    std::string kept = read.digits.substr(leadingZeros, keptDigits);
    std::int64_t power = position - static_cast<std::int64_t>(kept.size());
    std::string cut = kept + "e" + std::to_string(power);
    long double expected = sign * std::strtold(cut.c_str(), nullptr);
    std::string withExpected = detail + ", strtold(\"" + cut + "\") " + describe(expected);
    if (power >= -largestExactPower && power <= largestExactPower)
        FUZZ_CHECK(value == expected, withExpected);
    else
        FUZZ_CHECK(std::fabs(value - expected) <= twoRoundings * std::fabs(expected) + LDBL_TRUE_MIN,
                   withExpected);
}

// The digit value of c in base, -1 when it is none.
int radixDigit(char c, int base) {
    int digit = isDigit(c) ? c - '0'
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
    return digit < base ? digit : -1;
}

int radixBase(char selector) {
    switch (selector) {
    case 'H': case 'h': return 16;
    case 'B': case 'b': return 2;
    case 'O': case 'o': case 'Q': case 'q': return 8;
    default: return 0;
    }
}

// The width rules, in their order, on a number that fits in 64 bits.
Int128 radixValue(Int128 number, bool leadingZero, std::string_view after) {
    const Int128 bit63 = Int128{1} << 63;
    bool bit15 = number >= 0x8000 && number <= 0xFFFF;
    bool bit31 = number >= 0x80000000LL && number <= 0xFFFFFFFFLL;
    if (after.substr(0, 1) == "?")
        return number >= bit63 ? 0 : number;
    if (leadingZero)
        return number;
    if (bit15 && after.substr(0, 1) != "&")
        return number - 0x10000;
    if (bit31 && after.substr(0, 2) != "&&")
        return number - 0x100000000LL;
    return number >= bit63 ? number - (Int128{1} << 64) : number;
}

// The number after "&" at at, or 0 when it has no digit or needs more than 64 bits.
Int128 expectedRadix(std::string_view text, std::size_t at) {
    int base = at < text.size() ? radixBase(text[at]) : 0;
    at += base != 0 ? 1 : 0;
    base = base != 0 ? base : 8;
    std::size_t first = at;
    Int128 number = 0;
    bool fits = true;
    for (; at < text.size() && radixDigit(text[at], base) >= 0; ++at) {
        number = number * base + radixDigit(text[at], base);
        fits = fits && number >> 64 == 0;
        number = fits ? number : 0;
    }
    if (at == first || !fits)
        return 0;
    return radixValue(number, text[first] == '0', text.substr(at));
}

std::string quoted(std::string_view text) {
    std::string shown = "\"";
    for (unsigned char c : text) {
        char escaped[8];
        if (c >= 32 && c < 127 && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    return shown + "\"";
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useExtendedPrecision();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    long double value = parseNumber(text);
    std::string detail = quoted(text) + " -> " + describe(value);
    FUZZ_CHECK(std::isfinite(value), detail);
    std::size_t at = skipBlanks(text);
    if (at < text.size() && text[at] == '&')
        FUZZ_CHECK(value == static_cast<long double>(expectedRadix(text, at + 1)),
                   detail + ", expected " + describe(static_cast<long double>(expectedRadix(text, at + 1))));
    else
        checkDecimal(text, at, value, detail);
    return 0;
}
