// Times, in one run, the sieve and the pair scan at 10^8, 10^9 and 10^10
// against the reference sieve's single-threaded twin count and (up to 10^9)
// against the simple sieve, one bit at a time; checks that
// all agree on the number of twin pairs. Also shows the longest batch of the
// sieve on a bitmap whose pages are still to be faulted in, as the backing
// file's are (the longest a Stop can wait), and the peak memory of the process.
#include <primesieve.hpp>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "convert/fpu_precision.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/sieve.h"
#include "engine/seams.h"
#include "engine/twin_pairs.h"
#include "engine/wheel_bitmap.h"
#include "engine/cache_sizes.h"
#include "tests/engine/simple_sieve.h"
#include "tests/support/seam_guard.h"

namespace {
using Clock = std::chrono::steady_clock;

// Sizes forced by the arguments --small BYTES and --largest BYTES, in place
// of those the machine's caches give.
SegmentSizes forcedSizes{};

SegmentSizes forcedSegmentSizes() { return forcedSizes; }

// Twin pairs up to 10^0 .. 10^10.
constexpr std::int64_t knownTwinCounts[11] = {0,    2,     8,      35,      205,      1224,
                                              8169, 58980, 440312, 3424506, 27412679};

struct Size {
    int exponent;
    int runs;        // best of so many runs of ours and of the reference
    bool withSimple;  // the simple sieve would take minutes beyond 10^9
};
constexpr Size sizes[] = {{8, 5, true}, {9, 3, true}, {10, 2, false}};

// One size's figures, in seconds.
struct Figures {
    double ours = 1e300, pairs = 0, reference = 1e300, simple = 0, fresh = 0, longestBatch = 0, pageIn = 0, touch = 0;
};

// The end of the last batch, and the longest batch of the running sieve.
Clock::time_point lastBatchEnd;
double longestBatchSeconds = 0;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void timeBatch() {
    longestBatchSeconds = std::max(longestBatchSeconds, secondsSince(lastBatchEnd));
    lastBatchEnd = Clock::now();
}

void discardLine(const char*, std::size_t) {}

// The pair scan's share of the last job timed.
double lastPairSeconds = 0;

// A fresh zero-filled bitmap; with pagedIn its pages are brought in here, as
// a zeroed vector's would be, else the sieve faults them in as it goes.
std::uint8_t* mapBitmap(std::int64_t bytes, bool pagedIn) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (pagedIn ? MAP_POPULATE : 0);
    void* view = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE, flags, -1, 0);
    if (view == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    return static_cast<std::uint8_t*>(view);
}

void startJob(std::int64_t forLimit) {
    beginJob(forLimit);
    pairCount = 0;
}

// One job of ours or of the simple sieve: its seconds, and those of
// bringing the bitmap's pages in beforehand (0 unless pagedIn).
double timeJob(std::int64_t n, void (*sieve)(), void (*pairs)(), bool pagedIn, double* pageIn = nullptr) {
    const std::int64_t bytes = bitmapByteCount(n);
    Clock::time_point mapped = Clock::now();
    bitmapBase = mapBitmap(bytes, pagedIn);
    if (pageIn != nullptr)
        *pageIn = secondsSince(mapped);
    startJob(n);
    Clock::time_point start = lastBatchEnd = Clock::now();
    sieve();
    Clock::time_point sieved = Clock::now();
    pairs();
    lastPairSeconds = secondsSince(sieved);
    double seconds = secondsSince(start);
    munmap(bitmapBase, static_cast<std::size_t>(bytes));
    bitmapBase = nullptr;
    return seconds;
}

// The page-in floor: one write to each page of a fresh bitmap and nothing
// else, which the sieve's first batch (the whole bitmap before the first look
// at the flag) cannot beat.
double timeTouch(std::int64_t n) {
    const std::int64_t bytes = bitmapByteCount(n);
    std::uint8_t* view = mapBitmap(bytes, false);
    Clock::time_point start = Clock::now();
    for (std::int64_t k = 0; k < bytes; k += 4096)
        view[k] = 1;
    double seconds = secondsSince(start);
    munmap(view, static_cast<std::size_t>(bytes));
    return seconds;
}

void ourSieve() { runSieve(); }
void simpleSieve() { simpleRunSieve(); }
void ourPairs() { writeTwinPairs(discardLine); }
void simplePairs() { simpleWriteTwinPairs(discardLine); }

double timeReference(std::int64_t n, std::int64_t& twins) {
    Clock::time_point start = Clock::now();
    twins = static_cast<std::int64_t>(primesieve::count_twins(0, static_cast<std::uint64_t>(n)));
    return secondsSince(start);
}

long peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

bool countAgrees(const char* who, std::int64_t n, std::int64_t counted) {
    int exponent = 0;
    for (std::int64_t power = 1; power < n; power *= 10)
        ++exponent;
    if (counted == knownTwinCounts[exponent])
        return true;
    std::printf("MISMATCH: %s counts %lld twin pairs up to %lld, expected %lld\n", who,
                static_cast<long long>(counted), static_cast<long long>(n),
                static_cast<long long>(knownTwinCounts[exponent]));
    return false;
}

