// The whole job on a worker thread, as the dialog's Start runs it: the report
// and the backing file it leaves, its end state (jobState, pairCount,
// haltFlag, workerActive) for finished, stopped and failed jobs, every kind
// of limit, and the duration it measures from the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "convert/seams.h"
#include "engine/computation_job.h"
#include "engine/failure_message.h"
#include "engine/job_clock.h"
#include "engine/job_files.h"
#include "engine/seams.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/engine/file_faults.h"
#include "tests/engine/job_test_support.h"
#include "tests/scale/address_room.h"
#include "tests/support/fpu_control.h"
#include "tests/support/message_boxes.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/program_width.h"
#include "tests/support/read_only.h"
#include "tests/support/seam_guard.h"

namespace {
std::size_t lineCount(const std::string& report) {
    std::size_t lines = 0;
    for (std::size_t at = report.find("\r\n"); at != std::string::npos;
         at = report.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::string lastLine(const std::string& report) {
    if (report.size() < 2) return "";
    std::size_t start = report.rfind('\n', report.size() - 3);
    start = start == std::string::npos ? 0 : start + 1;
    return report.substr(start, report.size() - 2 - start);
}

// Spins until the worker has reached the wanted point, or has ended, or a
// minute has passed; the thread that spins stands for the user's Stop.
template <typename Condition>
void waitUntil(Condition reached) {
    DWORD began = GetTickCount();
    while (!reached() && workerActive.load() != 0 && GetTickCount() - began < 60000) {
    }
}

class ComputationJobTest : public ScratchFolderTest {
protected:
    // Waits for the worker; its last acts are always the same.
    void finishJob(bool launched) {
        ASSERT_TRUE(launched);
        ASSERT_TRUE(workerEndedWithin(120000));
        EXPECT_EQ(haltFlag.load(), 1);
    }

    void runJob(std::int64_t jobLimit, const char* typedOutput = "Out.txt") {
        finishJob(startJobWorker(jobLimit, typedOutput));
    }
};
}  // namespace

TEST_F(ComputationJobTest, finishedJobLeavesTheReportAndTheFinalBitmap) {
    runJob(1000000);
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 8169);
    std::string report = fileBytes("Out.txt");
    EXPECT_EQ(lastLine(report), "999959 999961");
    std::vector<bool> primes = primesUpTo(1000000);
    EXPECT_TRUE(report == referenceReport(primes, 1000000));
    EXPECT_TRUE(fileBytes("~data.tmp") == referenceBitmap(primes, 1000000));
    EXPECT_TRUE(collectedFailures.empty());
}

TEST_F(ComputationJobTest, defaultLimitGivesItsKnownReport) {
    runJob(100000000);
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 440312);
    std::string report = fileBytes("Out.txt");
    EXPECT_EQ(lineCount(report), 440312u);
    EXPECT_EQ(lastLine(report), "99999587 99999589");
    EXPECT_EQ(fileSize("~data.tmp"), 3333335);
}

TEST_F(ComputationJobTest, secondJobStartsFromANewBitmapAndANewReport) {
    runJob(1000000);
    runJob(1000);
    EXPECT_EQ(pairCount.load(), 35);
    std::vector<bool> primes = primesUpTo(1000);
    EXPECT_EQ(fileBytes("Out.txt"), referenceReport(primes, 1000));
    EXPECT_EQ(fileBytes("~data.tmp"), referenceBitmap(primes, 1000));
}

