#include "bench/wine/engine_job.h"

#include <windows.h>

#include "bench/wine/line_floor.h"
#include "engine/computation_job.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"

std::string enterScratchFolder() {
    char temporary[MAX_PATH] = {}, folder[MAX_PATH] = {};
    GetTempPathA(sizeof temporary, temporary);
    GetTempFileNameA(temporary, "bnc", 0, folder);
    DeleteFileA(folder);
    CreateDirectoryA(folder, nullptr);
    SetCurrentDirectoryA(folder);
    return folder;
}

void leaveScratchFolder(const std::string& folder, const std::string& reportName) {
    DeleteFileA(reportName.c_str());
    DeleteFileA("Floor.txt");
    DeleteFileA(bitmapFileName);
    SetCurrentDirectoryA("..");
    RemoveDirectoryA(folder.c_str());
}

double timeJob(std::int64_t jobLimit, const std::string& reportName) {
    prepareJobFiles(reportName.c_str());
    beginJob(jobLimit);
    long long start = counterNow();
    if (!launchWorker(computationThread)) return 0;
    // The worker's last act; a millisecond's poll is within the spread of a
    // job's seconds.
    while (workerActive.load(std::memory_order_acquire) != 0) Sleep(1);
    return secondsSince(start);
}
