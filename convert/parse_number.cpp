// The text of the limit box becomes a number here. A decimal number keeps its
// first 18 significant digits as an integer and puts the point back with one
// multiplication or division by a correctly rounded power of ten, so that a
// number of up to 18 digits and an exponent of up to 27 comes out correctly
// rounded. Numbers after "&" are read in base 16, 8 or 2 and may stand for
// negative 16-, 32- or 64-bit integers.
#include "convert/parse_number.h"

#include <algorithm>
#include <cstdint>

#include "convert/extended_bits.h"
#include "convert/power_of_ten.h"

namespace {
// Digits past the 18th count only towards the magnitude.
constexpr int keptDigitsLimit = 18;
constexpr int exponentCap = 9999;

// Beyond these decimal exponents the value is fixed instead of computed.
constexpr std::int64_t overflowPoint = 4933;
constexpr long double overflowValue = 0x1p127L;

// The significant digits of the mantissa: kept (keptCount of them) and the
// point position, so that the mantissa is 0.<digits> * 10^position.
struct Mantissa {
    std::uint64_t kept;
    int keptCount;
    std::int64_t position;
};

bool isSkippedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

Mantissa readMantissa(std::string_view text, std::size_t& at) {
    Mantissa mantissa{0, 0, 0};
    bool afterPoint = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(c))
            break;
        if (mantissa.keptCount == 0 && c == '0') {
            mantissa.position -= afterPoint ? 1 : 0;  // leading zeros only move the point
            continue;
        }
        if (mantissa.keptCount < keptDigitsLimit) {
            mantissa.kept = mantissa.kept * 10 + static_cast<unsigned>(c - '0');
            ++mantissa.keptCount;
        }
        mantissa.position += afterPoint ? 0 : 1;
    }
    return mantissa;
}

// An exponent letter with its optional sign and digits; 0 when there is none.
int readExponent(std::string_view text, std::size_t& at) {
    if (at >= text.size() || std::string_view("EeDd").find(text[at]) == std::string_view::npos)
        return 0;
    ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    int exponent = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        exponent = std::min(exponent * 10 + (text[at] - '0'), exponentCap);
    return negative ? -exponent : exponent;
}

// kept * 10^power rounded once. A power of ten beyond the extended range (a
// division by 10^4933 or more) is taken 2^64 smaller and the quotient scaled
// back, which is exact while the quotient stays normal.
long double scaleByPowerOfTen(std::uint64_t kept, std::int64_t power) {
    long double integer = static_cast<long double>(static_cast<std::int64_t>(kept));
    BinaryPower ten = powerOfTen(static_cast<int>(power >= 0 ? power : -power));
    if (power >= 0)
        return integer * composeExtended(ten.significand, ten.exponent);
    if (ten.exponent <= largestNormalExponent)
        return integer / composeExtended(ten.significand, ten.exponent);
    const long double twoToMinus64 = composeExtended(significandTopBit, -127);
    return integer / composeExtended(ten.significand, ten.exponent - 64) * twoToMinus64;
}

long double readDecimal(std::string_view text, std::size_t at) {
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    Mantissa mantissa = readMantissa(text, at);
    std::int64_t point = mantissa.position + readExponent(text, at);
    if (mantissa.keptCount == 0 || point <= -overflowPoint)
        return 0;
    long double magnitude = point >= overflowPoint
        ? overflowValue
        : scaleByPowerOfTen(mantissa.kept, point - mantissa.keptCount);
    return negative ? -magnitude : magnitude;
}

// The base a radix selector names, 0 when the character is no selector.
int radixBase(char selector) {
    switch (selector) {
    case 'H': case 'h': return 16;
    case 'B': case 'b': return 2;
    case 'O': case 'o': case 'Q': case 'q': return 8;
    default: return 0;
    }
}

// The value of c as a digit of base, -1 when it is none.
int radixDigit(char c, int base) {
    int digit = -1;
    if (isDigit(c))
        digit = c - '0';
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    return digit < base ? digit : -1;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// How the digits are taken, by the width they fill and by what follows them.
// Digits that fill 16, 32 or 64 bits stand for a negative integer of that
// width ("&HFFFF" is -1, "&H80000000" is -2147483648), unless what follows
// names a wider type: after "&" (32 bits) a 16-bit pattern keeps its value
// ("&HFFFF&" is 65535), after "&&" (64 bits) a 32-bit one too
// ("&H80000000&&" is 2147483648); after "?" every pattern below 2^63 keeps
// its value and one from 2^63 on reads as 0. A leading zero keeps the value
// of any pattern ("&H0FFFF" is 65535).
long double radixValue(std::uint64_t number, bool leadingZero, std::string_view after) {
    constexpr std::uint64_t bit63 = std::uint64_t{1} << 63;
    if (startsWith(after, "?"))
        return number >= bit63 ? 0 : extendedFromUnsigned(number);
    if (leadingZero)
        return extendedFromUnsigned(number);
    if (number >= 0x8000 && number <= 0xFFFF && !startsWith(after, "&"))
        return static_cast<long double>(static_cast<std::int64_t>(number) - 0x10000);
    if (number >= 0x80000000 && number <= 0xFFFFFFFF && !startsWith(after, "&&"))
        return static_cast<long double>(static_cast<std::int64_t>(number) - 0x100000000);
    if (number >= bit63)
        return static_cast<long double>(-static_cast<std::int64_t>(~number) - 1);
    return extendedFromUnsigned(number);
}

// Reads the run of digits of base from at on; false when they need more than 64 bits.
bool readRadixDigits(std::string_view text, std::size_t& at, int base, std::uint64_t& number) {
    int digitBits = base == 16 ? 4 : base == 8 ? 3 : 1;
    bool fits = true;
    for (number = 0; at < text.size(); ++at) {
        int digit = radixDigit(text[at], base);
        if (digit < 0)
            break;
        fits = fits && number >> (64 - digitBits) == 0;
        number = number << digitBits | static_cast<unsigned>(digit);
    }
    return fits;
}

// The number after "&"; at is the index just past it. A character that selects
// no base is read as the first octal digit.
long double readRadix(std::string_view text, std::size_t at) {
    int base = at < text.size() ? radixBase(text[at]) : 0;
    if (base != 0)
        ++at;
    else
        base = 8;
    std::size_t first = at;
    std::uint64_t number;
    bool fits = readRadixDigits(text, at, base, number);
    if (at == first || !fits)
        return 0;
    return radixValue(number, text[first] == '0', text.substr(at));
}
}  // namespace

long double parseNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSkippedBlank(text[at]))
        ++at;
    if (at < text.size() && text[at] == '&')
        return readRadix(text, at + 1);
    return readDecimal(text, at);
}
