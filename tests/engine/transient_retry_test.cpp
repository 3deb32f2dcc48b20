// Each retried file call made to fail by its seam: a transient code that
// clears before the tries run out leaves no trace, one that lasts gives the
// message and code of a single failure after ten tries, and any other code
// fails at the first try. The tables are the same for the four file calls;
// the write-back takes only a lock violation as transient.
#include <gtest/gtest.h>

#include <string>

#include "engine/bitmap_file.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/report_file.h"
#include "engine/seams.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "tests/engine/file_faults.h"
#include "tests/engine/job_test_support.h"

namespace {
struct FaultCase {
    DWORD code;
    int failures;  // how many calls fail before one reaches the system
    int tries;     // calls expected; the call succeeded when failures < tries
};

const FaultCase fileCases[] = {
    {ERROR_SHARING_VIOLATION, 2, 3},
    {ERROR_ACCESS_DENIED, 2, 3},
    {ERROR_LOCK_VIOLATION, 9, 10},  // the last try succeeds
    {ERROR_SHARING_VIOLATION, everyTry, 10},
    {ERROR_ACCESS_DENIED, everyTry, 10},
    {ERROR_LOCK_VIOLATION, everyTry, 10},
    {ERROR_FILE_NOT_FOUND, everyTry, 1},
    {ERROR_WRITE_PROTECT, everyTry, 1},
};

const FaultCase flushCases[] = {
    {ERROR_LOCK_VIOLATION, 2, 3},
    {ERROR_LOCK_VIOLATION, 9, 10},
    {ERROR_LOCK_VIOLATION, everyTry, 10},
    {ERROR_SHARING_VIOLATION, everyTry, 1},
    {ERROR_ACCESS_DENIED, everyTry, 1},
};

bool succeeds(const FaultCase& c) {
    return c.failures < c.tries;
}

std::string describe(const FaultCase& c) {
    return "code " + std::to_string(c.code) + ", " +
           (c.failures == everyTry ? std::string("every try") : std::to_string(c.failures)) +
           " failing";
}

class TransientRetryTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        prepareJobFiles("Out.txt");
        beginJob(100);
    }

    // A fresh start for one row, with fault scripted as the row says.
    void startCase(ScriptedFault& fault, const FaultCase& c) {
        resetFileFaults();
        collectedFailures.clear();
        DeleteFileA(bitmapFileName);
        DeleteFileA("Out.txt");
        fault.code = c.code;
        fault.failures = c.failures;
    }

    // The tries were made with the half second of pauses between them, 50 ms each.
    static void expectTries(const ScriptedFault& fault, const FaultCase& c) {
        EXPECT_EQ(fault.calls, c.tries);
        EXPECT_EQ(pausesTaken, c.tries - 1);
        EXPECT_EQ(pausedMilliseconds, 50u * static_cast<DWORD>(c.tries - 1));
    }

    static void expectOneFailure(const std::string& text) {
        ASSERT_EQ(collectedFailures.size(), 1u);
        EXPECT_EQ(collectedFailures[0], text);
    }

    static void expectNothingOpen() {
        EXPECT_EQ(hBitmapFile, INVALID_HANDLE_VALUE);
        EXPECT_EQ(hBitmapMapping, nullptr);
        EXPECT_EQ(bitmapBase, nullptr);
        EXPECT_TRUE(openableExclusively(bitmapFileName));
    }

    SeamGuard<RetryPause> pause{pauseBeforeRetrySeam, countPause};
};

const std::string fiveZeros(5, '\0');
}  // namespace

// A second name of the old file shows whether it was deleted: a deleted file
// keeps its bytes under that name, a file that survived is the one zero-filled.
TEST_F(TransientRetryTest, deleteOfTheOldBackingFile) {
    const std::string oldBytes(64, '\xFF');
    for (const auto& c : fileCases) {
        SCOPED_TRACE(describe(c));
        startCase(deleteFault, c);
        writeFileBytes(bitmapFileName, oldBytes);
        ASSERT_TRUE(CreateHardLinkA("old.tmp", bitmapFileName, nullptr));
        {
            SeamGuard<decltype(deleteFileSeam)> seam(deleteFileSeam, scriptedDeleteFile);
            createBitmapFile();
        }
        expectTries(deleteFault, c);
        EXPECT_EQ(fileBytes(bitmapFileName), fiveZeros);
        EXPECT_EQ(fileBytes("old.tmp"), succeeds(c) ? oldBytes : fiveZeros);
        EXPECT_TRUE(collectedFailures.empty());
        DeleteFileA("old.tmp");
    }
}

