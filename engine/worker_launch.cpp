#include "engine/worker_launch.h"

#include "engine/seams.h"
#include "engine/shared_state.h"

bool launchWorker(LPTHREAD_START_ROUTINE body) {
    // Set before the thread exists: the thread may end before CreateThread returns.
    workerActive.store(1, std::memory_order_release);
    HANDLE worker = createThreadSeam(nullptr, 0, body, nullptr, 0, nullptr);
    if (!worker) {
        workerActive.store(0, std::memory_order_release);
        return false;
    }
    SetThreadPriority(worker, THREAD_PRIORITY_IDLE);
    CloseHandle(worker);
    return true;
}

void endWorker() {
    haltFlag.store(1, std::memory_order_release);
    workerActive.store(0, std::memory_order_release);  // the thread's last touch of anything shared
}
