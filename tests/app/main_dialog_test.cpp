// The callback of the main dialog with a stand-in worker that holds until
// the test lets it end, so that every step of the hand-over can be seen:
// what Start captures, when Start is refused, what Stop does, that a tick
// concludes a job only after its worker has ended, the conclusions, the
// result message and the progress positions.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <commctrl.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/controls.h"
#include "app/main_dialog.h"
#include "engine/job_files.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/app/app_test_support.h"
#include "tests/support/message_boxes.h"
#include "tests/support/worker_end.h"

namespace {
// Set by the test when the stand-in worker may end.
HANDLE workerRelease = nullptr;
// Stand-in workers started in the current test.
std::atomic<int> workersStarted{0};
// The priority the last stand-in worker ran at.
std::atomic<int> workerPriority{0};
// How long the dialog's first timer message may take to come, in milliseconds.
constexpr DWORD timerMessageBound = 20000;

// Ends as the real worker does.
DWORD WINAPI heldWorker(LPVOID) {
    ++workersStarted;
    WaitForSingleObject(workerRelease, 20000);
    workerPriority = GetThreadPriority(GetCurrentThread());
    endWorker();
    return 0;
}

class MainDialogCallback : public DialogWithStandInWorker {
protected:
    MainDialogCallback() : DialogWithStandInWorker(heldWorker) {}

    void SetUp() override {
        workersStarted = 0;
        workerRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        DialogWithStandInWorker::SetUp();
    }

    void TearDown() override {
        endWorker();
        DialogWithStandInWorker::TearDown();
        CloseHandle(workerRelease);
    }

    INT_PTR click(int id) {
        return mainDialogCallback(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    INT_PTR tick() { return mainDialogCallback(dialog, WM_TIMER, 0, 0); }

    void setBox(int id, const char* text) { SetWindowTextA(GetDlgItem(dialog, id), text); }

    // What follows appTitle in the dialog's title.
    std::string titleStatus() {
        std::string title = textOf(dialog);
        std::size_t fixed = std::strlen(appTitle);
        if (title.compare(0, fixed, appTitle) != 0) return "<title lost: " + title + ">";
        return title.substr(fixed);
    }

    // Lets the stand-in worker end and waits until it has.
    void endWorker() {
        SetEvent(workerRelease);
        workerEndedWithin(20000);
    }

};

BarMessage rangeTo100(int bar) { return {bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100)}; }
BarMessage position(int bar, WPARAM value) { return {bar, PBM_SETPOS, value, 0}; }

std::string fullPathOf(const char* name) {
    char path[MAX_PATH] = {};
    GetFullPathNameA(name, MAX_PATH, path, nullptr);
    return path;
}
}  // namespace

TEST_F(MainDialogCallback, startCapturesTheJobBeforeItsWorkerExists) {
    struct StartCase {
        const char* limitText;
        std::int64_t limit;
        std::int64_t sqrtLimit;
    };
    const StartCase cases[] = {
        {"100000000", 100000000, 10000},
        {"", 0, 0},
        {"10", 10, 3},
        {"-50", -50, -50},  // pasted: no root of a negative limit
        {"99999999999999999999", INT64_MIN, INT64_MIN},
    };
    for (const StartCase& start : cases) {
        SCOPED_TRACE(start.limitText);
        haltFlag.store(1);
        sieveCursor.store(7);
        pairCursor.store(7);
        setBox(IDC_TXT_LIMIT, start.limitText);
        setBox(IDC_TXT_OUTFILE, "Report Name.txt");
        barMessages.clear();

        EXPECT_EQ(click(IDC_BTN_START), 1);
        EXPECT_EQ(limit, start.limit);
        EXPECT_EQ(sqrtLimit, start.sqrtLimit);
        EXPECT_EQ(haltFlag.load(), 0);
        EXPECT_EQ(jobState.load(), Sieving);
        EXPECT_EQ(sieveCursor.load(), 0);
        EXPECT_EQ(pairCursor.load(), 0);
        EXPECT_EQ(workerActive.load(), 1);
        EXPECT_STREQ(outputPath, "Report Name.txt");
        EXPECT_EQ(reportFilePath, fullPathOf("Report Name.txt"));
        EXPECT_EQ(titleStatus(), " - Počítám...");
        EXPECT_EQ(barMessages, (std::vector<BarMessage>{rangeTo100(IDC_PRG_SIEVE),
                                                        rangeTo100(IDC_PRG_PAIRS),
                                                        position(IDC_PRG_SIEVE, 0),
                                                        position(IDC_PRG_PAIRS, 0)}));
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));

