/*
 * Runs whole engine jobs in a temporary folder and times them on the performance counter. The
 * process's current folder ties the functions together: enterScratchFolder moves into the new
 * folder, so the relative names used afterwards resolve there, until leaveScratchFolder deletes
 * the files and steps out.
 */
#include "bench/wine/engine_job.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
    // With 0 as its number this call creates an empty file to reserve the unique name; the file
    // has to go before a folder can take that name.
    GetTempFileNameA(temporary, "bnc", 0, folder);
    DeleteFileA(folder);
    CreateDirectoryA(folder, nullptr);
    SetCurrentDirectoryA(folder);
    return folder;
}

void leaveScratchFolder(const std::string& folder, const std::string& reportName) {
    // The files go first, by relative name, since only an empty folder that is no longer the
    // current one can be removed.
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
    // A job that could not be launched counts as 0 seconds.
    if (!launchWorker(computationThread)) return 0;
    // The worker's last act; a millisecond's poll is within the spread of a
    // job's seconds.
    while (workerActive.load(std::memory_order_acquire) != 0) Sleep(1);
    return secondsSince(start);
}

std::vector<long long> readRoundsAndLimits(int argc, char** argv, int& rounds, int* pairs) {
    std::vector<long long> limits;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (pairs && std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc)
            *pairs = std::max(1, std::atoi(argv[++i]));
        else
            limits.push_back(std::strtoll(argv[i], nullptr, 10));
    }
    if (limits.empty()) limits = {100000000, 1000000000};
    return limits;
}
