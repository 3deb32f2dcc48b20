// Fuzzes the plain number text with every 80-bit pattern (the first 10 bytes
// of the input), every double and every unsigned 64-bit integer (the first
// 8; integers of 19 and 20 digits hold the exact ties of the 18-digit
// rounding). Most random exponents lie far beyond the numbers the program
// shows, so the same bytes also give a value with its exponent folded into
// 2^-128 to 2^127, and a short decimal n / 10^k, whose 16th digit is often a
// 5 with zeros or nines behind it. The text must have one of the four
// layouts, at most 15 significant digits and no trailing zero; its digits
// must be those of glibc's exact 18-digit conversion rounded on the 16th
// digit alone; and parseNumber must read it back to the value within what
// that rounding drops (0.6 units of the 15th digit).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/fpu_precision.h"
#include "convert/number_text.h"
#include "convert/parse_number.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
constexpr std::size_t plainDigits = 15;
constexpr std::uint64_t plainLimit = 1000000000000000;  // 10^15
constexpr const char* infinityText = "9.99999999999999E+998";

// The 16th digit alone decides, so a tie there drops up to 0.599 units of
// the 15th digit (d17 and d18 up to 99), and the 18-digit rounding before it
// 0.0005 more; relative to a value whose first digit is 1, the worst case.
constexpr long double readBackTolerance = 6.0001e-15L;

// From this point position on the parser gives 2^127 instead of the value.
constexpr int parserOverflowPosition = 4933;

// A text taken apart: its significant digits (no trailing zeros) and the
// position of the point, as in 0.<digits> * 10^position.
struct TextDigits {
    bool negative;
    bool exponentForm;
    std::string digits;
    int position;
};

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// d[.ddd]E+n or d[.ddd]E-n: one non-zero digit, the others ending in a
// non-zero one, an exponent of one to four digits without a leading zero.
bool readExponentForm(const std::string& body, TextDigits& read) {
    std::size_t letter = body.find('E');
    std::string mantissa = body.substr(0, letter);
    std::string power = body.substr(letter + 1);
    if (power.size() < 2 || (power[0] != '+' && power[0] != '-'))
        return false;
    std::string magnitude = power.substr(1);
    if (!allDigits(magnitude) || magnitude.size() > 4 || magnitude[0] == '0')
        return false;
    if (mantissa.size() == 2 || (mantissa.size() > 2 && mantissa[1] != '.'))
        return false;
    read.digits = mantissa.substr(0, 1) + (mantissa.size() > 2 ? mantissa.substr(2) : "");
    if (!allDigits(read.digits) || read.digits[0] == '0' || read.digits.back() == '0')
        return false;
    int exponent = std::stoi(magnitude);
    read.position = (power[0] == '+' ? exponent : -exponent) + 1;
    read.exponentForm = true;
    return true;
}

// digits, digits.digits or .digits; the first digit of the number and the
// last one after a point are not zero.
bool readFixedForm(const std::string& body, TextDigits& read) {
    std::size_t point = body.find('.');
    std::string whole = body.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    if (point != std::string::npos && (!allDigits(fraction) || fraction.back() == '0'))
        return false;
    if (!whole.empty() && (!allDigits(whole) || whole[0] == '0'))
        return false;
    if (whole.empty()) {
        std::size_t zeros = fraction.find_first_not_of('0');
        read.digits = fraction.substr(zeros);
        read.position = -static_cast<int>(zeros);
    } else {
        read.digits = whole + fraction;
        read.position = static_cast<int>(whole.size());
        if (fraction.empty())
            read.digits.erase(read.digits.find_last_not_of('0') + 1);
    }
    read.exponentForm = false;
    return !read.digits.empty();
}

bool readPlainText(const std::string& text, TextDigits& read) {
    read.negative = !text.empty() && text[0] == '-';
    std::string body = text.substr(read.negative ? 1 : 0);
    if (body.empty())
        return false;
    return body.find('E') != std::string::npos ? readExponentForm(body, read)
                                                : readFixedForm(body, read);
}

// The layout rules leave the fixed forms only when they would need more than
// 15 places: a point beyond the 15th digit, or more than 15 after the point.
bool needsExponentForm(const TextDigits& read) {
    int count = static_cast<int>(read.digits.size());
    return read.position > static_cast<int>(plainDigits) ||
           (read.position <= 0 && count - read.position > static_cast<int>(plainDigits));
}

