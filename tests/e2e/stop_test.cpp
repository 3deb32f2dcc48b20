// Stop in each phase of a long job: the title names the phase, no result is
// shown, and the report holds exactly the first lines of the full one. A new
// job started right after a Stop runs on its own and leaves exact files.
#include "tests/e2e/program_fixture.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/test_time.h"

namespace {
// A limit whose sieve lasts far longer than the test waits before Stop.
constexpr std::int64_t sieveStopLimit = 10000000000;

// A limit whose pair search lasts long enough to be stopped while it runs.
constexpr std::int64_t pairStopLimit = 1000000000;

// The report must be the full report cut after a whole line; the reference
// is computed only as far as the report's last pair.
void expectReportPrefix(const std::string& report) {
    std::int64_t last = lastLargerMember(report);
    std::string reference = referenceReport(primesUpTo(last), last);
    EXPECT_TRUE(isReportPrefix(report, reference))
        << "the report is not the start of the full one (" << report.size() << " bytes)";
}

class StopTest : public ProgramTest {
protected:
    // Waits until something of the file exists, or its size reaches atLeast.
    bool waitForFileSize(const std::string& name, long long atLeast, DWORD timeoutMs) {
        return pollUntil(name + " to reach " + std::to_string(atLeast) + " bytes",
                         [&] { return fileSize(pathInFolder(run, name)) >= atLeast; }, timeoutMs,
                         5);
    }

    // After the conclusion nothing more may happen: no result box and no other
    // title, also once the worker has ended and the dialog has settled.
    void expectQuietEnd() {
        ASSERT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
        noteTitle(run, titles);
        EXPECT_TRUE(otherWindows(run).empty()) << "a box appeared after Stop";
    }
};
}  // namespace

TEST_F(StopTest, StopDuringTheSieveInterruptsWithPhaseOne) {
    setLimit(std::to_string(sieveStopLimit));
    startJob();
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
    // The backing file at its full size shows the worker at the sieve.
    ASSERT_TRUE(waitForFileSize("~data.tmp", bitmapFileSize(sieveStopLimit), jobTimeout));
    // A person's pause before Stop: the sieve runs a moment into its work.
    Sleep(200);
    click(IDC_BTN_STOP);
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
    expectQuietEnd();
    EXPECT_EQ(titles.seen, (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                                     titleWith(" - Přerušeno (1)")}));
    expectReportPrefix(folderFile("Out.txt"));
    EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), bitmapFileSize(sieveStopLimit));
    EXPECT_EQ(barPosition(run, IDC_PRG_PAIRS), 0);
}

TEST_F(StopTest, StopDuringThePairSearchThenStartRunsAFreshJob) {
    setLimit(std::to_string(pairStopLimit));
    startJob();
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
    // Lines in the report show the pair search under way.
    ASSERT_TRUE(waitForFileSize("Out.txt", 1000, jobTimeout));
    click(IDC_BTN_STOP);
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (2)"), jobTimeout, titles));
    EXPECT_TRUE(otherWindows(run).empty()) << "a box appeared after Stop";

    // At once a small job into another file: it must neither meet the ending
    // worker nor be stopped by it.
    setLimit("1000000");
    setOutputFile("Second.txt");
    ASSERT_TRUE(startUntilRunning(jobTimeout));
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
    BoxReading result = answer("Výsledek:", boxTimeout);
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.text.substr(0, result.text.find("\r\n")),
              "Celkové množství dvojic je:    8 169");
    expectQuietEnd();
    EXPECT_EQ(titles.seen,
              (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                        titleWith(" - Přerušeno (2)"),
                                        titleWith(" - Počítám..."), titleWith(" - Dokončeno")}));

    std::string stopped = folderFile("Out.txt");
    EXPECT_FALSE(stopped.empty());
    expectReportPrefix(stopped);
    std::vector<bool> primes = primesUpTo(1000000);
    EXPECT_TRUE(folderFile("Second.txt") == referenceReport(primes, 1000000));
    EXPECT_TRUE(folderFile("~data.tmp") == referenceBitmap(primes, 1000000));
}
