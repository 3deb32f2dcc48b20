// The longest a Stop can wait in the real program: the longest batch of the
// sieve on the job's own backing file, made and mapped as the job makes it
// (fresh "~data.tmp", every zero written, one view), run on an idle-priority
// worker. Beside it the page-in floor: a fresh file made the same way whose
// view is touched once per page with nothing else, since the first batch
// must reach every page of the bitmap. Three runs per limit.
//   stop_wait_benchmark.exe [limit ...]   (default: 10^8 10^9 10^10)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

#include "bench/wine/line_floor.h"
#include "engine/bitmap_file.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/seams.h"
#include "engine/shared_state.h"
#include "engine/sieve.h"
#include "engine/wheel_bitmap.h"
#include "tests/support/seam_guard.h"

namespace {
constexpr int runsPerLimit = 3;

// A backing file that cannot be made or mapped has shown its message; the
// benchmark has nothing to time then.
void mapFreshFileOrQuit() {
    createBitmapFile();
    if (openBitmapFile(bitmapFilePath, bitmapFileName) != 0) return;
    std::fprintf(stderr, "stop_wait_benchmark: ~data.tmp could not be mapped\n");
    std::exit(1);
}

// The end of the last batch (or the start of the sieve), and the longest batch.
long long lastBatchEnd = 0;
double longestBatchSeconds = 0;
double sieveSeconds = 0;  // the whole sieve, for comparison

void timeBatch() {
    longestBatchSeconds = std::max(longestBatchSeconds, secondsSince(lastBatchEnd));
    lastBatchEnd = counterNow();
}

DWORD WINAPI sieveOnFreshFile(LPVOID) {
    mapFreshFileOrQuit();
    longestBatchSeconds = 0;
    SeamGuard<SieveBatchHook> batches{afterSieveBatchSeam, timeBatch};
    lastBatchEnd = counterNow();
    long long start = lastBatchEnd;
    runSieve();
    sieveSeconds = secondsSince(start);
    closeBitmapFile();
    return 0;
}

// Seconds to touch every page of a fresh backing file's view once.
double pageInFreshFile() {
    mapFreshFileOrQuit();
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    volatile std::uint8_t* view = bitmapBase;
    long long start = counterNow();
    for (std::uint64_t at = 0; at < bitmapSize; at += system.dwPageSize) view[at] = 1;
    double seconds = secondsSince(start);
    closeBitmapFile();
    return seconds;
}

double longestWait(std::int64_t jobLimit) {
    beginJob(jobLimit);
    HANDLE worker = CreateThread(nullptr, 0, sieveOnFreshFile, nullptr, 0, nullptr);
    SetThreadPriority(worker, THREAD_PRIORITY_IDLE);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    return longestBatchSeconds;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> limits = {100000000, 1000000000, 10000000000};
    if (argc > 1) limits.clear();
    for (int i = 1; i < argc; ++i) limits.push_back(std::strtoll(argv[i], nullptr, 10));

    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    SetCurrentDirectoryA(folder);
    prepareJobFiles("Out.txt");
    std::printf("%12s %12s %4s %16s %14s %7s %10s\n", "limit", "S bytes", "run", "longest wait ms",
                "page-in ms", "ratio", "sieve ms");
    for (std::int64_t jobLimit : limits) {
        for (int run = 1; run <= runsPerLimit; ++run) {
            double wait = longestWait(jobLimit);
            double pageIn = pageInFreshFile();
            std::printf("%12lld %12lld %4d %16.1f %14.1f %7.2f %10.1f\n",
                        static_cast<long long>(jobLimit),
                        static_cast<long long>(bitmapByteCount(jobLimit)), run, 1000 * wait,
                        1000 * pageIn, wait / pageIn, 1000 * sieveSeconds);
        }
    }
    DeleteFileA(bitmapFilePath);
    return 0;
}
