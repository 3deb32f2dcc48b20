/*
 * Checks the conversion of long double values to 64-bit integers, and the integer quotient,
 * remainder and square root on such values. Tables pin the ties, range limits, zero divisors,
 * infinities and NaNs, then loops compare random operands with the language's or the library's own
 * result. The operations differ in when they round: the quotient rounds its operands first, the
 * remainder rounds nothing, and the root is rounded only when it is stored. Many rows need a long
 * double with a 64-bit significand. The generators have fixed seeds and the tests share no
 * changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "convert/arithmetic.h"

namespace {
constexpr long double infinity = std::numeric_limits<long double>::infinity();
constexpr long double undefined = std::numeric_limits<long double>::quiet_NaN();
// The first value above the signed 64-bit range, whose largest member is 2^63 - 1.
constexpr long double twoTo63 = 0x1p63L;
// From here up to 2^63 neighbouring values are 0.5 apart, so this is the last stretch in which a
// tie can occur.
constexpr long double twoTo62 = 0x1p62L;

// Operands of the two-operand rules and the integer they give.
struct QuotientCase {
    long double a;
    long double b;
    std::int64_t quotient;
};

// The remainder is kept as long double because it may have a fraction: 7.5 mod 2 is 1.5.
struct RemainderCase {
    long double a;
    long double b;
    long double remainder;
};
}  // namespace

// The rows with tiny offsets are the direct neighbours of a tie. Adding a half and cutting would
// fail there: 0.5 - 2^-65 plus 0.5 rounds to 1 in the addition, yet the nearest integer is 0.
TEST(IntegerStore, roundsToNearestTiesToEven) {
    const struct {
        long double value;
        std::int64_t stored;
    } cases[] = {
        {2.5L, 2},
        {3.5L, 4},
        {-2.5L, -2},
        {0.5L, 0},
        {-0.5L, 0},
        {1.5L, 2},
        {-1.5L, -2},
        {0.5L - 0x1p-65L, 0},
        {0.5L + 0x1p-64L, 1},
        {-0.5L - 0x1p-64L, -1},
        {2.5L - 0x1p-62L, 2},
        {2.5L + 0x1p-62L, 3},
        {0, 0},
        {-0.0L, 0},
        {LDBL_TRUE_MIN, 0},
        {twoTo62 + 0.5L, 4611686018427387904},
        {twoTo62 + 1.5L, 4611686018427387906},
        {twoTo63 - 1, INT64_MAX},
        {-twoTo63 + 0.5L, INT64_MIN},  // the tie goes to the even -2^63, which fits
        {-twoTo63 + 1.5L, -9223372036854775806},
        {-twoTo63, INT64_MIN},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << row.value);
        EXPECT_EQ(toInt64(row.value), row.stored);
    }
}

// The result for a value that does not fit is INT64_MIN, which is also the correct result for
// -2^63, so the result alone does not tell the two apart.
TEST(IntegerStore, whatDoesNotFitGivesTheIndefiniteInteger) {
    const long double cases[] = {
        infinity, -infinity, undefined, -undefined,
        twoTo63 - 0.5L,  // the tie goes to the even 2^63
        twoTo63, -twoTo63 - 1, 1e20L, -1e300L, LDBL_MAX, -LDBL_MAX,
    };
    for (long double value : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << value);
        EXPECT_EQ(toInt64(value), INT64_MIN);
        // INT64_MIN has only its top bit set, so a caller that keeps the low 32 bits gets 0.
        EXPECT_EQ(static_cast<std::uint32_t>(toInt64(value)), 0u);
    }
}

TEST(IntegerStore, agreesWithTheUnitsRoundingOfRandomValues) {
    // Significands with every bit random, scaled so that 0 to 64 bits are
    // fraction; the library's rounding in the default mode is the reference.
    std::mt19937_64 random(17);
    for (int i = 0; i < 200000; ++i) {
        // Dropping one random bit keeps the value below 2^63, so the reference cast below stays in
        // range even when the scale is 2^0.
        long double value = std::ldexp(static_cast<long double>(random() >> 1), -static_cast<int>(random() % 70));
        value = random() % 2 != 0 ? -value : value;
        SCOPED_TRACE(::testing::Message() << "value " << value);
        ASSERT_EQ(toInt64(value), static_cast<std::int64_t>(std::nearbyint(value)));
    }
}

TEST(IntegerQuotient, roundsTheOperandsThenCutsTowardZero) {
    // Rounding first changes results: 7 / 1.5 is 4.67, but 1.5 becomes 2 and the quotient is 3.
    // Operands may exceed the 64-bit range as long as the quotient fits, as in the rows with
    // INT64_MAX + 29 and 1e20.
    const QuotientCase cases[] = {
        {7, 2, 3},
        {-7, 2, -3},
        {100, 30, 3},
        {7, -2, -3},
        {-7, -2, 3},
        {0, 5, 0},
        {2.5L, 1, 2},
        {3.5L, 1, 4},
        {7, 1.5L, 3},  // 7 / 2
        {7, 2.5L, 3},  // 7 / 2
        {29.5L, 30, 1},  // 30 / 30
        {INT64_MAX, 1, INT64_MAX},
        {INT64_MIN, 1, INT64_MIN},
        {INT64_MIN, 2, INT64_MIN / 2},
        {INT64_MAX, INT64_MIN, 0},
        {static_cast<long double>(INT64_MAX) + 29, 30, 307445734561825861},
        {1e20L, 1e10L, 10000000000},
        {5, infinity, 0},
    };
    for (const QuotientCase& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.a << " div " << row.b);
        EXPECT_EQ(intQuotient(row.a, row.b), row.quotient);
    }
}

// Zero is judged after rounding, so 0.4 and 0.5 count as zero divisors although neither is zero.
TEST(IntegerQuotient, zeroDivisorAndUnstorableQuotients) {
    const QuotientCase cases[] = {
        {7, 0, INT64_MIN},
        {0, 0, INT64_MIN},
        {7, -0.0L, INT64_MIN},
        {7, 0.4L, INT64_MIN},  // the divisor is 0 once rounded
        {7, 0.5L, INT64_MIN},  // the tie goes to 0
        {7, -0.5L, INT64_MIN},
        {INT64_MIN, -1, INT64_MIN},  // 2^63 does not fit
        {1e30L, 2, INT64_MIN},
        {infinity, 2, INT64_MIN},
        {undefined, 2, INT64_MIN},
        {2, undefined, INT64_MIN},
        {infinity, infinity, INT64_MIN},
    };
    for (const QuotientCase& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.a << " div " << row.b);
        EXPECT_EQ(intQuotient(row.a, row.b), row.quotient);
        EXPECT_EQ(static_cast<std::uint32_t>(intQuotient(row.a, row.b)), 0u);
    }
}

TEST(IntegerQuotient, equalsIntegerDivisionOfRandomIntegers) {
    std::mt19937_64 random(23);
    for (int i = 0; i < 200000; ++i) {
        std::int64_t a = static_cast<std::int64_t>(random());
        // The random shift varies the size of the divisor. Without it nearly all divisors would be
        // huge and the quotients tiny.
        std::int64_t b = static_cast<std::int64_t>(random()) >> (random() % 64);
        // Both cases are undefined for the / operator that serves as reference; the tables above
        // cover them.
        if (b == 0 || (a == INT64_MIN && b == -1))
            continue;
        SCOPED_TRACE(::testing::Message() << a << " div " << b);
        ASSERT_EQ(intQuotient(static_cast<long double>(a), static_cast<long double>(b)), a / b);
    }
}

// A zero divisor gives 0 whatever the dividend, even infinity or NaN. The comparison treats -0 and
// 0 as equal, so the sign of a zero remainder is not checked.
TEST(IntegerRemainder, exactWithTheSignOfTheDividend) {
    const RemainderCase cases[] = {
        {37, 30, 7},
        {60, 30, 0},
        {-7, 30, -7},
        {7.5L, 2, 1.5L},
        {7, -30, 7},
        {-37, 30, -7},
        {-37, -30, -7},
        {0x1p70L, 30, 4},  // exact far beyond 64 bits
        {5, infinity, 5},
        {7, 0, 0},
        {7, -0.0L, 0},
        {infinity, 0, 0},
        {undefined, 0, 0},
    };
    for (const RemainderCase& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.a << " mod " << row.b);
        EXPECT_EQ(intRemainder(row.a, row.b), row.remainder);
    }
    // NaN is unequal to itself, so these results cannot be table rows.
    EXPECT_TRUE(std::isnan(intRemainder(infinity, 30)));
    EXPECT_TRUE(std::isnan(intRemainder(undefined, 30)));
}

TEST(IntegerRemainder, equalsIntegerRemainderOfRandomIntegers) {
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        std::int64_t a = static_cast<std::int64_t>(random());
        std::int64_t b = static_cast<std::int64_t>(random()) >> (random() % 64);
        // INT64_MIN % -1 is undefined in the language, so the divisor -1 is left out altogether.
        if (b == 0 || b == -1)
            continue;
        SCOPED_TRACE(::testing::Message() << a << " mod " << b);
        ASSERT_EQ(intRemainder(static_cast<long double>(a), static_cast<long double>(b)), a % b);
    }
}

// The stored root is the nearest integer, not the floor: the root of 99 is 9.95 and is stored as
// 10, whose square exceeds 99. A negative value passes through, so -5 stays -5.
TEST(SquareRoot, followedByTheIntegerStore) {
    const struct {
        long double x;
        std::int64_t stored;
    } cases[] = {
        {100000000, 10000}, {99, 10}, {30, 5}, {2, 1}, {0, 0}, {-5, -5},
        {0.25L, 0},  // 0.5 ties to 0
        {2.25L, 2},  // 1.5 ties to 2
        {9223372036854775807.0L, 3037000500},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << row.x);
        EXPECT_EQ(toInt64(squareRoot(row.x)), row.stored);
    }
}

TEST(SquareRoot, valuesOutsideTheDomainComeBackUnchanged) {
    EXPECT_EQ(squareRoot(-infinity), -infinity);
    EXPECT_EQ(squareRoot(-LDBL_TRUE_MIN), -LDBL_TRUE_MIN);
    EXPECT_EQ(squareRoot(infinity), infinity);
    EXPECT_TRUE(std::isnan(squareRoot(undefined)));
    // An equality check would accept +0 here, so the sign bit is read instead.
    EXPECT_TRUE(std::signbit(squareRoot(-0.0L)));
}

TEST(SquareRoot, perfectSquaresAreExact) {
    std::mt19937_64 random(31);
    for (int i = 0; i < 100000; ++i) {
        // A root of at most 32 bits has a square below 2^64, so the product does not wrap and
        // converts exactly.
        std::uint64_t root = random() >> 32;
        long double square = static_cast<long double>(root * root);
        ASSERT_EQ(squareRoot(square), static_cast<long double>(root)) << root;
    }
}
