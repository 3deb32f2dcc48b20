// Every test program starts its main thread as Windows would leave it, at
// 53-bit precision, and then sets it up as every computing thread of the
// program does; so each expected value is checked under the program's setup.
// After each test it checks that every seam holds its program value again.
#include <gtest/gtest.h>

#include "convert/fpu_precision.h"
#include "tests/support/fpu_control.h"
#include "tests/support/seam_check.h"
#ifdef _WIN32
#include <cstdio>

#include "tests/support/thread_setup_wait.h"
#endif

int main(int argc, char** argv) {
    setControlWord(doublePrecisionControlWord);
    useExtendedPrecision();
    testing::InitGoogleTest(&argc, argv);
    checkSeamsAfterEachTest();
    int result = RUN_ALL_TESTS();
#ifdef _WIN32
    // Not ended while GoogleTest's last watcher thread is still being set up.
    if (!waitForThreadsBeingSetUp(10000))
        std::fprintf(stderr, "test_main: a thread was still being set up after 10 s\n");
#endif
    return result;
}