// Best times of ours (paged in) and of the reference; false when a count disagrees.
bool timeBest(std::int64_t n, int runs, Figures& figures) {
    bool agree = true;
    for (int run = 0; run < runs; ++run) {
        double seconds = timeJob(n, ourSieve, ourPairs, true, &figures.pageIn);
        if (seconds < figures.ours) {
            figures.ours = seconds;
            figures.pairs = lastPairSeconds;
        }
        agree &= countAgrees("ours", n, pairCount.load());
        std::int64_t twins = 0;
        figures.reference = std::min(figures.reference, timeReference(n, twins));
        agree &= countAgrees("primesieve", n, twins);
    }
    return agree;
}

// One run of ours on fresh pages, timing each batch of the sieve.
bool timeFresh(std::int64_t n, Figures& figures) {
    longestBatchSeconds = 0;
    {
        SeamGuard<SieveBatchHook> batches{afterSieveBatchSeam, timeBatch};
        figures.fresh = timeJob(n, ourSieve, ourPairs, false);
    }
    figures.longestBatch = longestBatchSeconds;
    figures.touch = timeTouch(n);
    return countAgrees("ours on fresh pages", n, pairCount.load());
}

void printRow(const Size& size, const Figures& f) {
    std::printf("10^%-3d %9.3f %9.3f %11.3f %8.2f", size.exponent, f.ours, f.pairs, f.reference,
                f.ours / f.reference);
    if (size.withSimple)
        std::printf(" %10.2f %11.1f", f.simple, f.simple / f.ours);
    else
        std::printf(" %9s %8s", "-", "-");
    std::printf(" %9.3f %9.3f %10.1f %10.1f %9.2f %10lld %8ld\n", f.pageIn, f.fresh, 1000 * f.longestBatch,
                1000 * f.touch, f.longestBatch / f.touch, static_cast<long long>(knownTwinCounts[size.exponent]),
                peakResidentMegabytes());
    std::fflush(stdout);
}

// Measures one size and prints its row; false when a count disagrees.
bool benchmarkSize(const Size& size) {
    std::int64_t n = 1;
    for (int i = 0; i < size.exponent; ++i)
        n *= 10;
    Figures figures;
    bool agree = timeBest(n, size.runs, figures);
    agree &= timeFresh(n, figures);
    if (size.withSimple) {
        figures.simple = timeJob(n, simpleSieve, simplePairs, true);
        agree &= countAgrees("simple", n, pairCount.load());
    }
    printRow(size, figures);
    return agree;
}

// Reads --small and --largest; false on anything else.
bool readForcedSizes(int argc, char** argv) {
    forcedSizes = segmentSizesOfThisMachine();
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return false;
        std::size_t bytes = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--small") == 0)
            forcedSizes.small = bytes;
        else if (std::strcmp(argv[i], "--largest") == 0)
            forcedSizes.largestLarge = bytes;
        else
            return false;
    }
    return true;
}

// The processor's name as the kernel tells it ("model name" in
// /proc/cpuinfo), or "unknown", so that every figure printed names its machine.
std::string processorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    const std::string key = "model name";
    for (std::string line; std::getline(cpuinfo, line);) {
        std::size_t colon = line.find(':');
        if (line.compare(0, key.size(), key) == 0 && colon != std::string::npos && colon + 2 <= line.size())
            return line.substr(colon + 2);
    }
    return "unknown";
}

void printMachineAndSegmentSizes(bool forced) {
    CacheSizes caches = readCacheSizes();
    SegmentSizes chosen = segmentSizesSeam();
    std::printf("processor: %s; caches: level-1 data %zu KiB, level-2 %zu KiB (0: not told);\n"
                "segments%s: small %zu KiB, large up to %zu KiB\n\n",
                processorName().c_str(), caches.level1Data / 1024, caches.level2 / 1024,
                forced ? " (forced)" : "", chosen.small / 1024, chosen.largestLarge / 1024);
}
}  // namespace

int main(int argc, char** argv) {
    if (!readForcedSizes(argc, argv)) {
        std::fprintf(stderr, "usage: sieve_bench [--small BYTES] [--largest BYTES]\n");
        return 2;
    }
    // The forced sizes for the whole run, or the machine's own.
    bool forced = argc > 1;
    SeamGuard<SegmentSizesChooser> segmentSizes{segmentSizesSeam,
                                                forced ? forcedSegmentSizes : segmentSizesSeam};
    useExtendedPrecision();
    primesieve::set_num_threads(1);
    std::printf("ours: sieve + pair scan, report discarded, best of several runs on a paged-in bitmap;\n"
                "pairs: the pair scan's part of that run, the making of its lines included;\n"
                "ref: the reference sieve's count_twins on one thread, best of as many runs;\n"
                "simple: the simple sieve, one bit at a time, one run; page-in: bringing the bitmap's pages in;\n"
                "fresh: ours in one run on fresh pages, longest batch: the longest of its sieve batches;\n"
                "touch: one write to each page of a fresh bitmap alone, the floor of the first batch.\n");
    printMachineAndSegmentSizes(forced);
    std::printf("limit   ours [s] pairs [s]  ref [s]  ours/ref simple [s] simple/ours page-in  fresh [s]  batch [ms]"
                " touch [ms] batch/touch twin pairs peak RSS [MiB]\n");
    bool agree = true;
    for (const Size& size : sizes)
        agree &= benchmarkSize(size);
    std::printf(agree ? "all twin counts agree\n" : "TWIN COUNTS DISAGREE\n");
    return agree ? 0 : 1;
}