        click(IDC_BTN_STOP);
        endWorker();
        tick();
        ResetEvent(workerRelease);
    }
    EXPECT_EQ(workersStarted.load(), 5);
}

TEST_F(MainDialogCallback, workerRunsAtIdlePriorityAndTheTimerIsId0) {
    ASSERT_EQ(click(IDC_BTN_START), 1);
    // Due after 50 ms, but a loaded machine may deliver it much later.
    MSG timer = {};
    DWORD start = GetTickCount();
    while (!PeekMessageA(&timer, dialog, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        ASSERT_LT(GetTickCount() - start, timerMessageBound) << "no timer message";
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
    }
    EXPECT_EQ(timer.wParam, 0u);
    click(IDC_BTN_STOP);
    endWorker();
    EXPECT_EQ(workerPriority.load(), THREAD_PRIORITY_IDLE);
}

TEST_F(MainDialogCallback, startIsRefusedWhileAJobIsInProgress) {
    struct Busy {
        JobState state;
        std::int16_t workerActive;
    };
    // Each busy state is set by hand on purpose, with no worker running.
    // Finished is also the state while the result box is still open.
    for (Busy busy : {Busy{Sieving, 0}, Busy{Pairing, 0}, Busy{Finished, 0}, Busy{Idle, 1}}) {
        SCOPED_TRACE(testing::Message() << "state " << busy.state << ", worker " << busy.workerActive);
        jobState.store(busy.state);
        workerActive.store(busy.workerActive);
        limit = 1234;
        EXPECT_EQ(click(IDC_BTN_START), 0);
        EXPECT_EQ(limit, 1234);
        EXPECT_EQ(jobState.load(), busy.state);
        EXPECT_EQ(titleStatus(), "");
        EXPECT_TRUE(barMessages.empty());
    }
    workerActive.store(0);
    EXPECT_EQ(workersStarted.load(), 0);
}

TEST_F(MainDialogCallback, stopOnlyRaisesTheHaltFlag) {
    for (JobState state : {Idle, Sieving, Pairing, Finished}) {
        jobState.store(state);
        haltFlag.store(0);
        EXPECT_EQ(click(IDC_BTN_STOP), 1);
        EXPECT_EQ(haltFlag.load(), 1);
        EXPECT_EQ(jobState.load(), state);
    }
    EXPECT_EQ(titleStatus(), "");
    EXPECT_TRUE(barMessages.empty());
}

TEST_F(MainDialogCallback, stoppedJobIsConcludedOnlyOnceItsWorkerHasEnded) {
    ASSERT_EQ(click(IDC_BTN_START), 1);
    click(IDC_BTN_STOP);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tick(), 1);
    EXPECT_EQ(titleStatus(), " - Počítám...");
    EXPECT_EQ(jobState.load(), Sieving);
    EXPECT_EQ(click(IDC_BTN_START), 0) << "a second worker beside the ending one";

    endWorker();
    EXPECT_EQ(tick(), 1);
    EXPECT_EQ(titleStatus(), " - Přerušeno (1)");
    EXPECT_EQ(jobState.load(), Idle);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_FALSE(KillTimer(dialog, 0)) << "the timer outlived the job";

    ResetEvent(workerRelease);
    EXPECT_EQ(click(IDC_BTN_START), 1);
    EXPECT_EQ(workerActive.load(), 1);
}

TEST_F(MainDialogCallback, interruptedJobShowsItsPhaseAndKeepsTheBars) {
    struct Interrupted {
        JobState state;
        const char* status;
    };
    for (Interrupted job : {Interrupted{Sieving, " - Přerušeno (1)"},
                            Interrupted{Pairing, " - Přerušeno (2)"}}) {
        simulateEndedWorker(job.state);
        EXPECT_EQ(tick(), 1);
        EXPECT_EQ(titleStatus(), job.status);
        EXPECT_EQ(jobState.load(), Idle);
    }
    EXPECT_TRUE(barMessages.empty());
}

