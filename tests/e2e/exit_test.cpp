// Leaving the program: closing the dialog ends the process with exit code 0,
// also in the middle of a job, and keys that a dialog usually takes as OK or
// Cancel do not close it.
#include "tests/e2e/program_fixture.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/test_time.h"

namespace {
// A limit whose sieve is still running when the dialog is closed.
constexpr std::int64_t longLimit = 10000000000;

using ExitTest = ProgramTest;

bool pressKey(HWND window, WPARAM key) {
    return PostMessageA(window, WM_KEYDOWN, key, 1) &&
           PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}
}  // namespace

TEST_F(ExitTest, ClosingTheIdleDialogExitsWithZero) {
    DWORD exitCode = 0;
    ASSERT_TRUE(closeProgram(run, exitTimeout, exitCode)) << "the process did not end";
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(ExitTest, ClosingDuringTheSieveExitsWithZeroAndNoOtherWindow) {
    setLimit(std::to_string(longLimit));
    startJob();
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
    std::string bitmapPath = pathInFolder(run, "~data.tmp");
    WaitingFor waiting("the whole backing file");
    const DWORD bound = withinTestTime(jobTimeout);
    DWORD start = GetTickCount();
    while (fileSize(bitmapPath) < bitmapFileSize(longLimit) && GetTickCount() - start < bound)
        Sleep(5);  // poll interval
    // A person's pause before closing: the sieve runs a moment into its work.
    Sleep(200);

    PostMessageA(run.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Watches for any other window of the process (a crash or error box)
    // until the process has ended.
    bool otherWindowSeen = false;
    start = GetTickCount();
    while (WaitForSingleObject(run.process.hProcess, 5) == WAIT_TIMEOUT) {
        if (!otherWindows(run).empty()) otherWindowSeen = true;
        if (GetTickCount() - start >= exitTimeout) break;
    }
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(run.process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(otherWindowSeen);
    EXPECT_NE(fileSize(bitmapPath), -1) << "~data.tmp should stay behind";
}

TEST_F(ExitTest, EscapeAndEnterInAnEditBoxLeaveTheDialogOpen) {
    HWND limitBox = control(IDC_TXT_LIMIT);
    ASSERT_TRUE(SetForegroundWindow(run.dialog));
    for (WPARAM key : {VK_ESCAPE, VK_RETURN}) ASSERT_TRUE(pressKey(limitBox, key));
    // The commands those keys become, also sent straight to the dialog.
    for (WPARAM command : {IDCANCEL, IDOK})
        ASSERT_TRUE(PostMessageA(run.dialog, WM_COMMAND, command, 0));
    // No job runs, so no worker and no timer: the dialog settled is the proof.
    ASSERT_TRUE(waitForDialogToSettle(run)) << "the program did not take its messages";
    EXPECT_EQ(WaitForSingleObject(run.process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(IsWindowVisible(run.dialog));
    EXPECT_EQ(windowText(run.dialog), appTitle);
    EXPECT_TRUE(otherWindows(run).empty());
}
