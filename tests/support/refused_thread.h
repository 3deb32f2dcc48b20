// A stand-in for CreateThread, through createThreadSeam, for a system that
// has no thread to give: out of memory, as when the address space is full.
#pragma once

#include <windows.h>

inline HANDLE WINAPI refuseTheThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE,
                                     LPVOID, DWORD, LPDWORD) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}
