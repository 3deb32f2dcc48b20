// The largest jobs of a 32-bit process, run in-process on a worker thread as
// Start runs them: a limit of 10^10 to its end (its 333 MB bitmap is the
// largest round limit that maps everywhere), and the limits whose view does
// not fit, up to the edge of the engine's own check. The 10^10 job lasts
// about a minute under Wine: it runs only with TWINPRIMES_LONG=1. The 64-bit
// program's views that do not fit are some 128 TiB: they are tried on the
// small disk (tests/support/fault_place.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/bitmap_file.h"
#include "engine/computation_job.h"
#include "engine/job_files.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "tests/engine/job_test_support.h"
#include "tests/scale/address_room.h"
#include "tests/support/program_width.h"

namespace {
bool longMode() {
    const char* flag = std::getenv("TWINPRIMES_LONG");
    return flag != nullptr && std::string(flag) == "1";
}

// The lines of a report file and its last line, read piece by piece: the
// report of 10^10 is some 600 MB, too much to hold in a 32-bit process.
struct ReportSummary {
    std::int64_t lines = 0;
    std::string lastLine;
};

ReportSummary summarizeReport(const char* name) {
    ReportSummary summary;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return summary;
    std::vector<char> piece(1 << 20);
    std::string tail;  // the text after the last line end seen, and the line before it
    DWORD read = 0;
    while (ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) && read > 0) {
        const char* end = piece.data() + read;
        for (const char* at = piece.data(); (at = std::find(at, end, '\n')) != end; ++at)
            ++summary.lines;
        tail.append(piece.data(), read);
        if (tail.size() > 64) tail.erase(0, tail.size() - 64);
    }
    CloseHandle(file);
    // The report ends in CR LF: the last line lies between the last two line ends.
    std::size_t lastEnd = tail.rfind("\r\n");
    std::size_t before = lastEnd == std::string::npos || lastEnd == 0 ? std::string::npos
                                                                     : tail.rfind('\n', lastEnd - 1);
    if (lastEnd != std::string::npos && before != std::string::npos)
        summary.lastLine = tail.substr(before + 1, lastEnd - before - 1);
    return summary;
}

// A finished job against the reference sieve's figures: its count, the
// report's lines and last pair, and the bitmap's size.
void expectReferenceFigures(long long jobLimit, long long count, long long p, long long q) {
    EXPECT_TRUE(collectedFailures.empty());
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), count);
    ReportSummary report = summarizeReport("Out.txt");
    EXPECT_EQ(report.lines, count);
    EXPECT_EQ(report.lastLine, std::to_string(p) + " " + std::to_string(q));
    EXPECT_EQ(fileSize("~data.tmp"), bitmapByteCount(jobLimit));
}

class LargeLimitJob : public ScratchFolderTest {
protected:
    // Runs one job on a worker thread, as Start does, and waits for its end.
    void runJob(std::int64_t jobLimit, DWORD timeoutMs) {
        ASSERT_TRUE(startJobWorker(jobLimit));
        ASSERT_TRUE(workerEndedWithin(timeoutMs));
        EXPECT_EQ(haltFlag.load(), 1);
    }
};

// The figures come from the reference sieve library, run once on Linux:
// 27412679 twin pairs up to 10^10, the last (9999999701, 9999999703).
TEST_F(LargeLimitJob, tenToTheTenEndsWithItsKnownReport) {
    if (!longMode()) GTEST_SKIP() << "a minute under Wine: set TWINPRIMES_LONG=1 to run it";
    runJob(10000000000, 280000);
    std::cout << "the job took " << elapsedSeconds << " s\n";
    EXPECT_TRUE(collectedFailures.empty());
    EXPECT_EQ(currentJobState(), Finished);
    EXPECT_EQ(pairCount.load(), 27412679);
    ReportSummary report = summarizeReport("Out.txt");
    EXPECT_EQ(report.lines, 27412679);
    EXPECT_EQ(report.lastLine, "9999999701 9999999703");
    EXPECT_EQ(fileSize("~data.tmp"), 333333335);
}

// A job whose bitmap is 32 to 40 MiB below the largest piece this process
// can reserve, the largest kind of job users can run: about 5.9 * 10^10 under
// Wine, a report of some 3 GB, minutes of work. scripts/long-checks.sh
// gives the limit with the reference sieve's count and last pair in
// TWINPRIMES_EDGE_JOB ("limit count p p+2").
TEST_F(LargeLimitJob, nearTheRoomsEdgeEndsWithTheReferenceFigures) {
    const char* given = std::getenv("TWINPRIMES_EDGE_JOB");
    // Not a case the test command can prove: the limit comes from the probe and
    // the figures from the reference sieve, and the job writes some 3 GB for
    // about seven minutes; scripts/long-checks.sh runs it. The 64-bit
    // program's room is some 128 TiB, far beyond any disk: its job is bounded
    // by the disk, and the long checks give it none.
    if (given == nullptr && sixtyFourBitProgram)
        GTEST_SKIP() << "the 64-bit program's room is beyond any disk: no job can reach its edge, and "
                        "scripts/long-checks.sh gives none";
    if (given == nullptr)
        GTEST_SKIP() << "needs TWINPRIMES_EDGE_JOB, the probe's limit and the reference sieve's figures that "
                        "scripts/long-checks.sh gives; a 3 GB report and minutes of work, a long check";
    long long jobLimit = 0, count = 0, p = 0, q = 0;
    ASSERT_EQ(std::sscanf(given, "%lld %lld %lld %lld", &jobLimit, &count, &p, &q), 4) << given;
    const std::int64_t room = largestReservable(GetCurrentProcess());
    // The probe's process had a little more room than this one: the limit
    // comes with a margin, and the bitmap must still lie near the edge.
    ASSERT_LE(bitmapByteCount(jobLimit), room - (32 << 20)) << "the room here is " << room << " bytes";
    ASSERT_GE(bitmapByteCount(jobLimit), room - (40 << 20)) << "the room here is " << room << " bytes";
    runJob(jobLimit, 3600000);
    std::cout << "limit " << jobLimit << ", room " << room << " bytes, the job took " << elapsedSeconds << " s\n";
    expectReferenceFigures(jobLimit, count, p, q);
}

