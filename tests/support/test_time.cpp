// The clock of each test and its watchdog. A test's waits end at its
// deadline, a reserve before its limit: the reserve covers what a test does
// after its last wait (ending its program, which may take exitTimeout,
// removing its folder, the test main's wait for threads). The watchdog fires
// halfway into the reserve, so it only meets a test that is stuck where no
// wait of ours can end it.
#include "tests/support/test_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {
constexpr char limitFlag[] = "--twinprimes_time_limit=";
constexpr DWORD largestReserveMs = 15000;

// The test's limit in ms; 0: no limit known, nothing is cut.
DWORD limitMs = 0;
// Written by the main thread at each test's start and end, and by the waits;
// read by the watchdog: all under the lock.
CRITICAL_SECTION lock;
bool testRunning = false;
DWORD testStart = 0;
std::string testName;
const WaitingFor* innermostWait = nullptr;
// The outermost wait that ended last, and when.
std::string lastWait;
DWORD lastWaitEnd = 0;

DWORD reserveMs() {
    return limitMs / 4 < largestReserveMs ? limitMs / 4 : largestReserveMs;
}

DWORD elapsedInTest() {
    return GetTickCount() - testStart;
}

[[noreturn]] void endStuckTest(const std::string& waits) {
    std::fprintf(stderr, "test_time: %s is stuck after %lu s of its %lu s limit, %s\n",
                 testName.c_str(), elapsedInTest() / 1000, limitMs / 1000, waits.c_str());
    std::fflush(stderr);
    // The programs the test started end with it (tests/e2e/driver.cpp's job).
    TerminateProcess(GetCurrentProcess(), 3);
    std::abort();
}

DWORD WINAPI watchdog(void*) {
    const DWORD firesAt = limitMs - reserveMs() / 2;
    for (;;) {
        Sleep(100);
        EnterCriticalSection(&lock);
        if (testRunning && elapsedInTest() >= firesAt) {
            std::string waits;
            for (const WaitingFor* wait = innermostWait; wait; wait = wait->outer())
                waits += (waits.empty() ? "" : ", within ") + wait->description();
            if (waits.empty())
                waits = "in no wait of the driver; the last one (" + lastWait + ") ended " +
                        std::to_string((GetTickCount() - lastWaitEnd) / 1000) + " s ago";
            else
                waits = "waiting for " + waits;
            endStuckTest(waits);
        }
        LeaveCriticalSection(&lock);
    }
}
}  // namespace

void takeTestTimeLimit(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], limitFlag, sizeof limitFlag - 1) == 0)
            limitMs = static_cast<DWORD>(std::atoi(argv[i] + sizeof limitFlag - 1)) * 1000;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (limitMs == 0) return;
    InitializeCriticalSection(&lock);
    CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
}

void testStarts(const std::string& name) {
    if (limitMs == 0) return;
    EnterCriticalSection(&lock);
    testName = name;
    testStart = GetTickCount();
    testRunning = true;
    LeaveCriticalSection(&lock);
}

void testEnds() {
    if (limitMs == 0) return;
    EnterCriticalSection(&lock);
    testRunning = false;
    LeaveCriticalSection(&lock);
}

DWORD withinTestTime(DWORD timeoutMs) {
    if (limitMs == 0) return timeoutMs;
    EnterCriticalSection(&lock);
    DWORD deadline = limitMs - reserveMs();
    DWORD elapsed = elapsedInTest();
    DWORD left = elapsed < deadline ? deadline - elapsed : 0;
    bool cut = testRunning && timeoutMs > left;
    if (cut && innermostWait) innermostWait->boundWasCut();
    LeaveCriticalSection(&lock);
    return cut ? left : timeoutMs;
}

WaitingFor::WaitingFor(std::string what) : what_(std::move(what)), since_(GetTickCount()) {
    if (limitMs == 0) return;
    EnterCriticalSection(&lock);
    outer_ = innermostWait;
    innermostWait = this;
    LeaveCriticalSection(&lock);
}

std::string WaitingFor::description() const {
    return what_ + " (for " + std::to_string((GetTickCount() - since_) / 1000) + " s)";
}

WaitingFor::~WaitingFor() {
    if (limitMs == 0) return;
    EnterCriticalSection(&lock);
    innermostWait = outer_;
    // A wait of the system's (a Sleep, a wait for an object) may end a clock
    // step before the deadline it was given.
    constexpr DWORD clockStep = 20;
    bool cut = testRunning && cut_ && elapsedInTest() + clockStep >= limitMs - reserveMs();
    if (cut_ && outer_) outer_->boundWasCut();
    if (!outer_) {
        lastWait = what_;
        lastWaitEnd = GetTickCount();
    }
    LeaveCriticalSection(&lock);
    if (cut && !outer_)
        std::fprintf(stderr, "test_time: the test's time ran out while waiting for %s\n",
                     what_.c_str());
}