// The create reports nothing itself: a file it could not make is the open's failure.
TEST_F(TransientRetryTest, createOfTheBackingFile) {
    for (const auto& c : fileCases) {
        SCOPED_TRACE(describe(c));
        startCase(createFault, c);
        {
            SeamGuard<decltype(createFileSeam)> seam(createFileSeam, scriptedCreateFile);
            createBitmapFile();
        }
        expectTries(createFault, c);
        if (succeeds(c))
            EXPECT_EQ(fileBytes(bitmapFileName), fiveZeros);
        else
            EXPECT_EQ(fileSize(bitmapFileName), -1);
        EXPECT_TRUE(collectedFailures.empty());
    }
}

TEST_F(TransientRetryTest, openOfTheBackingFile) {
    for (const auto& c : fileCases) {
        SCOPED_TRACE(describe(c));
        startCase(createFault, c);
        createBitmapFile();
        std::int16_t mapped = 0;
        {
            SeamGuard<decltype(createFileSeam)> seam(createFileSeam, scriptedCreateFile);
            mapped = openBitmapFile(bitmapFilePath, bitmapFileName);
        }
        expectTries(createFault, c);
        if (succeeds(c)) {
            ASSERT_EQ(mapped, 1);
            EXPECT_EQ(bitmapSize, 5u);
            closeBitmapFile();
            EXPECT_TRUE(collectedFailures.empty());
        } else {
            EXPECT_EQ(mapped, 0);
            expectOneFailure("Failed to open ~data.tmp\r\n\r\nERROR  " + std::to_string(c.code));
        }
        expectNothingOpen();
    }
}

TEST_F(TransientRetryTest, createOfTheReport) {
    for (const auto& c : fileCases) {
        SCOPED_TRACE(describe(c));
        startCase(createFault, c);
        writeFileBytes("Out.txt", "old report\r\n");
        {
            SeamGuard<decltype(createFileSeam)> seam(createFileSeam, scriptedCreateFile);
            openReportFile("Out.txt", "typed name");
        }
        writeReportLine("3 5", 3);
        closeReportFile();
        expectTries(createFault, c);
        if (succeeds(c)) {
            EXPECT_EQ(fileBytes("Out.txt"), "3 5\r\n");
            EXPECT_TRUE(collectedFailures.empty());
        } else {
            EXPECT_EQ(fileBytes("Out.txt"), "old report\r\n");
            expectOneFailure("Failed to open typed name\r\n\r\nERROR  " + std::to_string(c.code));
        }
    }
}

// Whether the write-back succeeds or not, the view is unmapped and both
// handles are closed.
TEST_F(TransientRetryTest, writeBackOfTheView) {
    for (const auto& c : flushCases) {
        SCOPED_TRACE(describe(c));
        startCase(flushFault, c);
        createBitmapFile();
        ASSERT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 1);
        bitmapBase[2] = 0x5A;
        {
            SeamGuard<decltype(flushViewSeam)> seam(flushViewSeam, scriptedFlushView);
            closeBitmapFile();
        }
        expectTries(flushFault, c);
        expectNothingOpen();
        if (succeeds(c)) {
            EXPECT_EQ(fileBytes(bitmapFileName), std::string("\0\0\x5A\0\0", 5));
            EXPECT_TRUE(collectedFailures.empty());
        } else {
            expectOneFailure("Failed to write back to file\r\n\r\nERROR  " + std::to_string(c.code));
        }
    }
}

// The program's pause between two tries really waits: the other tests count
// the pauses instead of sleeping them. Only a lower bound is asserted, half
// the time asked, since a busy machine makes any pause longer, never shorter
// than the system's clock tick allows.
TEST(RetryPause, waitsTheTimeAsked) {
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    sleepBeforeRetry(50);
    QueryPerformanceCounter(&after);
    const double waitedMs = 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                            static_cast<double>(frequency.QuadPart);
    EXPECT_GE(waitedMs, 25.0);
}
