// The longest a Stop can wait in the real program: the longest batch of the
// sieve on the job's own backing file, made and mapped as the job makes it
// (fresh "~data.tmp", every zero written, one view), run on an idle-priority
// worker. Beside it the page-in floor: a fresh file made the same way whose
// view is touched once per page with nothing else, since the first batch
// must reach every page of the bitmap; and the worker's processor time in
// the sieve, which tells its own work from waits on the system. Three runs
// per limit, under a header that names the processor, the system and the
// program's width.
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
#include "tests/support/program_width.h"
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

// The end of the last batch (or the start of the sieve); the longest batch,
// its number (from 1) of how many; the first batch, the presieve, apart,
// since its length is the patterns' work and the others' the striking's.
long long lastBatchEnd = 0;
double longestBatchSeconds = 0;
int longestBatch = 0;
int batchCount = 0;
double firstBatchSeconds = 0;
double sieveSeconds = 0;  // the whole sieve, for comparison
double sieveCpuSeconds = 0;  // the worker's processor time in it, user and kernel

// The calling thread's processor time so far, user and kernel, in seconds.
// A sieve whose wall time is well above it was kept waiting, by the system's
// write-back of dirty pages say, not by its own work.
double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

void timeBatch() {
    double seconds = secondsSince(lastBatchEnd);
    ++batchCount;
    if (batchCount == 1) firstBatchSeconds = seconds;
    if (seconds > longestBatchSeconds) {
        longestBatchSeconds = seconds;
        longestBatch = batchCount;
    }
    lastBatchEnd = counterNow();
}

DWORD WINAPI sieveOnFreshFile(LPVOID) {
    mapFreshFileOrQuit();
    longestBatchSeconds = 0;
    batchCount = 0;
    SeamGuard<SieveBatchHook> batches{afterSieveBatchSeam, timeBatch};
    lastBatchEnd = counterNow();
    long long start = lastBatchEnd;
    double cpuStart = threadCpuSeconds();
    runSieve();
    sieveSeconds = secondsSince(start);
    sieveCpuSeconds = threadCpuSeconds() - cpuStart;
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

// The processor's name as the system's registry gives it.
std::string processorName() {
    char name[256] = {};
    DWORD size = sizeof name - 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "unknown";
    LONG read = RegQueryValueExA(key, "ProcessorNameString", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? name : "unknown";
}

// The system the figures come from: Wine and its version, or Windows; its
// width (a 32-bit program on a 64-bit system runs under WoW64, as in a
// 64-bit Wine prefix); and this program's own width.
std::string systemKind() {
    using VersionOf = const char*(CDECL*)();
    auto wineVersion = reinterpret_cast<VersionOf>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    std::string system = wineVersion != nullptr ? std::string("Wine ") + wineVersion() + ", " : "Windows, ";
    std::string width = sixtyFourBitProgram ? "64-bit" : wow64 ? "64-bit (WoW64)" : "32-bit";
    return system + width + (wineVersion != nullptr ? " prefix" : " system") + "; a " +
           (sixtyFourBitProgram ? "64" : "32") + "-bit program";
}

double longestWait(std::int64_t jobLimit) {
    beginJob(jobLimit);
    runOnIdleWorker(sieveOnFreshFile, nullptr);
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
    std::printf("processor: %s\nsystem: %s\n", processorName().c_str(), systemKind().c_str());
    std::printf("%12s %12s %4s %16s %10s %14s %7s %14s %10s %8s\n", "limit", "S bytes", "run", "longest wait ms",
                "batch", "page-in ms", "ratio", "presieve ms", "sieve ms", "CPU ms");
    for (std::int64_t jobLimit : limits) {
        for (int run = 1; run <= runsPerLimit; ++run) {
            double wait = longestWait(jobLimit);
            double pageIn = pageInFreshFile();
            std::printf("%12lld %12lld %4d %16.1f %4d of %2d %14.1f %7.2f %14.1f %10.1f %8.0f\n",
                        static_cast<long long>(jobLimit),
                        static_cast<long long>(bitmapByteCount(jobLimit)), run, 1000 * wait, longestBatch,
                        batchCount, 1000 * pageIn, wait / pageIn, 1000 * firstBatchSeconds, 1000 * sieveSeconds,
                        1000 * sieveCpuSeconds);
        }
    }
    DeleteFileA(bitmapFilePath);
    return 0;
}
