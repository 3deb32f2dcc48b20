// Waiting in a test for a job's worker to have ended: workerActive back to 0,
// the worker's last act (endWorker, engine/worker_launch.h).
#pragma once

#include <windows.h>

#include "engine/shared_state.h"

// Looks every 5 ms for up to timeoutMs; true when the worker has ended.
inline bool workerEndedWithin(DWORD timeoutMs) {
    const DWORD began = GetTickCount();
    while (workerActive.load(std::memory_order_acquire) != 0) {
        if (GetTickCount() - began >= timeoutMs) return false;
        Sleep(5);
    }
    return true;
}
