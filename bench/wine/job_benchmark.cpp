// Times the whole job, as the dialog runs it on an idle-priority worker,
// against its floor: the same report lines, in memory, handed to the system
// by the same requests from a worker (line_floor.h), timed in the same run,
// best of three each. A job can be no faster than its requests, so the ratio
// shows what the sieve, the pair search and the backing file add on top of
// them. The peak memory of the process after the first job, before any floor
// has held its lines, is shown next to the bitmap's size S, since the bitmap
// is the only large thing the job holds.
//   job_benchmark.exe [limit ...]     (default: 100000000 1000000000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>
#include <psapi.h>

#include "bench/wine/engine_job.h"
#include "bench/wine/line_floor.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"

namespace {
// Runs of job and floor per limit.
constexpr int runsPerLimit = 3;

struct JobFigures {
    std::int64_t limit;
    std::int64_t pairs;
    double jobSeconds;
    double floorSeconds;
    SIZE_T peakWorkingSet;  // the process's peak after the limit's first job
    SIZE_T peakPagefile;
};

void takePeakMemory(JobFigures& figures) {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    figures.peakWorkingSet = counters.PeakWorkingSetSize;
    figures.peakPagefile = counters.PeakPagefileUsage;
}

void printTable(const std::vector<JobFigures>& rows) {
    std::printf("%12s %12s %10s %9s %9s %7s %12s %12s\n", "limit", "S bytes", "pairs", "job s",
                "floor s", "ratio", "peak WS MB", "peak PF MB");
    for (const JobFigures& row : rows)
        std::printf("%12lld %12lld %10lld %9.3f %9.3f %7.3f %12.1f %12.1f\n",
                    static_cast<long long>(row.limit),
                    static_cast<long long>(bitmapByteCount(row.limit)),
                    static_cast<long long>(row.pairs), row.jobSeconds, row.floorSeconds,
                    row.jobSeconds / row.floorSeconds,
                    static_cast<double>(row.peakWorkingSet) / 1048576.0,
                    static_cast<double>(row.peakPagefile) / 1048576.0);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> limits = {100000000, 1000000000};
    if (argc > 1) limits.clear();
    for (int i = 1; i < argc; ++i) limits.push_back(std::strtoll(argv[i], nullptr, 10));

    const std::string reportName = "Out.txt";
    std::vector<JobFigures> rows;
    for (std::int64_t jobLimit : limits) {
        std::string folder = enterScratchFolder();
        JobFigures row{jobLimit, 0, 1e300, 1e300, 0, 0};
        // Job and floor take turns; the best of each counts, since the
        // write requests under Wine vary by tens of percent from run to run.
        for (int run = 0; run < runsPerLimit; ++run) {
            row.jobSeconds = std::min(row.jobSeconds, timeJob(jobLimit, reportName));
            if (run == 0) takePeakMemory(row);
            row.floorSeconds = std::min(
                row.floorSeconds, timeLineFloor(readReportLines(reportName), "Floor.txt"));
        }
        row.pairs = pairCount.load();
        rows.push_back(row);
        leaveScratchFolder(folder, reportName);
    }
    printTable(rows);
    return 0;
}
