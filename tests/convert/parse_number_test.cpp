/*
 * Checks how parseNumber turns text into an 80-bit long double, and how toInt64 then rounds that
 * value for storage. Tables pin single rules: what is skipped, which exponents count, how many
 * digits matter, where the range ends and when a radix number is negative. Two randomised tests
 * compare it with formatPlain and with plain extended arithmetic. The last test checks powerOfTen,
 * whose integer significand and exponent also cover powers that a long double cannot hold.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

#include "convert/arithmetic.h"
#include "convert/number_text.h"
#include "convert/parse_number.h"
#include "convert/power_of_ten.h"

namespace {
struct ParseCase {
    std::string text;
    // Fractions need the L suffix in the tables: 0.0012 rounded to a double first would differ
    // from 0.0012L, and the comparison allows no tolerance.
    long double value;
};

// Each row prints its text when it fails; EXPECT_EQ on long double is exact.
void expectValues(std::initializer_list<ParseCase> cases) {
    for (const ParseCase& row : cases) {
        SCOPED_TRACE("text \"" + row.text + "\"");
        EXPECT_EQ(parseNumber(row.text), row.value);
    }
}

// The result for a decimal that is too large, in place of infinity; a minus sign is kept, so
// "-1e4932" gives -2^127.
constexpr long double twoTo127 = 0x1p127L;
}  // namespace

// The stored column shows ties going to the even integer (2.5 gives 2, 3.5 gives 4) and a value
// beyond 64 bits giving INT64_MIN.
TEST(LimitTextToNumber, knownTextsAndTheirIntegerStore) {
    const struct {
        std::string text;
        long double value;
        std::int64_t stored;
    } cases[] = {
        {"100000000", 100000000, 100000000},
        {"", 0, 0},
        {"   ", 0, 0},
        {" 12", 12, 12},
        {"\r12", 0, 0},
        {"12abc", 12, 12},
        {"12 34", 12, 12},
        {"1,000", 1, 1},
        {"1e3", 1000, 1000},
        {"2.5", 2.5L, 2},
        {"3.5", 3.5L, 4},
        {"-5", -5, -5},
        {"--5", 0, 0},
        {"1234567890123456789", 1234567890123456780.0L, 1234567890123456780},
        {"99999999999999999999", 999999999999999999.0L * 100, INT64_MIN},
        {"&H1F", 31, 31},
        {"&HFFFF", -1, -1},
        {"&H0FFFF", 65535, 65535},
        {"&HFFFF&", 65535, 65535},
        {"&B101", 5, 5},
        {"&17", 15, 15},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE("text \"" + row.text + "\"");
        long double value = parseNumber(row.text);
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(toInt64(value), row.stored);
    }
}

// Spaces, tabs and line feeds before the number are skipped, but a vertical tab ends the parse
// with 0. One sign may follow, directly before the digits or the point.
TEST(LimitTextToNumber, leadingCharactersSignsAndPoints) {
    expectValues({
        {" \t\n12", 12},
        {"\v12", 0},
        {"+5", 5},
        {"+-5", 0},
        {"-", 0},
        {".", 0},
        {"-.", 0},
        {".5", 0.5L},
        {"5.", 5},
        {"1.2.3", 1.2L},
        {"0.0012", 0.0012L},
        {"000123", 123},
        {"-000.000", 0},
        {"-12.75xyz", -12.75L},
        {"- 5", 0},
        {"--", 0},
    });
}

// An exponent without digits is dropped and the number before it stands, so "1e+" gives 1.
TEST(LimitTextToNumber, exponents) {
    expectValues({
        {"1E3", 1000},
        {"1d3", 1000},
        {"1D+3", 1000},
        {"1e-3", 0.001L},
        {"2.5e1", 25},
        {"25e-1", 2.5L},
        {"1e", 1},
        {"1e+", 1},
        {"1e-x", 1},
        {"1E 3", 1},
        {".5e1", 5},
        {"e5", 0},
        {"0e4000", 0},
        {"1e4931", 1e4931L},
        {"1e-27", 1e-27L},
        {"1e300", 1e300L},
        {"-1e300", -1e300L},
    });
}

// Digits after the eighteenth are cut, not rounded: 1234567890123456789999 becomes
// 1234567890123456780000, though the nineteenth digit is 9. Leading zeros do not use up the
// eighteen, even after the point.
TEST(LimitTextToNumber, onlyEighteenDigitsCount) {
    expectValues({
        {"123456789012345678", 123456789012345678.0L},
        {"1234567890123456789999", 1234567890123456780000.0L},
        {"0.1234567890123456789", 123456789012345678.0L / 1e18L},
        {"12345678901234567.89", 123456789012345678.0L / 10},
        {"000000000000000000000000001", 1},
        {"0.000000000000000000000000001", 1e-27L},
    });
}

// The limit is the position of the first nonzero digit, not the value itself. 1e4932 would still
// fit a long double (the maximum is about 1.19e4932), yet it overflows, while 9e4931, or 0.9 *
// 10^4932, is computed.
TEST(LimitTextToNumber, overflowAndUnderflowByDecimalPosition) {
    expectValues({
        {"1e4932", twoTo127},  // 0.1 * 10^4933
        {"-1e4932", -twoTo127},
        {"99e4931", twoTo127},
        {"0.1e4933", twoTo127},
        {"1e9999", twoTo127},
        {"1e99999999999", twoTo127},  // the exponent is capped at 9999
        {"9e4931", 9e4931L},
        {"0.01e4933", 1e4931L},
        {"1e-4934", 0},  // 0.1 * 10^-4933
        {"1e-99999", 0},
        {"5e-4932", 0xBE5B66ECBCE0B7B1p-16445L},
        // 10^4949 is beyond the extended range; the quotient is still normal.
        {"999999999999999999e-4949", 0xBE5B66ECBCE0B7A3p-16444L},
    });
    EXPECT_EQ(formatPlain(parseNumber("1e4932")), "1.70141183460469E+38");
    // This lies below LDBL_MIN, about 3.36e-4932, so the parser must return a subnormal here; only
    // the formatting turns it into "0".
    long double belowNormal = parseNumber("1e-4933");  // 0.1 * 10^-4932
    EXPECT_GT(belowNormal, 0);
    EXPECT_LT(belowNormal, LDBL_MIN);
    EXPECT_EQ(formatPlain(belowNormal), "0");
}

// Without a suffix or leading zero, a value that fills exactly 16, 32 or 64 bits is read as
// signed: &HFFFF is -1, but &H10000 is 65536. A leading zero turns this off, and a suffix & or &&
// sets the width to 32 or 64 bits, so &H80000000& is negative and &H80000000&& is not.
TEST(LimitTextToNumber, radixNumbers) {
    expectValues({
        {"&h1f", 31},
        {"  &H1F", 31},
        {"-&H1", 0},
        {"&HFFFF%", -1},
        {"&HFFFF?", 65535},
        {"&HFFFF&&", 65535},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H8000&", 32768},
        {"&H10000", 65536},
        {"&H80000000", -2147483648.0L},
        {"&H80000000&", -2147483648.0L},
        {"&H80000000&&", 2147483648.0L},
        {"&HFFFFFFFF", -1},
        {"&H0FFFFFFFF", 4294967295.0L},
        {"&H100000000", 4294967296.0L},
        {"&HFFFFFFFFFFFFFFFF", -1},
        {"&HFFFFFFFFFFFFFFFF&&", -1},
        {"&H8000000000000000", -9223372036854775808.0L},
        {"&HFFFFFFFFFFFFFFFF?", 0},
        {"&H7FFFFFFFFFFFFFFF?", 9223372036854775807.0L},
        {"&H0FFFFFFFFFFFFFFFF", 18446744073709551615.0L},
        {"&H10000000000000000", 0},  // 65 bits
        {"&H1FFFFFFFFFFFFFFFF", 0},  // 65 bits, the low 64 all ones
        {"&H000000000000000000001", 1},
        {"&H1F.5", 31},
        {"&B1111111111111111", -1},
        {"&b102", 2},
        {"&O17", 15},
        {"&o17", 15},
        {"&Q17", 15},
        {"&q17", 15},
        {"&177777", -1},
        {"&0177777", 65535},
        {"&2000000000000000000000", 0},  // 64 bits need 22 octal digits; 2... needs 65
        {"&1777777777777777777777", -1},
        {"&8", 0},
        {"&", 0},
        {"&H", 0},
        {"&HG", 0},
        {"&Bx", 0},
    });
}

TEST(LimitTextToNumber, integersComeBackFromTheirText) {
    for (std::int64_t i = 0; i <= 1000000; ++i)
        ASSERT_EQ(parseNumber(std::to_string(i)), i);
    // The fixed seed repeats the same numbers in each run, so a failure can be reproduced.
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 200000; ++i) {
        // Staying below 10^15 keeps n within 15 digits, so the text loses none of them.
        std::int64_t n = static_cast<std::int64_t>(random() % 1000000000000000);
        ASSERT_EQ(parseNumber(formatPlain(static_cast<long double>(n))), n);
        ASSERT_EQ(parseNumber("-" + std::to_string(n)), -n);
    }
}

TEST(LimitTextToNumber, shortDecimalsAreCorrectlyRounded) {
    // Up to 18 digits and a power of ten up to 10^27 take one rounding: the
    // result is the extended value nearest to the decimal, as in a division
    // of the exact integer by the exact power.
    std::mt19937_64 random(5);
    const int exponents[] = {0, 3, 9, 15, 18, 21, 27};
    // Must match exponents index by index, and the 7 below is the length of both.
    const long double powers[] = {1e0L, 1e3L, 1e9L, 1e15L, 1e18L, 1e21L, 1e27L};
    for (int i = 0; i < 100000; ++i) {
        // The remainder is taken before the shift, which spreads k from one digit to eighteen.
        std::uint64_t k = random() % 1000000000000000000 >> (random() % 60);
        std::size_t scale = static_cast<std::size_t>(random() % 7);
        std::string text = std::to_string(k) + "e-" + std::to_string(exponents[scale]);
        SCOPED_TRACE(text);
        // k is below 10^18 and so below 2^63: the signed cast cannot overflow, and the 64-bit
        // significand holds k exactly.
        long double integer = static_cast<long double>(static_cast<std::int64_t>(k));
        ASSERT_EQ(parseNumber(text), integer / powers[scale]);
        ASSERT_EQ(parseNumber(std::to_string(k) + "e" + std::to_string(exponents[scale])),
                  integer * powers[scale]);
    }
}

// A power is significand * 2^exponent with the top bit of the significand set: 10 is
// 0xA000000000000000 * 2^-60. 5^27 still fits in 64 bits and 5^28 does not, hence the limit at 27.
TEST(PowerOfTen, exactUpTo27AndCorrectlyRoundedBeyond) {
    const struct {
        int n;
        std::uint64_t significand;
        int exponent;
    } cases[] = {
        {0, 0x8000000000000000, -63},
        {1, 0xA000000000000000, -60},
        {27, 0xCECB8F27F4200F3A, 26},       // 10^27 = 5^27 * 2^27, exact
        {28, 0x813F3978F8940984, 30},       // the first power that is rounded
        {100, 0x924D692CA61BE758, 269},     // the literal 1E100L
        {4931, 0xAC23C22116CBF8A4, 16317},  // the literal 1E4931L
        {4932, 0xD72CB2A95C7EF6CD, 16320},  // just below the largest finite value
        {4950, 0xBAA25BFB5DAEBD09, 16380},  // beyond the extended range
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.n);
        BinaryPower power = powerOfTen(row.n);
        EXPECT_EQ(power.significand, row.significand);
        EXPECT_EQ(power.exponent, row.exponent);
    }
}
