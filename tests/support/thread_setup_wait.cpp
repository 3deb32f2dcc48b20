// GoogleTest on Windows starts a watcher thread for a thread the first time
// that thread reports a result part: the first SCOPED_TRACE, skip or failure
// on it. In a run of one short test that is often the last millisecond before
// the program ends. Ending the process sends each other thread Wine's signal
// to quit; a thread still inside Wine's own set-up (it has not run a line of
// Windows code yet) cannot handle it, faults inside the handler, and the
// whole process dies by SIGSEGV after "[  PASSED  ]". On two busy cores a
// new thread can take tens of milliseconds to get that far.
//
// A thread has been set up once the system calls the program's TLS callback
// for it (DLL_THREAD_ATTACH), which it does after its own set-up and before
// the thread's body. So the callback keeps the ids of the set-up threads, and
// the wait looks at the threads the system lists for the process until each
// one is among them.
#include "tests/support/thread_setup_wait.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace {
CRITICAL_SECTION setUpLock;
// Ids of the threads that have been set up and have not ended.
std::vector<DWORD>* setUpThreads = nullptr;

void NTAPI noteThread(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        InitializeCriticalSection(&setUpLock);
        setUpThreads = new std::vector<DWORD>;
        return;
    }
    if (setUpThreads == nullptr || (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH))
        return;
    const DWORD id = GetCurrentThreadId();
    EnterCriticalSection(&setUpLock);
    if (reason == DLL_THREAD_ATTACH)
        setUpThreads->push_back(id);
    else
        setUpThreads->erase(std::remove(setUpThreads->begin(), setUpThreads->end(), id),
                            setUpThreads->end());
    LeaveCriticalSection(&setUpLock);
}

bool isSetUp(DWORD thread) {
    EnterCriticalSection(&setUpLock);
    bool found = std::find(setUpThreads->begin(), setUpThreads->end(), thread) != setUpThreads->end();
    LeaveCriticalSection(&setUpLock);
    return found;
}

// Whether every thread of the process but the caller has been set up. A
// thread that has ended its detach but is still listed counts as not set up:
// it is waited for until it is gone.
bool everyOtherThreadSetUp() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true;
    const DWORD process = GetCurrentProcessId(), caller = GetCurrentThreadId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool all = true;
    for (BOOL more = Thread32First(snapshot, &entry); more && all; more = Thread32Next(snapshot, &entry))
        all = entry.th32OwnerProcessID != process || entry.th32ThreadID == caller ||
              isSetUp(entry.th32ThreadID);
    CloseHandle(snapshot);
    return all;
}
}  // namespace

// The program's TLS callback, between the C runtime's first and last entries
// (.CRT$XLA and .CRT$XLZ).
extern "C" __attribute__((section(".CRT$XLT"), used))
const PIMAGE_TLS_CALLBACK twinprimesNoteThreadCallback = noteThread;

bool waitForThreadsBeingSetUp(unsigned maxWaitMs) {
    const DWORD start = GetTickCount();
    while (!everyOtherThreadSetUp()) {
        if (GetTickCount() - start >= maxWaitMs)
            return false;
        Sleep(2);
    }
    return true;
}
