// Every number that reaches the report, the title or a message becomes text
// here. The plain number text keeps 15 significant digits of the digit form,
// rounded on the 16th digit alone, and writes them as an integer, a fraction
// without a leading "0" or an exponent form. Integers below 10^15 are the
// bulk of the report, so they skip the digit form: written in full, they are
// already what the rounding and the layout would give.
#include "convert/number_text.h"

#include <charconv>
#include <string_view>

#include "convert/digit_form.h"
#include "convert/extended_bits.h"

namespace {
// The plain number text shows at most this many significant digits.
constexpr int plainDigits = 15;
constexpr std::uint64_t plainLow = 100000000000000;     // 10^14

// Infinities are shown as the largest 15-digit value of a 3-digit exponent.
constexpr std::string_view infinityText = "9.99999999999999E+998";

// Five groups of three digit places; the leftmost place takes every digit left over.
constexpr std::string_view countMask = "### ### ### ### ###";

std::string decimalDigits(std::uint64_t number) {
    char text[20];
    char* end = std::to_chars(text, text + sizeof text, number).ptr;
    return std::string(text, end);
}

std::string signedDigits(bool negative, std::uint64_t magnitude) {
    char text[21];
    text[0] = '-';
    char* end = std::to_chars(text + 1, text + sizeof text, magnitude).ptr;
    return negative ? std::string(text, end) : std::string(text + 1, end);
}

// The magnitude of a Normal value when it is an integer below 10^15.
bool smallIntegerOf(const ExtendedParts& parts, std::uint64_t& integer) {
    // The significand's top bit is set: an exponent >= 0 means 2^63 or more,
    // one <= -64 a value below 1.
    if (parts.exponent >= 0 || parts.exponent <= -64)
        return false;
    int shift = -parts.exponent;
    if ((parts.significand & ((std::uint64_t{1} << shift) - 1)) != 0)
        return false;
    integer = parts.significand >> shift;
    return integer < plainIntegerLimit;
}

// The 1 to 15 significant digits to show, without trailing zeros.
struct PlainDigits {
    std::string digits;
    int position;
};

PlainDigits roundToPlainDigits(DigitForm form) {
    std::uint64_t sixteen = form.digits / 100;
    std::uint64_t kept = sixteen / 10;
    std::uint64_t sixteenth = sixteen % 10;
    if (sixteenth > 5 || (sixteenth == 5 && kept % 2 != 0)) {
        if (++kept == plainIntegerLimit) {
            kept = plainLow;
            ++form.position;
        }
    }
    while (kept % 10 == 0)
        kept /= 10;
    return PlainDigits{decimalDigits(kept), form.position};
}

std::string exponentForm(const std::string& digits, int position) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    int power = position - 1;
    text += power >= 0 ? "E+" : "E-";
    return text + decimalDigits(static_cast<std::uint64_t>(power >= 0 ? power : -power));
}

std::string layOutPlain(const std::string& digits, int position) {
    int count = static_cast<int>(digits.size());
    if (position >= 1 && position <= plainDigits) {
        if (count <= position)
            return digits + std::string(static_cast<std::size_t>(position - count), '0');
        std::size_t whole = static_cast<std::size_t>(position);
        return digits.substr(0, whole) + "." + digits.substr(whole);
    }
    if (position <= 0 && count - position <= plainDigits)
        return "." + std::string(static_cast<std::size_t>(-position), '0') + digits;
    return exponentForm(digits, position);
}

// The digits of a count; one of 19 or more digits keeps the 18 of its digit form.
std::string countDigits(std::uint64_t count) {
    if (count < digitFormLimit)
        return decimalDigits(count);
    DigitForm form = digitFormOf(count, 0);
    std::string digits = decimalDigits(form.digits);
    return digits + std::string(static_cast<std::size_t>(form.position) - digits.size(), '0');
}

// Walks the mask from its right end, placing the digits from the rightmost one.
std::string layIntoMask(const std::string& digits) {
    std::string reversed;
    std::size_t unplaced = digits.size();
    std::size_t leftmostPlace = countMask.find('#');
    for (std::size_t i = countMask.size(); i-- > 0;) {
        if (countMask[i] != '#')
            reversed += countMask[i];
        else if (i == leftmostPlace)
            reversed.append(digits.rend() - static_cast<std::ptrdiff_t>(unplaced), digits.rend());
        else if (unplaced > 0)
            reversed += digits[--unplaced];
    }
    return std::string(reversed.rbegin(), reversed.rend());
}
}  // namespace

std::string formatPlain(long double value) {
    ExtendedParts parts = splitExtended(value);
    if (parts.kind == ExtendedKind::Zero || parts.kind == ExtendedKind::Undefined)
        return "0";
    std::string sign = parts.negative ? "-" : "";
    if (parts.kind == ExtendedKind::Infinite)
        return sign + std::string(infinityText);
    std::uint64_t integer;
    if (smallIntegerOf(parts, integer))
        return signedDigits(parts.negative, integer);
    PlainDigits plain = roundToPlainDigits(digitFormOf(parts.significand, parts.exponent));
    return sign + layOutPlain(plain.digits, plain.position);
}

std::string formatGroupedCount(std::int64_t count) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(count);
    if (count < 0)
        magnitude = 0 - magnitude;
    std::string text = layIntoMask(countDigits(magnitude));
    return count < 0 ? "-" + text : text;
}

std::string formatErrorCode(std::uint32_t code) {
    return " " + decimalDigits(code);
}
