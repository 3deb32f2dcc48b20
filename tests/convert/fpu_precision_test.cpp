#include <gtest/gtest.h>

#include "convert/fpu_precision.h"
#include "convert/number_text.h"
#include "tests/support/fpu_control.h"

namespace {
// A job's duration as the job computes it: the start reading stored as a
// double, the end reading kept extended, the difference stored as a double.
double elapsedBetween(long double startMilliseconds, long double endMilliseconds) {
    double start = static_cast<double>(startMilliseconds / 1000);
    long double end = endMilliseconds / 1000;
    return static_cast<double>(end - start);
}

// Readings are volatile so that the compiler cannot fold the arithmetic.
volatile long double at100000123 = 36000123;  // 10:00:00.123
volatile long double at100012623 = 36012623;  // 10:00:12.623
}  // namespace

TEST(ExtendedPrecision, setsPrecisionRoundingAndMasks) {
    setControlWord(doublePrecisionControlWord);
    useExtendedPrecision();
    EXPECT_EQ(readControlWord(), extendedPrecisionControlWord);
}

TEST(ExtendedPrecision, durationKeepsTheErrorOfTheDoubleStart) {
    setControlWord(doublePrecisionControlWord);
    double at53Bits = elapsedBetween(at100000123, at100012623);
    useExtendedPrecision();
    double at64Bits = elapsedBetween(at100000123, at100012623);

    EXPECT_EQ(at53Bits, 12.5) << "53-bit precision no longer differs: the test lost its edge";
    EXPECT_EQ(at64Bits, 12.500000000000409);
    EXPECT_EQ(formatPlain(at64Bits), "12.5000000000004");
}