TEST_F(MainDialogCallback, finishedJobShowsTheResultBox) {
    struct Result {
        std::int64_t pairs;
        double seconds;
        std::int64_t limit;
        const char* text;
    };
    const Result results[] = {
        {440312, 12.5, 100000000, "Celkové množství dvojic je:    440 312\r\n12.5s, (8000000/s)."},
        {440312, 12.500000000000409, 100000000,
         "Celkové množství dvojic je:    440 312\r\n12.5000000000004s, (7999999.99999974/s)."},
        // The rate is the quotient in extended precision; in double it would read 88684522.8919419.
        {440312, 80.06455261254119, 7100486649,
         "Celkové množství dvojic je:    440 312\r\n80.0645526125412s, (88684522.891942/s)."},
        {440312, 0, 100000000,
         "Celkové množství dvojic je:    440 312\r\n0s, (9.99999999999999E+998/s)."},
        {0, 0, 0, "Celkové množství dvojic je:     0\r\n0s, (0/s)."},
    };
    for (const Result& result : results) {
        SCOPED_TRACE(result.text);
        simulateEndedWorker(Finished);
        pairCount.store(result.pairs);
        elapsedSeconds = result.seconds;
        limit = result.limit;
        barMessages.clear();
        AnsweredBox box;
        HANDLE watcher = watchForBox("Výsledek:", 10000, &box);
        EXPECT_EQ(tick(), 1);
        joinBoxWatcher(watcher);

        EXPECT_TRUE(box.found);
        EXPECT_EQ(box.text, result.text);
        EXPECT_EQ(titleStatus(), " - Dokončeno");
        EXPECT_EQ(barMessages, (std::vector<BarMessage>{position(IDC_PRG_SIEVE, 100),
                                                        position(IDC_PRG_PAIRS, 100)}));
        EXPECT_EQ(jobState.load(), Idle);
    }
}

TEST_F(MainDialogCallback, tickMovesTheBarOfThePhase) {
    struct Progress {
        JobState state;
        std::int64_t cursor;
        std::int64_t divisor;  // sqrtLimit while sieving, limit while pairing
        int bar;
        WPARAM position;
    };
    const Progress cases[] = {
        {Sieving, 5000, 10000, IDC_PRG_SIEVE, 50},
        {Sieving, 10059, 10000, IDC_PRG_SIEVE, 100},  // cut toward zero
        {Sieving, 60, 3, IDC_PRG_SIEVE, 2000},        // above 100, sent unchanged
        {Sieving, 30, 0, IDC_PRG_SIEVE, 0},           // zero divisor
        {Sieving, 60, -50, IDC_PRG_SIEVE, static_cast<std::uint32_t>(-120)},
        {Sieving, 0x100000001, 1, IDC_PRG_SIEVE, 100},  // low 32 bits of 0x6400000064
        {Pairing, 50000000, 100000000, IDC_PRG_PAIRS, 50},
        // 100 times the cursor is past the 64-bit range.
        {Pairing, 3000000000000000000, 9000000000000000000, IDC_PRG_PAIRS, 33},
        {Pairing, 1, 0, IDC_PRG_PAIRS, 0},
    };
    for (const Progress& progress : cases) {
        SCOPED_TRACE(testing::Message() << progress.cursor << " / " << progress.divisor);
        jobState.store(progress.state);
        bool sieving = progress.state == Sieving;
        sieveCursor.store(sieving ? progress.cursor : 99);
        sqrtLimit = sieving ? progress.divisor : 99;
        pairCursor.store(sieving ? 99 : progress.cursor);
        limit = sieving ? 99 : progress.divisor;
        barMessages.clear();
        EXPECT_EQ(tick(), 1);
        EXPECT_EQ(barMessages, std::vector<BarMessage>{position(progress.bar, progress.position)});
    }
}

TEST_F(MainDialogCallback, tickOutsideTheTwoPhasesMovesNoBar) {
    sieveCursor.store(50);
    pairCursor.store(50);
    sqrtLimit = limit = 100;
    for (JobState state : {Idle, Finished}) {
        jobState.store(state);
        EXPECT_EQ(tick(), 1);
    }
    EXPECT_TRUE(barMessages.empty());
}

TEST_F(MainDialogCallback, otherCommandsAndMessagesAreLeftToTheToolkit) {
    // Enter and Escape in an edit box arrive as IDOK and IDCANCEL.
    for (WPARAM command : {MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           MAKEWPARAM(IDC_TXT_LIMIT, EN_CHANGE),
                           MAKEWPARAM(IDC_BTN_START, BN_DOUBLECLICKED)}) {
        EXPECT_EQ(mainDialogCallback(dialog, WM_COMMAND, command, 0), 0) << std::hex << command;
    }
    for (UINT message : {UINT{WM_INITDIALOG}, UINT{WM_CLOSE}, UINT{WM_USER}}) {
        EXPECT_EQ(mainDialogCallback(dialog, message, reinterpret_cast<WPARAM>(dialog), 0), 0)
            << std::hex << message;
    }
    EXPECT_EQ(jobState.load(), Idle);
    EXPECT_EQ(haltFlag.load(), 0);
    EXPECT_EQ(workersStarted.load(), 0);
}