namespace {
// The file calls of one job in order, each with whether it ran with both
// error boxes off; the writes of the report as one entry per run of them.
std::vector<std::string> callModes;

void noteCallMode(const std::string& call) {
    UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    const UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    std::string entry = call + ((mode & quiet) == quiet ? " quietly" : " as the caller set it");
    if (callModes.empty() || callModes.back() != entry || call != "write") callModes.push_back(entry);
}

BOOL WINAPI deleteNotingMode(LPCSTR name) {
    noteCallMode("delete");
    return DeleteFileA(name);
}

HANDLE WINAPI createNotingMode(LPCSTR name, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE model) {
    noteCallMode(disposition == OPEN_EXISTING ? "open" : "create");
    return CreateFileA(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI writeNotingMode(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                            LPOVERLAPPED overlapped) {
    noteCallMode("write");
    return WriteFile(file, bytes, count, written, overlapped);
}
}  // namespace

// The delete and the create of the backing file, the create of the report
// and its writes run with the boxes off; the open of the backing file just
// made runs in the program's own mode, as do the rest of the program's calls.
TEST_F(ComputationJobTest, eachFileCallRunsInItsOwnErrorMode) {
    callModes.clear();
    UINT programMode = SetErrorMode(0);
    {
        SeamGuard<decltype(deleteFileSeam)> deletes{deleteFileSeam, deleteNotingMode};
        SeamGuard<decltype(createFileSeam)> creates{createFileSeam, createNotingMode};
        SeamGuard<decltype(writeFileSeam)> writes{writeFileSeam, writeNotingMode};
        runJob(1000);
    }
    UINT modeAfter = SetErrorMode(programMode);
    EXPECT_EQ(callModes, (std::vector<std::string>{"delete quietly", "create quietly",
                                                   "open as the caller set it", "create quietly",
                                                   "write quietly"}));
    EXPECT_EQ(modeAfter, 0u);
    EXPECT_EQ(fileBytes("Out.txt"), referenceReport(primesUpTo(1000), 1000));
}

// Windows refuses an ordinary account a read-only file with ERROR_ACCESS_DENIED;
// the report keeps its old bytes, and the pairs are still counted.
TEST_F(ComputationJobTest, readOnlyReportIsToldOnceAndKeepsItsContent) {
    ASSERT_FALSE(readOnlyFilesAreWritable()) << readOnlyNotEnforced;
    writeFileBytes("Out.txt", "old report\r\n");
    SetFileAttributesA("Out.txt", FILE_ATTRIBUTE_READONLY);
    runJob(1000000);
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 8169);
    EXPECT_EQ(collectedFailures,
              std::vector<std::string>{"Failed to open Out.txt\r\n\r\nERROR  5"});
    EXPECT_EQ(fileBytes("Out.txt"), "old report\r\n");
    EXPECT_EQ(fileBytes("~data.tmp"), referenceBitmap(primesUpTo(1000000), 1000000));
}

TEST_F(ComputationJobTest, reportInAMissingFolderIsToldButThePairsAreCounted) {
    HANDLE probe = CreateFileA("missing\\Out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD expectedCode = GetLastError();
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE);

    runJob(1000000, "missing\\Out.txt");
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 8169);
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0],
              "Failed to open missing\\Out.txt\r\n\r\nERROR  " + std::to_string(expectedCode));
}

namespace {
// A job whose backing file cannot be opened, shown by the real box, so that
// the caption the user sees is checked too.
class BlockedBackingFileTest : public ComputationJobTest {
protected:
    // Runs the job, answers the box and returns the text the user saw.
    std::string runJobAndAnswerTheBox() {
        writeFileBytes("Out.txt", "old report\r\n");
        pairCount = 77;
        SeamGuard<FailureMessageSink> realBox{showFailureSeam, showFailureBox};
        AnsweredBox answer;
        HANDLE watcher = watchForBox("Kestrovan", 20000, &answer);
        runJob(1000000);
        joinBoxWatcher(watcher);
        EXPECT_TRUE(answer.found);
        // Nothing of the job ran, and the old report is untouched.
        EXPECT_EQ(currentJobState(), Sieving);
        EXPECT_EQ(pairCount.load(), 77);
        EXPECT_EQ(fileBytes("Out.txt"), "old report\r\n");
        return answer.text;
    }
};
}  // namespace

TEST_F(BlockedBackingFileTest, readOnlyFileStopsTheJobWithABox) {
    ASSERT_FALSE(readOnlyFilesAreWritable()) << readOnlyNotEnforced;
    writeFileBytes("~data.tmp", "old");
    SetFileAttributesA("~data.tmp", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(runJobAndAnswerTheBox(), "Failed to open ~data.tmp\r\n\r\nERROR  5");
    EXPECT_EQ(fileBytes("~data.tmp"), "old");
}

TEST_F(BlockedBackingFileTest, folderOfThatNameStopsTheJobWithABox) {
    ASSERT_TRUE(CreateDirectoryA("~data.tmp", nullptr));
    EXPECT_EQ(runJobAndAnswerTheBox(), "Failed to open ~data.tmp\r\n\r\nERROR  5");
    RemoveDirectoryA("~data.tmp");
}

// An old file that the delete cannot remove but that opens (its folder
// refuses the delete, say) must not lend its bytes to the new bitmap: its
// bits would read as composites.
TEST_F(ComputationJobTest, oldFileThatSurvivesTheDeleteStartsTheBitmapFromZero) {
    writeFileBytes("~data.tmp", std::string(100, '\xFF'));
    resetFileFaults();
    deleteFault = ScriptedFault{ERROR_ACCESS_DENIED, everyTry};
    SeamGuard<decltype(deleteFileSeam)> refusedDelete(deleteFileSeam, scriptedDeleteFile);
    SeamGuard<decltype(pauseBeforeRetrySeam)> countedPause(pauseBeforeRetrySeam, countPause);
    runJob(1000);
    EXPECT_GT(deleteFault.calls, 0);
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 35);
    std::vector<bool> primes = primesUpTo(1000);
    EXPECT_EQ(fileBytes("~data.tmp"), referenceBitmap(primes, 1000));
    EXPECT_EQ(fileBytes("Out.txt"), referenceReport(primes, 1000));
}

