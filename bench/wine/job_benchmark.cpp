// Times the whole job, as the dialog runs it on an idle-priority worker,
// against its floor: the same report lines written by writeLine alone, two
// write requests each, to a file in the same folder, measured in the same
// run, best of three each; the floor both from a worker thread, as the job
// writes, and from the process's only thread (line_floor.h). A job can be no
// faster than its writes, so the ratio shows what the sieve, the pair search
// and the backing file add on top of them. The peak memory of the process is shown next to the bitmap's
// size S, since the bitmap is the only large thing the job holds.
//   job_benchmark.exe [limit ...]     (default: 100000000 1000000000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
#include <psapi.h>

#include "bench/wine/line_floor.h"
#include "engine/computation_job.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "engine/worker_launch.h"

namespace {
// Runs of job and floor per limit.
constexpr int runsPerLimit = 3;

struct JobFigures {
    std::int64_t limit;
    std::string reportName;
    std::int64_t pairs;
    double jobSeconds;
    double floorSeconds;        // written from the process's only thread
    double workerFloorSeconds;  // written from a worker thread, as the job's lines
    SIZE_T peakWorkingSet;  // the process's peak so far, taken after the limit's runs
    SIZE_T peakPagefile;
};

// Starts the worker as Start does and waits for it to end.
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

void takePeakMemory(JobFigures& figures) {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    figures.peakWorkingSet = counters.PeakWorkingSetSize;
    figures.peakPagefile = counters.PeakPagefileUsage;
}

void printTable(const std::vector<JobFigures>& rows) {
    std::printf("%12s %12s %10s %9s %9s %7s %9s %7s %12s %12s\n", "limit", "S bytes", "pairs",
                "job s", "floor s", "ratio", "worker s", "ratio", "peak WS MB", "peak PF MB");
    for (const JobFigures& row : rows)
        std::printf("%12lld %12lld %10lld %9.3f %9.3f %7.3f %9.3f %7.3f %12.1f %12.1f\n",
                    static_cast<long long>(row.limit),
                    static_cast<long long>(bitmapByteCount(row.limit)),
                    static_cast<long long>(row.pairs), row.jobSeconds, row.floorSeconds,
                    row.jobSeconds / row.floorSeconds, row.workerFloorSeconds,
                    row.jobSeconds / row.workerFloorSeconds,
                    static_cast<double>(row.peakWorkingSet) / 1048576.0,
                    static_cast<double>(row.peakPagefile) / 1048576.0);
}

// A fresh folder under the temporary folder; its name is returned.
std::string enterScratchFolder() {
    char temporary[MAX_PATH] = {}, folder[MAX_PATH] = {};
    GetTempPathA(sizeof temporary, temporary);
    GetTempFileNameA(temporary, "bnc", 0, folder);
    DeleteFileA(folder);
    CreateDirectoryA(folder, nullptr);
    SetCurrentDirectoryA(folder);
    return folder;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> limits = {100000000, 1000000000};
    if (argc > 1) limits.clear();
    for (int i = 1; i < argc; ++i) limits.push_back(std::strtoll(argv[i], nullptr, 10));

    std::string folder = enterScratchFolder();
    std::vector<JobFigures> rows;
    for (std::int64_t jobLimit : limits) {
        JobFigures row{jobLimit, "Out-" + std::to_string(jobLimit) + ".txt", 0, 1e300, 1e300, 1e300,
                       0, 0};
        // Job and floor take turns; the best of each counts, since the
        // write requests under Wine vary by tens of percent from run to run.
        for (int run = 0; run < runsPerLimit; ++run) {
            row.jobSeconds = std::min(row.jobSeconds, timeJob(jobLimit, row.reportName));
            row.floorSeconds =
                std::min(row.floorSeconds, timeLineFloor(row.reportName, "Floor.txt"));
            row.workerFloorSeconds = std::min(row.workerFloorSeconds,
                                              timeLineFloorOnWorker(row.reportName, "Floor.txt"));
        }
        row.pairs = pairCount.load();
        takePeakMemory(row);
        rows.push_back(row);
        DeleteFileA(row.reportName.c_str());
        DeleteFileA("Floor.txt");
    }
    DeleteFileA(bitmapFileName);
    SetCurrentDirectoryA("..");
    RemoveDirectoryA(folder.c_str());
    printTable(rows);
    return 0;
}
