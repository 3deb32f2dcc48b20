// The job while another program holds one of its files open with no sharing,
// as a scanner does the moment a file is made: a hold that ends during the
// tries leaves the job exactly as without it, a hold that lasts ends in the
// one message of a held file, code 32, after every call was tried ten times.
// The hold is ended at a chosen pause between tries, not after a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/job_files.h"
#include "engine/shared_state.h"
#include "tests/engine/file_faults.h"
#include "tests/engine/job_test_support.h"

namespace {
constexpr std::int64_t jobLimit = 100000;

struct JobResult {
    std::string bitmap;
    std::string report;
    std::int64_t pairs;
};

class HeldFileTest : public ScratchFolderTest {
protected:
    void TearDown() override {
        resetFileFaults();
        ScratchFolderTest::TearDown();
    }

    // Runs the job to its end on a worker, as Start does.
    static void runJob() {
        ASSERT_TRUE(startJobWorker(jobLimit));
        ASSERT_TRUE(workerEndedWithin(60000));
    }

    static JobResult result() {
        return JobResult{fileBytes(bitmapFileName), fileBytes("Out.txt"), pairCount.load()};
    }

    SeamGuard<RetryPause> pause{pauseBeforeRetrySeam, countPause};
};
}  // namespace

TEST_F(HeldFileTest, jobOutlastsAHoldOrEndsWithTheHeldFilesMessage) {
    runJob();
    const JobResult unheld = result();
    ASSERT_EQ(unheld.pairs, 1224);
    ASSERT_TRUE(collectedFailures.empty());

    const struct {
        const char* what;
        const char* held;
        int releaseAtPause;   // 0: held until the job has ended
        int pauses;           // the pauses the job took in all
        const char* message;  // null: no message
        bool bitmapMade;
        bool reportMade;
    } cases[] = {
        {"backing file, released while its delete is tried", "~data.tmp", 3, 3, nullptr, true,
         true},
        {"backing file, released while it is created", "~data.tmp", 12, 12, nullptr, true, true},
        // Delete, create and open each tried ten times.
        {"backing file held for good", "~data.tmp", 0, 27,
         "Failed to open ~data.tmp\r\n\r\nERROR  32", false, false},
        {"report, released while it is created", "Out.txt", 3, 3, nullptr, true, true},
        {"report held for good", "Out.txt", 0, 9, "Failed to open Out.txt\r\n\r\nERROR  32", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFileFaults();
        collectedFailures.clear();
        DeleteFileA("Out.txt");
        // A stale backing file with bytes no bitmap starts from.
        writeFileBytes(bitmapFileName, std::string(64, '\xFF'));
        FileHolder holder(c.held);
        ASSERT_TRUE(holder.holds());
        holderToRelease = &holder;
        releaseAtPause = c.releaseAtPause;
        runJob();
        holder.release();

        EXPECT_EQ(pausesTaken, c.pauses);
        if (c.message) {
            ASSERT_EQ(collectedFailures.size(), 1u);
            EXPECT_EQ(collectedFailures[0], c.message);
        } else {
            EXPECT_TRUE(collectedFailures.empty());
        }
        JobResult held = result();
        if (c.bitmapMade) {
            EXPECT_TRUE(held.bitmap == unheld.bitmap);
            EXPECT_EQ(held.pairs, unheld.pairs);
        }
        if (c.reportMade)
            EXPECT_TRUE(held.report == unheld.report);
        else
            EXPECT_EQ(held.report, "");
    }
}
