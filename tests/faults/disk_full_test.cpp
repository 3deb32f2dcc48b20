// A disk that fills up under a job, on the two kinds of Linux file system Wine
// stands on here (tmpfs and ext2, both with sparse files): while "~data.tmp"
// is sized, and while the report is written. Each time the program must say
// so in one box and stay up, leave the files listed below, and run the
// next job exactly once the disk has room again.
#include "tests/faults/fault_places.h"
#include "tests/support/plain_sieve.h"

namespace {
class DiskFullTest : public FaultTest, public testing::WithParamInterface<const char*> {
protected:
    // The program in a fresh folder on the small disk of this file system
    // kept for the use ("bitmap", "small-bitmap" or "report"), so that tests
    // run side by side.
    void launchOnSmallDisk(const char* use) {
        std::string place;
        requirePlace(std::string(GetParam()) + "-" + use, place);
        if (IsSkipped()) return;
        folder = makeFolder(place);
        launchIn(folder);
    }

    std::string fillerPath() const { return folder + "\\filler.bin"; }

    // A job whose bitmap the disk has too little room for is refused at
    // sizing: one box, the space given back at once, the report not touched;
    // and the next job is exact once the disk has room again.
    void expectBitmapRefusedAtSizing(const char* use, std::int64_t limit, std::int64_t room) {
        ASSERT_NO_FATAL_FAILURE(launchOnSmallDisk(use));
        if (IsSkipped()) return;
        ASSERT_TRUE(fillDiskLeaving(fillerPath(), room));
        setLimit(std::to_string(limit));
        startJob();
        ASSERT_EQ(answerFailure(), "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006");
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
        EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
        EXPECT_TRUE(otherWindows(run).empty()) << "a second box appeared";
        EXPECT_EQ(sizeIn(folder, "~data.tmp"), 0);
        EXPECT_EQ(sizeIn(folder, "Out.txt"), -1);

        ASSERT_TRUE(DeleteFileA(fillerPath().c_str()));
        expectExactJob(folder, "Out.txt", limit);
    }

    std::string folder;
};

std::string fileSystemName(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

// The end of a report, to show where it was cut.
std::string tailOf(const std::string& report) {
    return report.substr(report.size() > 24 ? report.size() - 24 : 0);
}
}  // namespace

TEST_P(DiskFullTest, BitmapThatDoesNotFitIsRefusedAtSizing) {
    // Room for a third of the bitmap: a file extended by a write of its last
    // byte alone still fits, as a sparse file, and the sieve would then touch
    // pages through the view that the disk cannot hold.
    const std::int64_t limit = faultLimit();
    expectBitmapRefusedAtSizing("bitmap", limit, bitmapFileSize(limit) / 3);
}

// A bitmap of 33 335 bytes, written in one piece, and room for half of it, so
// that the room ends inside that piece: tmpfs takes the bytes that fit and
// reports the write done, so only the count of bytes written shows that the
// file is short; ext2 refuses the write.
TEST_P(DiskFullTest, BitmapWhoseOnlyPieceFallsShortIsRefusedAtSizing) {
    const std::int64_t limit = 1000000;
    expectBitmapRefusedAtSizing("small-bitmap", limit, bitmapFileSize(limit) / 2);
}

TEST_P(DiskFullTest, ReportThatDoesNotFitIsToldOnceAndTheCountIsStillShown) {
    ASSERT_NO_FATAL_FAILURE(launchOnSmallDisk("report"));
    if (IsSkipped()) return;
    std::int64_t limit = faultLimit();
    std::vector<bool> primes = primesUpTo(limit);
    std::string expectedReport = referenceReport(primes, limit);
    // Room for the bitmap and a tenth of the report.
    auto room = bitmapFileSize(limit) + static_cast<long long>(expectedReport.size() / 10);
    ASSERT_TRUE(fillDiskLeaving(fillerPath(), room));
    setLimit(std::to_string(limit));
    startJob();
    ASSERT_EQ(answerFailure(), "Failed to write to Out.txt\r\n\r\nERROR  112");
    EXPECT_EQ(finishJob(), countLine(expectedReport));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "the failure was told more than once";
    // The report holds the whole lines that fitted, the bitmap is complete.
    std::string report = fileIn(folder, "Out.txt");
    EXPECT_GT(report.size(), 0u);
    EXPECT_LT(report.size(), expectedReport.size());
    EXPECT_TRUE(isReportPrefix(report, expectedReport))
        << "the report is no whole-line start of the reference; it ends in «" << tailOf(report)
        << "»";
    EXPECT_TRUE(fileIn(folder, "~data.tmp") == referenceBitmap(primes, limit));

    ASSERT_TRUE(DeleteFileA(fillerPath().c_str()));
    expectExactJob(folder, "Out.txt", limit);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, DiskFullTest, testing::Values("tmpfs", "ext2"),
                         fileSystemName);
