// Stop followed at once by Start, many times over: a new job must never run
// beside a worker that is still ending. Two workers at once would show as a
// failure box (the backing file held by the other), as a job concluded before
// its Stop (the ending worker's last act stops the new one), as two live
// worker threads, or as a wrong final report.
#include <algorithm>

#include "tests/e2e/program_fixture.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/test_time.h"

namespace {
// Stop/Start cycles; each Stop comes at a different moment of its job.
constexpr int cycles = 20;

// A limit whose sieve outlasts each cycle's wait before Stop, so that every
// Stop falls into the sieve, where the worker can take a while to see it: the
// moment at which an ending worker and a new job could meet.
constexpr std::int64_t cycleLimit = 1000000000;

// The limit of the last job, whose files are compared in full.
constexpr std::int64_t finalLimit = 1000000;

// Two live workers for this long count as two jobs, not as one worker
// still returning from its thread while the next one starts.
constexpr DWORD overlapAllowance = 100;

class RaceTest : public ProgramTest {
protected:
    // Polls the title until it leaves " - Počítám...", watching the workers
    // and failure boxes meanwhile; returns the new title.
    std::string waitForConclusion() {
        WaitingFor waiting("the job's conclusion");
        const DWORD bound = withinTestTime(jobTimeout);
        DWORD start = GetTickCount();
        std::string title = noteTitle(run, titles);
        while (title == titleWith(" - Počítám...") && GetTickCount() - start < bound) {
            watchForOverlap();
            Sleep(2);
            title = noteTitle(run, titles);
        }
        return title;
    }

    void watchForOverlap() {
        DWORD now = GetTickCount();
        if (liveWorkers().size() < 2) overlapStart = 0;
        else if (!overlapStart) overlapStart = now;
        else if (now - overlapStart > overlapAllowance) overlapSeen = true;
        if (findTopWindow(run.process.dwProcessId, "#32770", "Kestrovan")) failureBoxSeen = true;
    }

    DWORD overlapStart = 0;
    bool overlapSeen = false;
    bool failureBoxSeen = false;
};
}  // namespace

TEST_F(RaceTest, StopThenStartNeverRunsTwoJobs) {
    setLimit(std::to_string(cycleLimit));
    ASSERT_TRUE(startUntilRunning(jobTimeout));
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (cycle == cycles) setLimit(std::to_string(finalLimit));
        // Not a wait for anything: 0 to 39 ms of running job, different in
        // each cycle, so that the Stops fall at different moments of the sieve.
        Sleep(static_cast<DWORD>(cycle * 7 % 40));
        // Until this Stop the job must still be running.
        ASSERT_EQ(noteTitle(run, titles), titleWith(" - Počítám...")) << "cycle " << cycle;
        click(IDC_BTN_STOP);
        click(IDC_BTN_START);
        std::string concluded = waitForConclusion();
        if (concluded == titleWith(" - Dokončeno")) {
            // The job ended before the Stop reached it: a legitimate result.
            ASSERT_TRUE(answer("Výsledek:", boxTimeout).found) << "cycle " << cycle;
        } else {
            EXPECT_TRUE(concluded == titleWith(" - Přerušeno (1)") ||
                        concluded == titleWith(" - Přerušeno (2)"))
                << "cycle " << cycle << ": " << concluded;
        }
        ASSERT_FALSE(failureBoxSeen) << "cycle " << cycle << ": a failure box appeared";
        ASSERT_TRUE(startUntilRunning(jobTimeout)) << "cycle " << cycle;
    }

    // The last job runs to its end undisturbed and leaves exact files.
    EXPECT_EQ(waitForConclusion(), titleWith(" - Dokončeno"));
    BoxReading result = answer("Výsledek:", boxTimeout);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.text.substr(0, result.text.find("\r\n")),
              "Celkové množství dvojic je:    8 169");
    ASSERT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    watchForOverlap();
    EXPECT_FALSE(overlapSeen) << "two workers ran at once";
    EXPECT_FALSE(failureBoxSeen) << "a failure box appeared";
    EXPECT_TRUE(otherWindows(run).empty()) << "a box appeared after the last job";
    std::vector<bool> primes = primesUpTo(finalLimit);
    EXPECT_TRUE(folderFile("Out.txt") == referenceReport(primes, finalLimit));
    EXPECT_TRUE(folderFile("~data.tmp") == referenceBitmap(primes, finalLimit));
}
