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

    // The program on the small disk kept for the use, filled so that about
    // room bytes are free.
    void launchOnDiskLeaving(const char* use, std::int64_t room) {
        ASSERT_NO_FATAL_FAILURE(launchOnSmallDisk(use));
        if (IsSkipped()) return;
        ASSERT_TRUE(fillDiskLeaving(fillerPath(), room));
    }

    // The bytes the disk says are free for this account, read as the
    // program reads them before it sizes the bitmap.
    std::int64_t reportedRoom() const {
        ULARGE_INTEGER available{};
        EXPECT_TRUE(GetDiskFreeSpaceExA((folder + "\\").c_str(), &available, nullptr, nullptr));
        return static_cast<std::int64_t>(available.QuadPart);
    }

    // The largest limit whose bitmap, (limit + 29) / 30 + 1 bytes, is exactly
    // the room the disk reports now.
    std::int64_t limitOfTheReportedRoom() const {
        const std::int64_t room = reportedRoom();
        const std::int64_t limit = 30 * (room - 1);
        EXPECT_EQ(bitmapFileSize(limit), room);
        return limit;
    }

    // A job whose bitmap the disk has too little room for is refused at
    // sizing: one box, the space given back at once, the report not touched;
    // and the next job is exact once the disk has room again.
    void expectBitmapRefusedAtSizing(std::int64_t limit) {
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
    // pages through the view that the disk cannot hold. The disk's free space
    // shows it before a zero is written.
    const std::int64_t limit = faultLimit();
    ASSERT_NO_FATAL_FAILURE(launchOnDiskLeaving("bitmap", bitmapFileSize(limit) / 3));
    if (IsSkipped()) return;
    expectBitmapRefusedAtSizing(limit);
}

// A bitmap of exactly the free bytes the disk reports, some 200 KB, which the
// program's look at the free space lets it write: on tmpfs, which counts
// whole pages and needs nothing besides a file's data, the bitmap fills the
// disk to its last byte and the job runs. The report goes to another folder,
// as the disk is then full. (The ext2 here is mounted by the kernel's ext4
// driver, which keeps the blocks of block numbers apart from the free count
// it reports: a file of exactly that count mostly fits there too, but whether
// a write is refused depends on the driver's estimate, so no case is built
// on it.)
class DiskRoomTest : public DiskFullTest {};

TEST_P(DiskRoomTest, BitmapOfExactlyTheReportedRoomIsWrittenWhole) {
    ASSERT_NO_FATAL_FAILURE(launchOnDiskLeaving("small-bitmap", 200 << 10));
    if (IsSkipped()) return;
    const std::int64_t limit = limitOfTheReportedRoom();
    const std::string reportFolder = makeFolder();
    std::vector<bool> primes = primesUpTo(limit);
    std::string expectedReport = referenceReport(primes, limit);
    setLimit(std::to_string(limit));
    setOutputFile(reportFolder + "\\Out.txt");
    startJob();
    EXPECT_EQ(finishJob(), countLine(expectedReport));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "a failure box came with the job";
    EXPECT_EQ(reportedRoom(), 0) << "the bitmap did not fill the disk";
    EXPECT_TRUE(fileIn(reportFolder, "Out.txt") == expectedReport) << "the report differs from the reference";
    EXPECT_TRUE(fileIn(folder, "~data.tmp") == referenceBitmap(primes, limit))
        << "~data.tmp differs from the reference";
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
INSTANTIATE_TEST_SUITE_P(FileSystems, DiskRoomTest, testing::Values("tmpfs"), fileSystemName);
