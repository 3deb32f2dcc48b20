// The one hand-over between the threads: a worker's launch and its end. The
// dialog concludes a job, and accepts the next Start, once it sees
// workerActive back at 0, so at that moment every result and the halt flag
// must already be stored, or the old worker's late store of the flag halts
// the next job. A launch must leave the claim right whether the thread runs
// at once, ends before the system's call returns, or cannot be made at all;
// and a job of any kind gives back every handle it made.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/computation_job.h"
#include "engine/seams.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/engine/file_faults.h"
#include "tests/engine/job_test_support.h"
#include "tests/scale/address_room.h"
#include "tests/support/program_width.h"
#include "tests/support/refused_thread.h"
#include "tests/support/seam_guard.h"

namespace {
// --- Every instruction of the worker's end -------------------------------
//
// The worker is single-stepped (the x86 trap flag) from its last clock
// reading to the instruction after workerActive has become 0, and at every
// step the state the dialog would read is looked at. So the order of its
// last stores is proven deterministically: no interleaving of the two
// threads can show more than some instruction boundary shows here.

constexpr DWORD trapFlag = 0x100;
// Far more steps than the few hundred instructions from the clock to the end.
constexpr int stepBound = 200000;

// What the dialog would read at the first step on which the worker is gone.
struct StateWhenGone {
    bool seen = false;
    int step = 0;
    std::int16_t halt = 0;
    std::int16_t state = 0;
    std::int64_t pairs = 0;
    double seconds = 0;
};

// Written only on the worker, inside the step handler; read once the thread has ended.
bool stepping = false;
int stepsTaken = 0;
StateWhenGone whenGone;

LONG WINAPI lookAtEachStep(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP || !stepping)
        return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT& context = *exception->ContextRecord;
    ++stepsTaken;
    if (workerActive.load(std::memory_order_relaxed) == 0) {
        whenGone = {true, stepsTaken, haltFlag.load(), jobState.load(), pairCount.load(),
                    elapsedSeconds};
        stepping = false;
    } else if (stepsTaken >= stepBound) {
        stepping = false;
    }
    context.EFlags = stepping ? context.EFlags | trapFlag : context.EFlags & ~trapFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The job's clock: 10:00:00.125 and then 10:00:12.625, a duration of
// exactly 12.5 s. The second reading, the job's last step before its
// duration and its end, starts the stepping.
int readingsTaken = 0;

void WINAPI readClockThenStep(LPSYSTEMTIME time) {
    *time = SYSTEMTIME{};
    time->wHour = 10;
    time->wSecond = readingsTaken == 0 ? 0 : 12;
    time->wMilliseconds = readingsTaken == 0 ? 125 : 625;
    if (++readingsTaken != 2) return;
    stepsTaken = 0;
    stepping = true;
    // The trap comes after the instruction that follows the pop of the flags.
#if defined(__x86_64__)
    asm volatile("pushfq\n\torq $0x100, (%%rsp)\n\tpopfq" ::: "memory", "cc");
#else
    asm volatile("pushfl\n\torl $0x100, (%%esp)\n\tpopfl" ::: "memory", "cc");
#endif
}

// The last worker made through the seam, kept so that a test can wait until
// the thread itself has ended (launchWorker closes its own handle).
HANDLE keptThread = nullptr;

HANDLE WINAPI createKeepingTheThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack,
                                     LPTHREAD_START_ROUTINE body, LPVOID argument,
                                     DWORD flags, LPDWORD id) {
    HANDLE thread = CreateThread(security, stack, body, argument, flags, id);
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &keptThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return thread;
}

// A thread that runs to its end before the system's call returns, which a
// busy machine may do to any thread; made so every time, the test that uses
// it is deterministic.
HANDLE WINAPI createAndAwaitItsEnd(LPSECURITY_ATTRIBUTES security, SIZE_T stack,
                                   LPTHREAD_START_ROUTINE body, LPVOID argument, DWORD flags,
                                   LPDWORD id) {
    HANDLE thread = CreateThread(security, stack, body, argument, flags, id);
    if (thread) WaitForSingleObject(thread, 60000);
    return thread;
}

// workerActive as a stand-in worker saw it first.
std::int16_t claimSeenByTheWorker = -1;

DWORD WINAPI recordTheClaimThenEnd(LPVOID) {
    claimSeenByTheWorker = workerActive.load(std::memory_order_acquire);
    endWorker();
    return 0;
}

class WorkerHandOver : public ScratchFolderTest {};
}  // namespace

TEST_F(WorkerHandOver, noInstructionShowsTheWorkerGoneBeforeItsResultsAndTheHalt) {
    readingsTaken = 0;
    whenGone = {};
    pairCount = 77;
    elapsedSeconds = -1;
    SeamGuard<LocalTimeReader> clock{readLocalTimeSeam, readClockThenStep};
    SeamGuard<decltype(createThreadSeam)> kept{createThreadSeam, createKeepingTheThread};
    PVOID handler = AddVectoredExceptionHandler(1, lookAtEachStep);
    ASSERT_NE(handler, nullptr);
    bool launched = startJobWorker(1000);
    DWORD ended = launched ? WaitForSingleObject(keptThread, 60000) : WAIT_FAILED;
    RemoveVectoredExceptionHandler(handler);
    CloseHandle(keptThread);
    ASSERT_TRUE(launched);
    ASSERT_EQ(ended, WAIT_OBJECT_0);

    ASSERT_EQ(readingsTaken, 2);
    ASSERT_TRUE(whenGone.seen) << "workerActive never became 0 in " << stepsTaken << " steps";
    SCOPED_TRACE(testing::Message() << "the worker was seen gone at step " << whenGone.step);
    EXPECT_EQ(whenGone.halt, 1) << "a new job's Start could be halted by this worker";
    EXPECT_EQ(whenGone.state, Finished);
    EXPECT_EQ(whenGone.pairs, 35);
    EXPECT_EQ(whenGone.seconds, 12.5);
}

