// Every test program starts its main thread as Windows would leave it, at
// 53-bit precision, and then sets it up as every computing thread of the
// program does; so each expected value is checked under the program's setup.
// After each test it checks that every seam holds its program value again;
// in the Windows tree each test's waits keep within its time limit.
#include <gtest/gtest.h>

#include "convert/fpu_precision.h"
#include "tests/support/fpu_control.h"
#include "tests/support/seam_check.h"
#ifdef _WIN32
#include <cstdio>

#include "tests/support/test_time.h"
#include "tests/support/thread_setup_wait.h"

namespace {
// Tells the tests' clock when each test starts and ends.
class TestClock : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        testStarts(std::string(test.test_suite_name()) + "." + test.name());
    }
    void OnTestEnd(const testing::TestInfo&) override { testEnds(); }
};
}  // namespace
#endif

int main(int argc, char** argv) {
    setControlWord(doublePrecisionControlWord);
    useExtendedPrecision();
    testing::InitGoogleTest(&argc, argv);
    checkSeamsAfterEachTest();
#ifdef _WIN32
    takeTestTimeLimit(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TestClock);
#endif
    int result = RUN_ALL_TESTS();
#ifdef _WIN32
    // Not ended while GoogleTest's last watcher thread is still being set up.
    if (!waitForThreadsBeingSetUp(10000))
        std::fprintf(stderr, "test_main: a thread was still being set up after 10 s\n");
#endif
    return result;
}