// The digits the text should show: glibc's exact conversion to 18 significant
// digits (ties to even), then 15 of them rounded on the 16th digit alone.
TextDigits expectedDigits(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", std::fabs(value));
    std::string form = std::string(1, text[0]) + std::string(text + 2, 17);
    int position = std::atoi(text + 20) + 1;
    std::uint64_t kept = std::stoull(form.substr(0, plainDigits));
    int sixteenth = form[plainDigits] - '0';
    if ((sixteenth > 5 || (sixteenth == 5 && kept % 2 != 0)) && ++kept == plainLimit) {
        kept = plainLimit / 10;
        ++position;
    }
    std::string digits = std::to_string(kept);
    digits.erase(digits.find_last_not_of('0') + 1);
    return TextDigits{std::signbit(value), false, digits, position};
}

// The input's significand with its exponent folded into -128 to 127.
long double withFoldedExponent(long double value) {
    unsigned char bytes[extendedBytes];
    std::memcpy(bytes, &value, sizeof bytes);
    unsigned exponentField = 16383u - 128u + bytes[8];
    bytes[8] = static_cast<unsigned char>(exponentField & 0xFF);
    bytes[9] = static_cast<unsigned char>((bytes[9] & 0x80) | exponentField >> 8);
    bytes[7] |= 0x80;
    std::memcpy(&value, bytes, sizeof bytes);
    return value;
}

// An integer of up to 18 digits over a power of ten up to 10^27, both exact,
// divided in one rounding.
long double shortDecimal(std::uint64_t bits, unsigned char scale) {
    long double power = 1;
    for (int i = 0; i < scale % 28; ++i)
        power *= 10;
    return static_cast<long double>(bits % 1000000000000000000) / power;
}

bool isSmallInteger(long double value) {
    return std::fabs(value) < plainLimit && value == std::trunc(value);
}

void checkReadBack(long double value, const std::string& text, const TextDigits& read) {
    long double back = parseNumber(text);
    std::string detail = describe(value) + " -> \"" + text + "\" -> " + describe(back);
    if (read.position >= parserOverflowPosition) {
        FUZZ_CHECK(back == (read.negative ? -0x1p127L : 0x1p127L), detail);
    } else if (isSmallInteger(value)) {
        FUZZ_CHECK(back == value, detail);
    } else {
        FUZZ_CHECK(std::fabs(back - value) <= readBackTolerance * std::fabs(value), detail);
    }
}

void checkNormal(long double value) {
    std::string text = formatPlain(value);
    std::string detail = describe(value) + " -> \"" + text + "\"";
    TextDigits read;
    FUZZ_CHECK(readPlainText(text, read), detail);
    FUZZ_CHECK(read.negative == std::signbit(value), detail);
    FUZZ_CHECK(read.digits.size() <= plainDigits, detail);
    FUZZ_CHECK(read.exponentForm == needsExponentForm(read), detail);
    TextDigits expected = expectedDigits(value);
    FUZZ_CHECK(read.digits == expected.digits && read.position == expected.position,
               detail + ", expected digits " + expected.digits + " at " +
                   std::to_string(expected.position));
    checkReadBack(value, text, read);
}

void checkValue(long double value) {
    switch (encodingOf(value)) {
    case Encoding::Zero:
    case Encoding::NotANumber:
    case Encoding::Refused:
        FUZZ_CHECK(formatPlain(value) == "0", describe(value) + " -> \"" + formatPlain(value) + "\"");
        break;
    case Encoding::Infinite: {
        std::string expected = std::string(std::signbit(value) ? "-" : "") + infinityText;
        FUZZ_CHECK(formatPlain(value) == expected, describe(value) + " -> \"" + formatPlain(value) + "\"");
        break;
    }
    case Encoding::Normal:
        checkNormal(value);
        break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useExtendedPrecision();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkValue(extendedFromBytes(data, size, 0));
    checkValue(doubleFromBytes(data, size, 0));
    std::uint64_t integer = static_cast<std::uint64_t>(int64FromBytes(data, size, 0));
    checkValue(static_cast<long double>(integer));
    checkValue(withFoldedExponent(extendedFromBytes(data, size, 0)));
    checkValue(shortDecimal(integer, size > 8 ? data[8] : 0));
    return 0;
}
