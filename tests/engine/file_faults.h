// How the tests call up a file call's transient failure: a stand-in for each
// retried call that fails with a chosen code a chosen number of times, the
// pause between tries counted instead of slept, and another thread that holds
// a file open with no sharing, as a scanner does, until the test ends it.
#pragma once

#include <windows.h>

#include "engine/transient_retry.h"
#include "tests/support/seam_guard.h"

// So many failures that every try fails.
constexpr int everyTry = 1000000;

// A call's script: its first `failures` calls fail with code, later ones
// reach the system; calls counts them all.
struct ScriptedFault {
    DWORD code = ERROR_SUCCESS;
    int failures = 0;
    int calls = 0;
};

// The scripts of the three retried calls, read by their stand-ins.
extern ScriptedFault deleteFault;
extern ScriptedFault createFault;
extern ScriptedFault flushFault;

BOOL WINAPI scriptedDeleteFile(LPCSTR path);
HANDLE WINAPI scriptedCreateFile(LPCSTR path, DWORD access, DWORD sharing,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                 DWORD attributes, HANDLE pattern);
BOOL WINAPI scriptedFlushView(LPCVOID base, SIZE_T byteCount);

// A file held open by a thread of its own with no sharing at all.
class FileHolder {
public:
    // Returns once the thread holds heldName (created when missing).
    explicit FileHolder(const char* heldName);
    ~FileHolder();
    // Ends the hold; returns once the thread has closed the file.
    void release();
    bool holds() const { return thread != nullptr; }

private:
    static DWORD WINAPI hold(LPVOID self);
    const char* name;
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE releaseAsked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
};

// Pauses between tries so far, and their milliseconds in all.
extern int pausesTaken;
extern DWORD pausedMilliseconds;
// The hold that the pause numbered releaseAtPause ends (none when null).
extern FileHolder* holderToRelease;
extern int releaseAtPause;

// The pause stand-in: counts, and ends holderToRelease at its pause.
void countPause(DWORD milliseconds);

// Sets every script and the pause count back to nothing.
void resetFileFaults();
