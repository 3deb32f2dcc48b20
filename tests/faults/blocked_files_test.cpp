// Files and folders that the job cannot write, made so from the Linux side
// where Wine, run as root, would ignore a read-only attribute: an immutable
// "~data.tmp", an immutable folder or a read-only mount as the working folder,
// and a report that is immutable, in such a folder, or held open by another
// process. Each gives its box with the system's code, and the next job, once
// the user has picked a healthy folder or file, is exact. ("~data.tmp" held
// open elsewhere is a case of the end-to-end failure tests.)
#include "tests/faults/fault_places.h"
#include "tests/support/plain_sieve.h"

namespace {
// The limit of these jobs: the faults do not depend on it.
constexpr std::int64_t jobLimit = 1000000;

// A working folder in which "~data.tmp" cannot be made or opened for writing.
struct BlockedFolder {
    const char* name;
    const char* place;
    const char* message;
    const char* bitmapLeft;  // the content "~data.tmp" keeps; null: there is none
};

// An immutable file keeps its content and gives access denied (5). In an
// immutable folder or on a read-only mount the file cannot be made, which is
// not told, so the open that follows finds no file (2).
const BlockedFolder blockedFolders[] = {
    {"ImmutableBitmap", "immutable-bitmap", "Failed to open ~data.tmp\r\n\r\nERROR  5", "kept"},
    {"ImmutableFolder", "immutable-folder", "Failed to open ~data.tmp\r\n\r\nERROR  2", nullptr},
    {"ReadOnlyMount", "readonly-mount", "Failed to open ~data.tmp\r\n\r\nERROR  2", nullptr},
};

// A report that cannot be opened: a place whose Out.txt is typed as the
// report's full path, or (no place) an Out.txt of the working folder that
// the test holds open with no sharing.
struct BlockedReport {
    const char* name;
    const char* place;
    DWORD errorCode;
    const char* reportLeft;  // the content the report keeps; null: there is none
};

// Access denied (5) wherever the report cannot be written, sharing
// violation (32) while another process holds it.
const BlockedReport blockedReports[] = {
    {"HeldOpen", nullptr, 32, "kept"},
    {"Immutable", "immutable-report", 5, "kept"},
    {"InImmutableFolder", "immutable-folder", 5, nullptr},
    {"OnReadOnlyMount", "readonly-mount", 5, nullptr},
};

std::string folderCaseName(const testing::TestParamInfo<BlockedFolder>& info) {
    return info.param.name;
}

std::string reportCaseName(const testing::TestParamInfo<BlockedReport>& info) {
    return info.param.name;
}

class BlockedWorkingFolderTest : public FaultTest,
                                 public testing::WithParamInterface<BlockedFolder> {};

class BlockedReportTest : public FaultTest, public testing::WithParamInterface<BlockedReport> {
protected:
    void TearDown() override {
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        FaultTest::TearDown();
    }

    // Holds the file open, with no sharing, holding the text "kept".
    void holdOpen(const std::string& path) {
        holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(holder, "kept", 4, &written, nullptr));
    }

    void release() {
        CloseHandle(holder);
        holder = INVALID_HANDLE_VALUE;
    }

    HANDLE holder = INVALID_HANDLE_VALUE;
};

// Names the cases in test listings instead of dumping their bytes.
void PrintTo(const BlockedFolder& blocked, std::ostream* out) {
    *out << blocked.name;
}

void PrintTo(const BlockedReport& blocked, std::ostream* out) {
    *out << blocked.name;
}
}  // namespace

TEST_P(BlockedWorkingFolderTest, BackingFileIsToldAndTheNextJobInAHealthyFolderIsExact) {
    const BlockedFolder& blocked = GetParam();
    std::string place;
    requirePlace(blocked.place, place);
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(launchIn(place));
    setLimit(std::to_string(jobLimit));
    startJob();
    ASSERT_EQ(answerFailure(), blocked.message);
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "a second box appeared";
    EXPECT_EQ(sizeIn(place, "Out.txt"), -1) << "the report was made";
    if (blocked.bitmapLeft)
        EXPECT_EQ(fileIn(place, "~data.tmp"), blocked.bitmapLeft);
    else
        EXPECT_EQ(sizeIn(place, "~data.tmp"), -1);

    // The save dialog moves the program's current directory, and with it
    // the backing file.
    std::string healthy = makeFolder();
    ASSERT_NO_FATAL_FAILURE(chooseReportIn(healthy, "Out.txt"));
    expectExactJob(healthy, "Out.txt", jobLimit);
}

INSTANTIATE_TEST_SUITE_P(Places, BlockedWorkingFolderTest, testing::ValuesIn(blockedFolders),
                         folderCaseName);

TEST_P(BlockedReportTest, ReportIsToldOnceTheCountShownAndTheNextJobIsExact) {
    const BlockedReport& blocked = GetParam();
    std::string place;
    if (blocked.place) {
        requirePlace(blocked.place, place);
        if (IsSkipped()) return;
    }
    std::string folder = makeFolder();
    ASSERT_NO_FATAL_FAILURE(launchIn(folder));
    std::string reportPath = blocked.place ? place + "\\Out.txt" : folder + "\\Out.txt";
    std::string typedName = blocked.place ? reportPath : "Out.txt";
    if (!blocked.place) {
        ASSERT_NO_FATAL_FAILURE(holdOpen(reportPath));
    }
    setOutputFile(typedName);
    setLimit(std::to_string(jobLimit));
    startJob();
    std::string code = std::to_string(blocked.errorCode);
    ASSERT_EQ(answerFailure(), "Failed to open " + typedName + "\r\n\r\nERROR  " + code);
    std::vector<bool> primes = primesUpTo(jobLimit);
    EXPECT_EQ(finishJob(), countLine(referenceReport(primes, jobLimit)));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "the failure was told more than once";
    EXPECT_TRUE(fileIn(folder, "~data.tmp") == referenceBitmap(primes, jobLimit));
    if (!blocked.place) release();
    if (blocked.reportLeft) {
        std::string left;
        EXPECT_TRUE(readWholeFile(reportPath, left));
        EXPECT_EQ(left, blocked.reportLeft);
    } else {
        EXPECT_EQ(fileSize(reportPath), -1);
    }

    setOutputFile("Out.txt");
    expectExactJob(folder, "Out.txt", jobLimit);
}

INSTANTIATE_TEST_SUITE_P(Reports, BlockedReportTest, testing::ValuesIn(blockedReports),
                         reportCaseName);
