// The stand-ins of the retried file calls, the counted pause and the holder.
#include "tests/engine/file_faults.h"

ScriptedFault deleteFault;
ScriptedFault createFault;
ScriptedFault flushFault;
int pausesTaken = 0;
DWORD pausedMilliseconds = 0;
FileHolder* holderToRelease = nullptr;
int releaseAtPause = 0;

namespace {
// Counts a call; true, with the script's code as the last error, when it fails.
bool failsNow(ScriptedFault& fault) {
    if (++fault.calls > fault.failures) return false;
    SetLastError(fault.code);
    return true;
}

// Long enough for any thread of a test to start or end; a test that waits
// this long has failed.
constexpr DWORD threadWaitMs = 10000;
}  // namespace

BOOL WINAPI scriptedDeleteFile(LPCSTR path) {
    return failsNow(deleteFault) ? FALSE : DeleteFileA(path);
}

HANDLE WINAPI scriptedCreateFile(LPCSTR path, DWORD access, DWORD sharing,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                 DWORD attributes, HANDLE pattern) {
    if (failsNow(createFault)) return INVALID_HANDLE_VALUE;
    return CreateFileA(path, access, sharing, security, disposition, attributes, pattern);
}

BOOL WINAPI scriptedFlushView(LPCVOID base, SIZE_T byteCount) {
    return failsNow(flushFault) ? FALSE : FlushViewOfFile(base, byteCount);
}

FileHolder::FileHolder(const char* heldName) : name(heldName) {
    thread = CreateThread(nullptr, 0, hold, this, 0, nullptr);
    HANDLE either[] = {held, thread};
    // Held, or the thread ended because it could not open the file.
    if (WaitForMultipleObjects(2, either, FALSE, threadWaitMs) != WAIT_OBJECT_0) release();
}

FileHolder::~FileHolder() {
    release();
    CloseHandle(held);
    CloseHandle(releaseAsked);
}

void FileHolder::release() {
    if (!thread) return;
    SetEvent(releaseAsked);
    WaitForSingleObject(thread, threadWaitMs);
    CloseHandle(thread);
    thread = nullptr;
}

DWORD WINAPI FileHolder::hold(LPVOID self) {
    auto* holder = static_cast<FileHolder*>(self);
    HANDLE file = CreateFileA(holder->name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    SetEvent(holder->held);
    WaitForSingleObject(holder->releaseAsked, INFINITE);
    CloseHandle(file);
    return 0;
}

void countPause(DWORD milliseconds) {
    ++pausesTaken;
    pausedMilliseconds += milliseconds;
    if (holderToRelease && pausesTaken == releaseAtPause) holderToRelease->release();
}

void resetFileFaults() {
    deleteFault = createFault = flushFault = ScriptedFault{};
    pausesTaken = 0;
    pausedMilliseconds = 0;
    holderToRelease = nullptr;
    releaseAtPause = 0;
}
