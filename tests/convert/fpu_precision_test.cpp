#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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
volatile long double zero = 0;
volatile long double divisionResult = 0;
}  // namespace

TEST(ExtendedPrecision, setsPrecisionRoundingAndMasks) {
    setControlWord(doublePrecisionControlWord);
    useExtendedPrecision();
    EXPECT_EQ(readControlWord(), extendedPrecisionControlWord);
}

// Words that code of others on the main thread may leave loaded.
TEST(ExtendedPrecision, scopeHoldsTheProgramsWordAndGivesTheCallersBack) {
    for (unsigned short callerWord : {doublePrecisionControlWord, std::uint16_t{0x007F},
                                      std::uint16_t{0x037B} /* zero divide unmasked */}) {
        SCOPED_TRACE(testing::Message() << "caller's word 0x" << std::hex << callerWord);
        setControlWord(callerWord);
        unsigned short wordInside = 0;
        {
            ExtendedPrecisionScope extendedPrecision;
            wordInside = readControlWord();
            divisionResult = 1 / zero;  // raises the zero-divide flag, masked
        }
        unsigned short wordAfter = readControlWord();
        unsigned short flagsAfter = readExceptionFlags();
        // A flag left set would fire under the zero-divide-unmasked word.
        clearExceptionFlags();
        setControlWord(extendedPrecisionControlWord);

        EXPECT_EQ(wordInside, extendedPrecisionControlWord);
        EXPECT_EQ(wordAfter, callerWord);
        EXPECT_EQ(flagsAfter, 0) << "exception flags left pending for the caller";
    }
    EXPECT_EQ(divisionResult, HUGE_VALL);
}

// Under the program's word the cleared unit is in its initial state, the
// one that Wine's save of the processor's state skips; the job computes its
// duration after it.
TEST(ExtendedPrecision, clearingEmptiesTheUnitAndKeepsItsWord) {
    const struct {
        unsigned short word;
        double duration;
    } cases[] = {{extendedPrecisionControlWord, 12.500000000000409},
                 {doublePrecisionControlWord, 12.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "word 0x" << std::hex << c.word);
        setControlWord(c.word);
        divisionResult = at100012623 / zero;  // a register holding a value, a flag raised
        clearX87State();
        X87Image unit = saveX87Unit();
        double duration = elapsedBetween(at100000123, at100012623);
        clearExceptionFlags();
        setControlWord(extendedPrecisionControlWord);

        EXPECT_EQ(unit.bytes[0] | unit.bytes[1] << 8, c.word);
        EXPECT_EQ(unit.bytes[2] | unit.bytes[3] << 8, 0) << "a flag or a stack position left";
        EXPECT_EQ(unit.bytes[4], 0) << "registers left in use";
        for (int at = 6; at < 32 + 8 * 16; ++at) {
            if (at == 24) at = 32;  // the SSE unit's words lie between
            EXPECT_EQ(unit.bytes[at], 0) << "byte " << at << " of the unit left nonzero";
        }
        EXPECT_EQ(duration, c.duration);
    }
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
