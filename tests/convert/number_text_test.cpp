/*
 * Checks the texts that formatPlain, formatGroupedCount and formatErrorCode build from numbers.
 * Fixed tables pin the edge cases, and seeded random loops compare the functions with texts built
 * by other means: std::to_string, decimalFraction and groupedSmallCount. The tables use EXPECT and
 * carry on after a bad row, while the loops use ASSERT and stop at the first mismatch.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "convert/extended_bits.h"
#include "convert/number_text.h"

namespace {
struct PlainCase {
    const char* input;  // how the value came about, printed when the row fails
    long double value;
    const char* text;
};

void expectPlainTexts(std::initializer_list<PlainCase> cases) {
    for (const PlainCase& row : cases) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(formatPlain(row.value), row.text);
    }
}

constexpr long double infinity = std::numeric_limits<long double>::infinity();

// The value of a computation that the compiler must not fold.
long double zeroDividedByZero() {
    volatile long double zero = 0;
    return zero / zero;
}

// k * 10^-places written out: the digits of k with the point places from the
// right, no "0" before the point, no trailing zeros or point after it.
std::string decimalFraction(std::uint64_t k, int places) {
    std::string digits = std::to_string(k);
    // Zeros in front let the cut below fall inside the string when k has fewer digits than places:
    // 12 with 4 places becomes 0012, which leaves text empty and gives .0012.
    if (static_cast<int>(digits.size()) <= places)
        digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    std::string fraction = digits.substr(text.size());
    // For a fraction made up of zeros find_last_not_of returns npos, and npos + 1 wraps to 0, so
    // the whole fraction is erased: 1200 with 2 places ends as 12.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? (text.empty() ? "0" : text) : text + "." + fraction;
}

// The grouped text of a count below 10^15 built another way: groups of three
// from the right, one blank between them, and the mask's unused blanks in front.
std::string groupedSmallCount(std::uint64_t count) {
    std::string text = std::to_string(count);
    std::size_t gaps = (text.size() - 1) / 3;
    // Going from the right keeps the positions still to come valid, since an insertion shifts the
    // characters behind it: 1234567 takes blanks at 4 and then at 1, giving 1 234 567.
    for (std::size_t at = text.size(); at > 3; at -= 3)
        text.insert(at - 3, " ");
    // Fifteen digits use up the four blanks; a sixteenth would make gaps 5 and wrap the unsigned
    // difference to a huge length. For 1224 gaps is 1, so three blanks go in front.
    return std::string(4 - gaps, ' ') + text;
}
}  // namespace

// 10^15 - 1 is written out and 10^15 takes an exponent; 1E-15 is written out, while 1.5E-15 would
// need sixteen places and takes one. 1 + 24 * 2^-52 is about 1.00000000000000533: the 16th digit
// is 5 and the 15th is 0, which is even, so it prints as 1.
TEST(PlainNumberText, knownValues) {
    expectPlainTexts({
        {"3", 3, "3"},
        {"99999587", 99999587, "99999587"},
        {"0", 0, "0"},
        {"-5", -5, "-5"},
        {"301", 301, "301"},
        {"0.35 as a double", 0.35, ".35"},
        {"-0.35 as a double", -0.35, "-.35"},
        {"12.5", 12.5L, "12.5"},
        {"12.500000000000409 as a double", 12.500000000000409, "12.5000000000004"},
        {"1234.567 as a double", 1234.567, "1234.567"},
        {"2/3 as a double", 2.0 / 3.0, ".666666666666667"},
        {"100000000 / 0.35 extended", 100000000.0L / static_cast<long double>(0.35), "285714285.714286"},
        {"10^14", 100000000000000, "100000000000000"},
        {"10^15 - 1", 999999999999999, "999999999999999"},
        {"10^15", 1000000000000000, "1E+15"},
        {"1234567890123456", 1234567890123456, "1.23456789012346E+15"},
        {"999999999999999.5", 999999999999999.5L, "1E+15"},
        {"0.000001 as a double", 0.000001, ".000001"},
        {"1E-15 as a double", 1E-15, ".000000000000001"},
        {"1E-16 as a double", 1E-16, "1E-16"},
        {"1.5E-15 as a double", 1.5E-15, "1.5E-15"},
        {"1 + 24 * 2^-52 as a double", 1 + 24 * 0x1p-52, "1"},
        {"+infinity", infinity, "9.99999999999999E+998"},
        {"0 / 0", zeroDividedByZero(), "0"},
    });
}

// NaNs and subnormal values print as 0, and a value that prints as 0 has no minus sign, whether it
// is -0, a negated NaN or the negative subnormal.
TEST(PlainNumberText, zerosInfinitiesAndUndefinedValues) {
    expectPlainTexts({
        {"-0", -0.0L, "0"},
        {"-infinity", -infinity, "-9.99999999999999E+998"},
        {"-(0 / 0)", -zeroDividedByZero(), "0"},
        {"largest subnormal", LDBL_MIN - LDBL_TRUE_MIN, "0"},
        {"smallest subnormal", -LDBL_TRUE_MIN, "0"},
        {"quiet NaN", std::numeric_limits<long double>::quiet_NaN(), "0"},
    });
}

TEST(PlainNumberText, encodingsTheX87UnitRejectsAreUndefined) {
    // An exponent with no integer bit (an "unnormal") and a pseudo-infinity.
    long double unnormal = composeExtended(significandTopBit, 0);
    long double pseudoInfinity = composeExtended(significandTopBit, largestNormalExponent);
    unsigned char* unnormalBytes = reinterpret_cast<unsigned char*>(&unnormal);
    unsigned char* pseudoInfinityBytes = reinterpret_cast<unsigned char*>(&pseudoInfinity);
    // Byte 7 holds the top of the little-endian significand, and its highest bit is the integer
    // bit; 0x40 clears that bit and leaves a fraction bit set. The bytes are patched in memory
    // because x87 arithmetic does not produce such encodings.
    unnormalBytes[7] = 0x40;
    pseudoInfinityBytes[7] = 0;
    // The largest normal exponent field is 0x7FFE; 0xFF in its low byte makes it 0x7FFF, the field
    // of infinities, here with a significand of zero.
    pseudoInfinityBytes[8] = 0xFF;
    EXPECT_EQ(formatPlain(unnormal), "0");
    EXPECT_EQ(formatPlain(pseudoInfinity), "0");
}

// Rounding to fifteen digits looks at the 16th: above 5 goes up, below 5 goes down, and 5 goes to
// the even neighbour whatever follows. So 1.0000000000000259 becomes 1.00000000000002, although it
// lies nearer to 1.00000000000003.
TEST(PlainNumberText, onlyTheSixteenthDigitDecides) {
    expectPlainTexts({
        {"d15 odd, d16 5", 1.000000000000015L, "1.00000000000002"},
        {"d15 even, d16 5", 1.000000000000025L, "1.00000000000002"},
        {"d15 even, d16 5, d17 9", 1.0000000000000259L, "1.00000000000002"},
        {"d15 odd, d16 5 again", 1.000000000000035L, "1.00000000000004"},
        {"d16 6", 1.000000000000016L, "1.00000000000002"},
        {"d16 4, d17 9", 1.0000000000000249L, "1.00000000000002"},
        {"d16 4, d17 9, negative", -1.0000000000000249L, "-1.00000000000002"},
        {"carry into a new leading digit", 9.999999999999995L, "10"},
        {"carry below 1 reaches 1", 0.9999999999999995L, "1"},
        {"carry to 15 digits", 99999999999999.95L, "100000000000000"},
        {"no carry at d16 4", 99999999999999.94L, "99999999999999.9"},
        {"integer 2^63, d15 odd d16 5", 0x1p63L, "9.22337203685478E+18"},
        {"integer 2^64 - 1", 18446744073709551615.0L, "1.84467440737096E+19"},
        {"integer with d16 5, d15 even", 1000000000000000500.0L, "1E+18"},
    });
}

// Fifteen significant digits are kept wherever the point stands, so 123456789012345.6 loses its
// fraction and becomes 123456789012346.
TEST(PlainNumberText, layoutByPointPosition) {
    expectPlainTexts({
        {"fraction of 15 digits", 123456789012345.6L, "123456789012346"},
        {"fraction below 1", 0.1L, ".1"},
        {"leading zeros after the point", 0.0012L, ".0012"},
        {"third of one", 1.0L / 3, ".333333333333333"},
        {"123.4", 123.4L, "123.4"},
        {"1.5E+15", 1.5E15L, "1.5E+15"},
        {"1E+20", 1E20L, "1E+20"},
        {"1E+100", 1E100L, "1E+100"},
        {"1E+4000", 1E4000L, "1E+4000"},
        {"1E-4000", 1E-4000L, "1E-4000"},
        {"1.2345E-15", 0.0000000000000012345L, "1.2345E-15"},
        {"1.5E-15 extended", 1.5E-15L, "1.5E-15"},
        {"-1.5E-20", -1.5E-20L, "-1.5E-20"},
        {"2^-100", 0x1p-100L, "7.88860905221012E-31"},
        {"2^200", 0x1p200L, "1.60693804425899E+60"},
        {"smallest normal", LDBL_MIN, "3.36210314311209E-4932"},
        {"largest finite", LDBL_MAX, "1.18973149535723E+4932"},
        {"largest finite, negative", -LDBL_MAX, "-1.18973149535723E+4932"},
    });
}

TEST(PlainNumberText, integersAreTheirDecimalDigits) {
    for (std::int64_t i = 0; i <= 1000000; ++i) {
        ASSERT_EQ(formatPlain(static_cast<long double>(i)), std::to_string(i));
        ASSERT_EQ(formatPlain(static_cast<long double>(-i)), i == 0 ? "0" : "-" + std::to_string(i));
    }
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 200000; ++i) {
        // The remainder stays below 10^15, where integers are still written without an exponent.
        std::int64_t n = static_cast<std::int64_t>(random() % 1000000000000000);
        ASSERT_EQ(formatPlain(static_cast<long double>(n)), std::to_string(n));
    }
}

TEST(PlainNumberText, shortDecimalFractionsOfDoublesAndExtendedValues) {
    // A decimal of at most 15 significant digits, rounded to a double or an
    // extended value, is off by less than one unit in its 16th digit, so the
    // text shows the decimal itself.
    std::mt19937_64 random(7);
    // Powers of ten up to 10^22 are exact in a double, so these divisors add no error of their
    // own.
    const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    for (int i = 0; i < 200000; ++i) {
        // % binds tighter than >>: a value below 10^15, which has at most 50 bits, is shifted
        // right by 0 to 49 bits, so short numbers turn up as well as long ones.
        std::uint64_t k = random() % 1000000000000000 >> (random() % 50);
        int places = static_cast<int>(random() % 16);
        std::string expected = decimalFraction(k, places);
        SCOPED_TRACE(expected);
        ASSERT_EQ(formatPlain(static_cast<double>(k) / powers[places]), expected);
        ASSERT_EQ(formatPlain(static_cast<long double>(k) / powers[places]), expected);
        ASSERT_EQ(formatPlain(-static_cast<long double>(k) / powers[places]),
                  k == 0 ? "0" : "-" + expected);
    }
}

// The mask has four separating blanks, and those not needed between groups stand in front. Digits
// past the 15th join the first group undivided, as in 1234 567 890 123 456.
TEST(GroupedCountText, knownCounts) {
    const struct {
        std::int64_t count;
        const char* text;
    } cases[] = {
        {0, "    0"},
        {7, "    7"},
        {12, "    12"},
        {123, "    123"},
        {1224, "   1 224"},
        {12345, "   12 345"},
        {440312, "   440 312"},
        {1000000000, " 1 000 000 000"},
        {123456789012345, "123 456 789 012 345"},
        {1234567890123456, "1234 567 890 123 456"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(formatGroupedCount(row.count), row.text);
    }
}

// In 1000000000000000015 the 18th digit is 1, odd, so the dropped 5 rounds it up and the text ends
// in 020; in 1000000000000000005 the 18th digit is 0, even, and the text ends in 000.
TEST(GroupedCountText, longCountsAndNegativeOnes) {
    const struct {
        std::int64_t count;
        const char* text;
    } cases[] = {
        {999999999999999, "999 999 999 999 999"},
        {999999999999999999, "999999 999 999 999 999"},
        {1000000000000000000, "1000000 000 000 000 000"},
        // 19 digits keep 18, ties to even at the 18th.
        {1000000000000000005, "1000000 000 000 000 000"},
        {1000000000000000015, "1000000 000 000 000 020"},
        {1234567890123456789, "1234567 890 123 456 790"},
        {INT64_MAX, "9223372 036 854 775 810"},
        // Counts are never negative; the magnitude gets a "-" in front.
        {-1224, "-   1 224"},
        {INT64_MIN, "-9223372 036 854 775 810"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(formatGroupedCount(row.count), row.text);
    }
}

TEST(GroupedCountText, everyShortCountHasAllFourMaskBlanks) {
    for (std::uint64_t count = 0; count <= 1000000; ++count)
        ASSERT_EQ(formatGroupedCount(static_cast<std::int64_t>(count)), groupedSmallCount(count));
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t count = random() % 1000000000000000 >> (random() % 50);
        ASSERT_EQ(formatGroupedCount(static_cast<std::int64_t>(count)), groupedSmallCount(count));
    }
}

// The code is treated as unsigned, so 4294967295 prints in full instead of as -1.
TEST(ErrorCodeText, blankThenTheCodeInFull) {
    EXPECT_EQ(formatErrorCode(5), " 5");
    EXPECT_EQ(formatErrorCode(0), " 0");
    EXPECT_EQ(formatErrorCode(4294967295u), " 4294967295");
    std::mt19937 random(3);
    for (int i = 0; i < 100000; ++i) {
        std::uint32_t code = static_cast<std::uint32_t>(random());
        ASSERT_EQ(formatErrorCode(code), " " + std::to_string(code));
    }
}
