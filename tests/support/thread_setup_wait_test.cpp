// The wait before a test program ends: it holds while a thread of the program
// is still being set up, and gives up at its bound.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/thread_setup_wait.h"

namespace {
DWORD WINAPI doNothing(LPVOID) { return 0; }

// A thread that is made suspended, so that the system has not set it up yet.
struct HeldThread {
    HANDLE thread = CreateThread(nullptr, 0, doNothing, nullptr, CREATE_SUSPENDED, nullptr);
    ~HeldThread() {
        ResumeThread(thread);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
};

struct LateResume {
    HANDLE thread;
    HANDLE resumed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

DWORD WINAPI resumeAfterAWhile(LPVOID parameter) {
    auto* late = static_cast<LateResume*>(parameter);
    Sleep(300);
    SetEvent(late->resumed);
    ResumeThread(late->thread);
    return 0;
}
}  // namespace

TEST(ThreadSetupWait, returnsAtOnceWhenNoOtherThreadIsStarting) {
    DWORD start = GetTickCount();
    EXPECT_TRUE(waitForThreadsBeingSetUp(5000));
    EXPECT_LT(GetTickCount() - start, 4000u);
}

TEST(ThreadSetupWait, holdsUntilAThreadStillStartingHasBeenSetUp) {
    HeldThread held;
    LateResume late{held.thread};
    HANDLE resumer = CreateThread(nullptr, 0, resumeAfterAWhile, &late, 0, nullptr);
    EXPECT_TRUE(waitForThreadsBeingSetUp(20000));
    EXPECT_EQ(WaitForSingleObject(late.resumed, 0), WAIT_OBJECT_0) << "returned before the thread could start";
    WaitForSingleObject(resumer, INFINITE);
    CloseHandle(resumer);
    CloseHandle(late.resumed);
}

TEST(ThreadSetupWait, givesUpAtItsBound) {
    HeldThread held;
    EXPECT_FALSE(waitForThreadsBeingSetUp(200));
}
