// Beginning a job and resetting the shared state: what Start, the tests and
// the benchmarks rely on to get the job Start makes.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/job_start.h"
#include "engine/shared_state.h"

namespace {
// Every global of a job set to something a previous job could have left.
void leaveAnOldJob() {
    setJobState(Finished);
    haltFlag = 1;
    workerActive = 1;
    limit = 12345;
    sqrtLimit = 111;
    sieveCursor = 990;
    pairCursor = 9990;
    pairCount = 35;
    elapsedSeconds = 12.5;
}
}  // namespace

TEST(BeginJob, makesTheGlobalsStartMakesAndLeavesTheResultsAlone) {
    const struct {
        std::int64_t limit;
        std::int64_t sqrtLimit;
    } cases[] = {
        {100000000, 10000}, {0, 0}, {2, 1}, {3, 2}, {10, 3},
        {-50, -50},  // no root of a negative limit: the limit itself
        {INT64_MIN, INT64_MIN},
        {INT64_MAX, 3037000500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        leaveAnOldJob();
        beginJob(c.limit);
        EXPECT_EQ(limit, c.limit);
        EXPECT_EQ(sqrtLimit, c.sqrtLimit);
        EXPECT_EQ(haltFlag.load(), 0);
        EXPECT_EQ(jobState.load(), Sieving);
        EXPECT_EQ(sieveCursor.load(), 0);
        EXPECT_EQ(pairCursor.load(), 0);
        // The worker sets these itself; Start leaves the previous job's.
        EXPECT_EQ(pairCount.load(), 35);
        EXPECT_EQ(elapsedSeconds, 12.5);
    }
    resetJobState();
}

TEST(ResetJobState, givesBackTheProgramsStartState) {
    leaveAnOldJob();
    resetJobState();
    EXPECT_EQ(jobState.load(), Idle);
    EXPECT_EQ(haltFlag.load(), 0);
    EXPECT_EQ(workerActive.load(), 0);
    EXPECT_EQ(limit, 0);
    EXPECT_EQ(sqrtLimit, 0);
    EXPECT_EQ(sieveCursor.load(), 0);
    EXPECT_EQ(pairCursor.load(), 0);
    EXPECT_EQ(pairCount.load(), 0);
    EXPECT_EQ(elapsedSeconds, 0);
}