TEST_F(WorkerHandOver, workerThatEndsBeforeItsLaunchReturnsIsSeenGone) {
    claimSeenByTheWorker = -1;
    setUpJob(1000);
    SeamGuard<decltype(createThreadSeam)> early{createThreadSeam, createAndAwaitItsEnd};
    ASSERT_TRUE(launchWorker(recordTheClaimThenEnd));
    EXPECT_EQ(claimSeenByTheWorker, 1) << "the worker ran before it was claimed";
    EXPECT_EQ(workerActive.load(), 0) << "a claim outlived its worker: no job would conclude";
    EXPECT_EQ(haltFlag.load(), 1);
}

TEST_F(WorkerHandOver, threadThatCannotBeMadeLeavesNoClaim) {
    setUpJob(1000);
    SeamGuard<decltype(createThreadSeam)> refused{createThreadSeam, refuseTheThread};
    EXPECT_FALSE(launchWorker(recordTheClaimThenEnd));
    // Start's state stays as it was: the job waits for the user's Stop.
    EXPECT_EQ(workerActive.load(), 0);
    EXPECT_EQ(haltFlag.load(), 0);
    EXPECT_EQ(currentJobState(), Sieving);
}

namespace {
// --- Every handle a job makes is given back ------------------------------

// Handles this process holds, counted by asking each handle value whether
// it is one (deterministic: every job below has ended when it counts). GetProcessHandleCount would be the plain way, but Wine answers
// it with 0; a test program's handles all have values far below the bound.
int handlesHeld() {
    int held = 0;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++held;
    }
    return held;
}

// The limit of each way a job can end through its backing file's view. In
// the 64-bit program a bitmap beyond the room is given its length only where
// the file system takes it (the small disk, where these jobs run), and one of
// gigabytes fits the room but not the small disk.
struct Kind {
    std::int64_t limit;
    const char* report;
    bool stopped;
};

std::vector<Kind> jobKinds() {
    // A bitmap one byte larger than the largest piece of address space now
    // free: the mapping is made and the view refused.
    const std::int64_t beyondTheRoom =
        largestLimitWithBitmapOf(largestReservable(GetCurrentProcess()) + 1);
    std::vector<Kind> kinds{
        {100000, "Out.txt", false},          // finished
        {100000, "Out.txt", true},           // stopped before the sieve
        {100000, "missing\\Out.txt", false}, // the report cannot be opened
        {beyondTheRoom, "Out.txt", false},   // the view is refused
    };
    if (!sixtyFourBitProgram) {
        kinds.push_back({100000000000, "Out.txt", false});  // no view could ever hold it
        return kinds;
    }
    kinds.push_back({largestLimitWithBitmapOf(userAddressRange()) + 1, "Out.txt", false});
    kinds.push_back({100000000000, "Out.txt", false});  // beyond the disk: no mapping
    return kinds;
}

// One job of each way a job can end, each to its worker's end.
void runOneJobOfEachKind() {
    for (const Kind& kind : jobKinds()) {
        setUpJob(kind.limit, kind.report);
        if (kind.stopped) haltFlag = 1;
        ASSERT_TRUE(launchWorker(computationThread));
        ASSERT_TRUE(workerEndedWithin(60000));
    }
    // A backing file that cannot be opened: a folder holds its name.
    DeleteFileA("~data.tmp");
    ASSERT_TRUE(CreateDirectoryA("~data.tmp", nullptr));
    setUpJob(1000);
    ASSERT_TRUE(launchWorker(computationThread));
    ASSERT_TRUE(workerEndedWithin(60000));
    RemoveDirectoryA("~data.tmp");
}
}  // namespace

TEST_F(WorkerHandOver, jobsGiveBackEveryHandleTheyMake) {
    if (sixtyFourBitProgram) {
        ASSERT_NO_FATAL_FAILURE(moveToTheSmallDisk());
        if (IsSkipped()) return;
    }
    // The folder in the backing file's place is refused as access denied,
    // which is tried again; the pauses between the tries are not slept.
    SeamGuard<RetryPause> noPauses{pauseBeforeRetrySeam, countPause};
    // The first round may leave what the system sets up once per process.
    ASSERT_NO_FATAL_FAILURE(runOneJobOfEachKind());
    const int afterTheFirst = handlesHeld();
    for (int round = 0; round < 5; ++round) ASSERT_NO_FATAL_FAILURE(runOneJobOfEachKind());
    const int afterMany = handlesHeld();
    EXPECT_LE(afterMany, afterTheFirst) << "after 30 more jobs";
    // Each round: one message of every kind but the finished and the stopped
    // job, and one of the folder in the file's place.
    const std::size_t failuresPerRound = jobKinds().size() - 2 + 1;
    EXPECT_EQ(collectedFailures.size(), 6 * failuresPerRound);

    // The count sees a handle more.
    HANDLE leaked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(handlesHeld(), afterMany + 1);
    CloseHandle(leaked);
}