// Views the system cannot place, from one byte beyond the largest piece this
// process can reserve now (measured here: it differs between systems) to the
// engine's own bound (the user address space): the system refuses the first
// two, the engine the third; the user sees the same message for all, and
// nothing of the job runs. Free room only shrinks once the job starts (its
// worker's stack), so the first never maps. The 64-bit program's views of
// some 128 TiB are tried on the small disk, whose tmpfs gives a file of that
// length (sparse) where the build tree's file system refuses it, so that the
// system is asked for each view as in the 32-bit program.
TEST_F(LargeLimitJob, viewsThatDoNotFitEndWithTheBackingFilesMessage) {
    if (sixtyFourBitProgram) {
        ASSERT_NO_FATAL_FAILURE(moveToTheSmallDisk());
        if (IsSkipped()) return;
    }
    const std::int64_t largestCheckedView = userAddressRange();
    ASSERT_TRUE(fitsOneView(largestCheckedView));
    ASSERT_FALSE(fitsOneView(largestCheckedView + 1));
    // The smallest limit whose bitmap is one byte beyond the room.
    const std::int64_t beyondRoom = largestLimitWithBitmapOf(largestReservable(GetCurrentProcess())) + 1;
    // The largest limit whose bitmap is largestCheckedView bytes, and the next.
    const std::int64_t edgeLimit = largestLimitWithBitmapOf(largestCheckedView);
    for (std::int64_t jobLimit : {beyondRoom, edgeLimit, edgeLimit + 1}) {
        SCOPED_TRACE(jobLimit);
        collectedFailures.clear();
        pairCount = 77;
        runJob(jobLimit, 60000);
        EXPECT_EQ(currentJobState(), Sieving);
        ASSERT_EQ(collectedFailures.size(), 1u);
        EXPECT_EQ(collectedFailures[0], "Failed to map ~data.tmp\r\n\r\nERROR  8");
        EXPECT_EQ(pairCount.load(), 77);
        EXPECT_EQ(fileSize("Out.txt"), -1);
        EXPECT_TRUE(openableExclusively("~data.tmp"));
        DeleteFileA("~data.tmp");
    }
}

// A bitmap of 4 GiB or more: no 32-bit process has room for its view, so
// the 32-bit program refuses it before anything is written; the 64-bit one
// sizes, maps and sieves the whole file and runs to the end. That job, 1.3 *
// 10^11 by default, writes some 4.3 GB of bitmap and 7 GB of report for about
// a quarter of an hour: scripts/long-checks.sh gives its limit with the
// reference sieve's count and last pair in TWINPRIMES_WIDE_JOB
// ("limit count p p+2").
TEST_F(LargeLimitJob, bitmapOfFourGiBOrMoreEndsAsTheAddressSpaceAllows) {
    const std::int64_t fourGiB = std::int64_t{1} << 32;
    const std::int64_t firstFourGiBLimit = largestLimitWithBitmapOf(fourGiB - 1) + 1;
    ASSERT_EQ(bitmapByteCount(firstFourGiBLimit), fourGiB);
    if (sizeof(void*) < 8) {
        runJob(firstFourGiBLimit, 60000);
        EXPECT_EQ(currentJobState(), Sieving);
        EXPECT_EQ(collectedFailures, std::vector<std::string>{"Failed to map ~data.tmp\r\n\r\nERROR  8"});
        EXPECT_EQ(fileSize("~data.tmp"), 0);
        EXPECT_EQ(fileSize("Out.txt"), -1);
        return;
    }
    const char* given = std::getenv("TWINPRIMES_WIDE_JOB");
    if (given == nullptr)
        GTEST_SKIP() << "needs TWINPRIMES_WIDE_JOB, a limit and the reference sieve's figures that "
                        "scripts/long-checks.sh gives; 11 GB of files and a quarter of an hour, a long check";
    long long jobLimit = 0, count = 0, p = 0, q = 0;
    ASSERT_EQ(std::sscanf(given, "%lld %lld %lld %lld", &jobLimit, &count, &p, &q), 4) << given;
    ASSERT_GE(jobLimit, firstFourGiBLimit);
    runJob(jobLimit, 4 * 3600000);
    std::cout << "limit " << jobLimit << ", a bitmap of " << bitmapByteCount(jobLimit)
              << " bytes: the job took " << elapsedSeconds << " s\n";
    expectReferenceFigures(jobLimit, count, p, q);
}
}  // namespace