// Every limit ends, finished or with one message of the backing file and
// ~data.tmp left empty. The 32-bit program refuses a bitmap of 3.3 GB as
// beyond its address space; the 64-bit one is refused only beyond its user
// address range, and a 3.3 GB bitmap is tried on the small disk, where the
// full-disk ending comes before a zero is written.
TEST_F(ComputationJobTest, everyLimitEndsFinishedOrWithTheBackingFilesMessage) {
    const char* const beyondTheRange = "Failed to map ~data.tmp\r\n\r\nERROR  8";
    struct LimitCase {
        std::int64_t limit;
        std::int16_t endState;
        const char* message;  // null: none
    };
    std::vector<LimitCase> cases{
        {INT64_MIN, Finished, nullptr},
        {-1, Finished, nullptr},
        {INT64_MAX, Sieving, beyondTheRange},
    };
    if (sixtyFourBitProgram) {
        ASSERT_NO_FATAL_FAILURE(moveToTheSmallDisk());
        if (IsSkipped()) return;
        cases.push_back({100000000000, Sieving,
                         "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006"});
        cases.push_back({largestLimitWithBitmapOf(userAddressRange()) + 1, Sieving, beyondTheRange});
    } else {
        cases.push_back({100000000000, Sieving, beyondTheRange});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        collectedFailures.clear();
        pairCount = 77;
        runJob(c.limit);
        EXPECT_EQ(currentJobState(), c.endState);
        if (c.message) {
            ASSERT_EQ(collectedFailures.size(), 1u);
            EXPECT_EQ(collectedFailures[0], c.message);
            EXPECT_EQ(pairCount.load(), 77);
            EXPECT_EQ(fileSize("Out.txt"), -1);
            EXPECT_EQ(fileSize("~data.tmp"), 0);
        } else {
            EXPECT_TRUE(collectedFailures.empty());
            EXPECT_EQ(pairCount.load(), 0);
            EXPECT_EQ(fileSize("Out.txt"), 0);
            EXPECT_EQ(fileSize("~data.tmp"), 1);
        }
        DeleteFileA("Out.txt");
        DeleteFileA("~data.tmp");
    }
}

// Batches the sieve has finished in this job, counted by its batch seam.
int sieveBatchesSeen = 0;

// Stops the sieve from its batch seam, after its second batch.
void stopAfterTheSecondBatch() {
    if (++sieveBatchesSeen == 2) haltFlag = 1;
}

// A Stop during the sieve: the report still gets what the pair search writes
// before it first looks at the flag, the fixed pairs and those of block 1.
TEST_F(ComputationJobTest, stopDuringTheSieveLeavesTheFirstLinesOnly) {
    const char* firstLines = "3 5\r\n5 7\r\n11 13\r\n17 19\r\n29 31\r\n41 43\r\n";
    for (bool stopBeforeTheSieve : {true, false}) {
        SCOPED_TRACE(stopBeforeTheSieve ? "flag set before the sieve" : "flag set while it runs");
        setUpJob(100000000);
        if (stopBeforeTheSieve) haltFlag = 1;
        sieveBatchesSeen = 0;
        SeamGuard<SieveBatchHook> batches{afterSieveBatchSeam,
                                          stopBeforeTheSieve ? nullptr : stopAfterTheSecondBatch};
        finishJob(launchWorker(computationThread));
        EXPECT_EQ(currentJobState(), Sieving);
        EXPECT_EQ(pairCount.load(), 6);
        EXPECT_EQ(fileBytes("Out.txt"), firstLines);
        EXPECT_EQ(fileSize("~data.tmp"), 3333335);
        EXPECT_TRUE(openableExclusively("~data.tmp"));
    }
}

// The pairs of the default limit take about a second to write, time enough
// for the Stop to arrive while they are written.
TEST_F(ComputationJobTest, stopDuringThePairsLeavesAPrefixOfTheReport) {
    bool launched = startJobWorker(100000000);
    waitUntil([] { return pairCount.load() >= 1000 && currentJobState() == Pairing; });
    haltFlag = 1;
    finishJob(launched);
    EXPECT_EQ(currentJobState(), Pairing);
    std::string report = fileBytes("Out.txt");
    ASSERT_GE(lineCount(report), 1000u);
    EXPECT_EQ(lineCount(report), static_cast<std::size_t>(pairCount.load()));
    // Every pair up to the last one written, and nothing else.
    std::size_t lastSmaller = std::stoul(lastLine(report));
    EXPECT_LT(lastSmaller, 99999587u);
    std::int64_t lastLarger = static_cast<std::int64_t>(lastSmaller) + 2;
    EXPECT_TRUE(report == referenceReport(primesUpTo(lastLarger), lastLarger));
    EXPECT_TRUE(openableExclusively("Out.txt"));
}

