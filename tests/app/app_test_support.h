// What the in-process tests of the program share: the real main dialog, a
// clean set of shared globals, and a record of what the progress bars are
// sent (the bars themselves clamp positions to their range, which would hide
// what the program asked for).
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "app/seams.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "tests/support/seam_guard.h"

// One message to a progress bar, as the bar received it.
struct BarMessage {
    int bar;  // IDC_PRG_SIEVE or IDC_PRG_PAIRS
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const BarMessage& other) const {
        return bar == other.bar && message == other.message && wParam == other.wParam &&
               lParam == other.lParam;
    }
};

// Every PBM_SETRANGE and PBM_SETPOS the bars received since recordBars.
extern std::vector<BarMessage> barMessages;

// Puts a recorder in front of both bars of the dialog and clears the record.
void recordBars(HWND dialog);

// The text of a window of this process, read by WM_GETTEXT.
std::string textOf(HWND window);

// The main dialog, built exactly as WinMain builds it (the test destroys it).
HWND buildTestDialog();

// The real main dialog with a stand-in in place of the worker's body, the
// shared globals at their start state, and the bars recorded.
class DialogWithStandInWorker : public testing::Test {
protected:
    explicit DialogWithStandInWorker(LPTHREAD_START_ROUTINE standIn) : worker(workerThreadBodySeam, standIn) {}

    void SetUp() override {
        resetJobState();
        dialog = buildTestDialog();
        ASSERT_NE(dialog, nullptr);
        recordBars(dialog);
    }

    void TearDown() override {
        KillTimer(dialog, 0);
        DestroyWindow(dialog);
        resetJobState();
    }

    // The state a worker leaves behind when it has ended in the given phase,
    // set by hand on purpose: no worker ran.
    void simulateEndedWorker(JobState state) {
        jobState.store(state);
        haltFlag.store(1);
        workerActive.store(0);
    }

    HWND dialog = nullptr;

private:
    SeamGuard<LPTHREAD_START_ROUTINE> worker;
};
