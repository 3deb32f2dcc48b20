// The computation job. The job itself never looks at haltFlag: a halted sieve
// still leads to the report and the write-back, so that the report holds what
// the pair search wrote and the backing file the bitmap as it stands.
#include "engine/computation_job.h"

#include "convert/fpu_precision.h"
#include "engine/bitmap_file.h"
#include "engine/checks.h"
#include "engine/job_clock.h"
#include "engine/job_files.h"
#include "engine/report_file.h"
#include "engine/shared_state.h"
#include "engine/sieve.h"
#include "engine/twin_pairs.h"
#include "engine/worker_launch.h"

namespace {
void computeOnMappedBitmap() {
    runSieve();
    openReportFile(reportFilePath, outputPath);
    // The clock and the sieve's bounds used the x87 unit; the search's
    // requests cost less with it in its initial state.
    clearX87State();
    writeTwinPairs(writeReportLine);
    closeReportFile();
    closeBitmapFile();
}
}  // namespace

DWORD WINAPI computationThread(LPVOID) {
    // Whoever starts a worker claims workerActive first, and Start refuses
    // while it is set: so this is the only worker.
    TWINPRIMES_ASSERT(workerActive.load(std::memory_order_acquire) != 0);
    // Windows starts threads with a 53-bit x87 significand; the clock and the
    // number rules need all 64 bits. The word stays loaded across the job's
    // system calls, which is harmless on x64 too (convert/fpu_precision.h).
    useExtendedPrecision();
    double start = static_cast<double>(timeOfDaySeconds());
    createBitmapFile();
    if (openBitmapFile(bitmapFilePath, bitmapFileName) != 0) computeOnMappedBitmap();
    elapsedSeconds = secondsBetween(start, timeOfDaySeconds());
    endWorker();
    return 0;
}
