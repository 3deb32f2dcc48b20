// Every test program starts its main thread as Windows would leave it, at
// 53-bit precision, and then sets it up as every computing thread of the
// program does; so each expected value is checked under the program's setup.
#include <gtest/gtest.h>

#include "convert/fpu_precision.h"
#include "tests/support/fpu_control.h"

int main(int argc, char** argv) {
    setControlWord(doublePrecisionControlWord);
    useExtendedPrecision();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