namespace {
// The two clock readings of a job, fed to it through the clock's seam.
SYSTEMTIME fedReadings[2];
int readingsTaken = 0;

void WINAPI readFedTime(LPSYSTEMTIME time) {
    *time = fedReadings[readingsTaken < 1 ? readingsTaken : 1];
    ++readingsTaken;
}

SYSTEMTIME timeOfDay(WORD hour, WORD minute, WORD second, WORD millisecond) {
    SYSTEMTIME time{};
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = millisecond;
    return time;
}

// Starts the job the way Windows starts a thread, with a 53-bit x87
// significand, so that a job that did not set its precision would be caught.
DWORD WINAPI jobOnAWindowsThread(LPVOID) {
    setControlWord(doublePrecisionControlWord);
    return computationThread(nullptr);
}
}  // namespace

TEST_F(ComputationJobTest, durationCarriesTheRoundingOfTheStartReading) {
    const struct {
        SYSTEMTIME start, end;
        double seconds;
    } cases[] = {
        {timeOfDay(10, 0, 0, 1), timeOfDay(10, 0, 0, 1), 3.4354741274000844E-12},
        {timeOfDay(10, 0, 0, 2), timeOfDay(10, 0, 0, 2), -4.085620730620576E-13},
        {timeOfDay(10, 0, 0, 123), timeOfDay(10, 0, 12, 623), 12.500000000000409},
        {timeOfDay(10, 0, 0, 125), timeOfDay(10, 0, 0, 125), 0},
        {timeOfDay(10, 0, 0, 125), timeOfDay(10, 0, 12, 625), 12.5},
        // Across midnight the day's seconds are given back.
        {timeOfDay(23, 59, 59, 500), timeOfDay(0, 0, 1, 0), 1.5},
        {timeOfDay(23, 59, 58, 0), timeOfDay(0, 2, 0, 0), 122},
    };
    SeamGuard<LocalTimeReader> clock{readLocalTimeSeam, readFedTime};
    for (const auto& c : cases) {
        fedReadings[0] = c.start;
        fedReadings[1] = c.end;
        readingsTaken = 0;
        finishJob(startJobWorker(0, "Out.txt", jobOnAWindowsThread));
        EXPECT_EQ(readingsTaken, 2);
        EXPECT_EQ(elapsedSeconds, c.seconds) << "start " << c.start.wHour << ":"
                                             << c.start.wSecond << "." << c.start.wMilliseconds;
    }
}

namespace {
// The job's clock readings and file calls in the order the worker made them.
std::vector<std::string> jobSteps;

const char* lastComponent(const char* path) {
    const char* separator = std::strrchr(path, '\\');
    return separator ? separator + 1 : path;
}

void WINAPI readTimeAsStep(LPSYSTEMTIME time) {
    jobSteps.push_back("clock");
    GetLocalTime(time);
}

BOOL WINAPI deleteAsStep(LPCSTR path) {
    jobSteps.push_back(std::string("delete ") + lastComponent(path));
    return DeleteFileA(path);
}

HANDLE WINAPI createAsStep(LPCSTR path, DWORD access, DWORD sharing,
                           LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                           HANDLE pattern) {
    jobSteps.push_back(std::string(disposition == OPEN_EXISTING ? "open " : "create ") +
                       lastComponent(path));
    return CreateFileA(path, access, sharing, security, disposition, attributes, pattern);
}

BOOL WINAPI flushAsStep(LPCVOID base, SIZE_T byteCount) {
    jobSteps.push_back("write back");
    return FlushViewOfFile(base, byteCount);
}
}  // namespace

// The duration covers the whole job: the clock is read before the old
// backing file is deleted and again after the bitmap is written back, so a
// large job's time includes writing its zeros and the write-back.
TEST_F(ComputationJobTest, clockIsReadFirstAndLast) {
    jobSteps.clear();
    SeamGuard<LocalTimeReader> clock(readLocalTimeSeam, readTimeAsStep);
    SeamGuard<decltype(deleteFileSeam)> deletes(deleteFileSeam, deleteAsStep);
    SeamGuard<decltype(createFileSeam)> creates(createFileSeam, createAsStep);
    SeamGuard<decltype(flushViewSeam)> flushes(flushViewSeam, flushAsStep);
    runJob(1000);
    const std::vector<std::string> expected = {"clock",          "delete ~data.tmp",
                                               "create ~data.tmp", "open ~data.tmp",
                                               "create Out.txt", "write back",
                                               "clock"};
    EXPECT_EQ(jobSteps, expected);
}
