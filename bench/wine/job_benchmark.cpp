// Times the whole job, as the dialog runs it on an idle-priority worker,
// against its floor: the same report lines written by writeLine alone, two
// write requests each, to a file in the same folder, measured in the same
// run, best of three each. A job can be no faster than its writes, so the
// ratio shows what the sieve, the pair search and the backing file add on
// top of them. The peak memory of the process is shown next to the bitmap's
// size S, since the bitmap is the only large thing the job holds.
//   job_benchmark.exe [limit ...]     (default: 100000000 1000000000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>
#include <psapi.h>

#include "convert/line_writer.h"
#include "engine/computation_job.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"

namespace {
// Runs of job and floor per limit.
constexpr int runsPerLimit = 3;

struct JobFigures {
    std::int64_t limit;
    std::string reportName;
    std::int64_t pairs;
    double jobSeconds;
    double floorSeconds;
    SIZE_T peakWorkingSet;  // the process's peak so far, taken after the limit's runs
    SIZE_T peakPagefile;
};

double secondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Starts the worker as Start does and waits for it to end.
double timeJob(std::int64_t jobLimit, const std::string& reportName) {
    prepareJobFiles(reportName.c_str());
    beginJob(jobLimit);
    workerActive = 1;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    HANDLE worker = CreateThread(nullptr, 0, computationThread, nullptr, 0, nullptr);
    SetThreadPriority(worker, THREAD_PRIORITY_IDLE);
    WaitForSingleObject(worker, INFINITE);
    double seconds = secondsSince(start);
    CloseHandle(worker);
    return seconds;
}

// Writes the report's lines again as the job's report writer does, to a file
// opened and closed alike. The report is read in large chunks (a few dozen
// read requests against millions of writes), so that the floor holds no more
// than a chunk in memory and can run between the jobs without raising the
// peak that they show.
double timeFloor(const std::string& reportName) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    HANDLE report = CreateFileA(reportName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE floor = CreateFileA("Floor.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<char> chunk(1 << 20);
    std::size_t kept = 0;  // bytes of an unfinished line at the chunk's start
    DWORD read = 0;
    while (ReadFile(report, chunk.data() + kept, static_cast<DWORD>(chunk.size() - kept), &read,
                    nullptr) &&
           read > 0) {
        std::string_view bytes(chunk.data(), kept + read);
        std::size_t lineStart = 0;
        for (std::size_t end = bytes.find("\r\n"); end != std::string_view::npos;
             end = bytes.find("\r\n", lineStart)) {
            writeLine(floor, bytes.substr(lineStart, end - lineStart));
            lineStart = end + 2;
        }
        kept = bytes.size() - lineStart;
        std::memmove(chunk.data(), chunk.data() + lineStart, kept);
    }
    SetEndOfFile(floor);
    CloseHandle(floor);
    CloseHandle(report);
    double seconds = secondsSince(start);
    DeleteFileA("Floor.txt");
    return seconds;
}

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
        JobFigures row{jobLimit, "Out-" + std::to_string(jobLimit) + ".txt", 0, 1e300, 1e300, 0, 0};
        // Job and floor take turns; the best of each counts, since the
        // write requests under Wine vary by tens of percent from run to run.
        for (int run = 0; run < runsPerLimit; ++run) {
            row.jobSeconds = std::min(row.jobSeconds, timeJob(jobLimit, row.reportName));
            row.floorSeconds = std::min(row.floorSeconds, timeFloor(row.reportName));
        }
        row.pairs = pairCount.load();
        takePeakMemory(row);
        rows.push_back(row);
        DeleteFileA(row.reportName.c_str());
    }
    DeleteFileA(bitmapFileName);
    SetCurrentDirectoryA("..");
    RemoveDirectoryA(folder.c_str());
    printTable(rows);
    return 0;
}
