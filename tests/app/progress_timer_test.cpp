// The dialog's progress timer as the system runs it. Start sets it, each of
// its messages moves the bar of the phase, and a job is concluded on the
// first of them after its worker has ended: so its period, 50 ms, is how
// often the bars move and how late at most the result comes. A timer is
// never early, and load only delays its messages (one delayed past the next
// period stands for both): the n-th tick comes no sooner than n periods after
// Start, less one step of the system's clock, and on any machine that runs
// the test at all well within 3n periods, which a period of 200 ms or more
// cannot meet.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <vector>

#include "app/controls.h"
#include "app/main_dialog.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/app/app_test_support.h"
#include "tests/support/worker_end.h"

namespace {
// The period of the dialog's timer, in milliseconds.
constexpr double period = 50;
// The ticks taken: a second's worth.
constexpr int tickCount = 20;
// By when, in periods per tick, all of them must have come: two of every
// three may be lost to load.
constexpr double latestPeriodsPerTick = 3;

// Holds until Stop, then ends as the real worker does.
DWORD WINAPI workerUntilStop(LPVOID) {
    while (haltFlag.load() == 0) Sleep(1);
    endWorker();
    return 0;
}

// One step of the system's clock in milliseconds: timers fall due on its steps.
double clockStep() {
    DWORD adjustment = 0, increment = 0;
    BOOL disabled = FALSE;
    GetSystemTimeAdjustment(&adjustment, &increment, &disabled);
    return increment / 10000.0;
}

class ProgressTimer : public DialogWithStandInWorker {
protected:
    ProgressTimer() : DialogWithStandInWorker(workerUntilStop) {}

    void TearDown() override {
        haltFlag.store(1);
        workerEndedWithin(20000);
        DialogWithStandInWorker::TearDown();
    }

    double millisecondsSinceStart() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
               static_cast<double>(frequency.QuadPart);
    }

    INT_PTR clickStart() {
        QueryPerformanceCounter(&start);
        return mainDialogCallback(dialog, WM_COMMAND, MAKEWPARAM(IDC_BTN_START, BN_CLICKED), 0);
    }

    // Takes the dialog's next timer message and hands it to the callback, as
    // the modal run does; false when none came by `latest` ms after Start.
    bool takeTick(double latest, MSG& tick) {
        while (!PeekMessageA(&tick, dialog, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            if (millisecondsSinceStart() > latest) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_TIMER);
        }
        mainDialogCallback(dialog, tick.message, tick.wParam, tick.lParam);
        return true;
    }

    LARGE_INTEGER start = {};
};
}  // namespace

TEST_F(ProgressTimer, ticksEvery50MsAndEachTickMovesTheBar) {
    SetWindowTextA(GetDlgItem(dialog, IDC_TXT_LIMIT), "100000000");
    ASSERT_EQ(clickStart(), 1);
    sieveCursor.store(5000);  // half the root of the limit: the sieve bar at 50
    barMessages.clear();
    const double latest = tickCount * latestPeriodsPerTick * period;
    const double earliestSlack = clockStep();
    for (int n = 1; n <= tickCount; ++n) {
        MSG tick = {};
        ASSERT_TRUE(takeTick(latest, tick)) << "tick " << n << " had not come " << latest
                                            << " ms after Start";
        double at = millisecondsSinceStart();
        EXPECT_EQ(tick.wParam, 0u);
        ASSERT_GE(at, n * period - earliestSlack) << "tick " << n << " came early";
    }
    EXPECT_EQ(barMessages,
              std::vector<BarMessage>(tickCount, BarMessage{IDC_PRG_SIEVE, PBM_SETPOS, 50, 0}));
}
