// Whole jobs as the user runs them: Start, the titles while the job runs and
// after it, both bars full, the result box, and the two files the job leaves
// in the folder, each compared byte for byte with an independent sieve.
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/result_text.h"
#include "tests/support/plain_sieve.h"

namespace {
class JobTest : public ProgramTest {
protected:
    // Waits for the job to finish and answers its result box; returns the
    // box's text. Start is clicked while the box is up and must do nothing:
    // the click is handled before the box is answered, and once the program
    // is quiet no second box, window or job has come.
    std::string finishJob() {
        EXPECT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
        HWND box = waitForBox(run, "Výsledek:", boxTimeout);
        if (!box) {
            ADD_FAILURE() << "no result box";
            return "";
        }
        EXPECT_EQ(barPosition(run, IDC_PRG_SIEVE), 100);
        EXPECT_EQ(barPosition(run, IDC_PRG_PAIRS), 100);
        click(IDC_BTN_START);
        EXPECT_TRUE(waitForMessagesTaken()) << "the click during the box was not taken";
        std::string text = boxMessage(box);
        EXPECT_TRUE(pressOk(box) && waitForBoxToClose(box, boxTimeout)) << "the box stayed up";
        EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
        noteTitle(run, titles);
        EXPECT_TRUE(otherWindows(run).empty()) << "a second box or window is up";
        return text;
    }

    void expectFilesOfFinishedJob(std::int64_t limit, const std::string& reportName) {
        std::vector<bool> primes = primesUpTo(limit);
        std::string report = folderFile(reportName);
        std::string expected = referenceReport(primes, limit);
        EXPECT_EQ(report.size(), expected.size());
        EXPECT_TRUE(report == expected) << "the report differs from the reference";
        std::string bitmap = folderFile("~data.tmp");
        EXPECT_EQ(static_cast<long long>(bitmap.size()), bitmapFileSize(limit));
        EXPECT_TRUE(bitmap == referenceBitmap(primes, limit))
            << "~data.tmp differs from the reference bitmap";
    }

    std::vector<std::string> titlesOfOneJob() const {
        return {appTitle, titleWith(" - Počítám..."), titleWith(" - Dokončeno")};
    }
};
}  // namespace

TEST_F(JobTest, TypedLimitOfAMillionGivesTheExactFilesAndResult) {
    HWND limitBox = control(IDC_TXT_LIMIT);
    ASSERT_TRUE(pasteText(limitBox, ""));
    ASSERT_TRUE(typeText(limitBox, "1000000")) << "a keystroke was not taken";
    startJob();
    std::string result = finishJob();
    EXPECT_EQ(titles.seen, titlesOfOneJob());
    expectResultText(result, "   8 169");
    expectFilesOfFinishedJob(1000000, "Out.txt");
    EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), 33335);
}

TEST_F(JobTest, DefaultLimitIgnoresStartAndEditsWhileRunning) {
    startJob();
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
    // What the user does during the job does not change it or start another.
    setLimit("1000");
    setOutputFile("Other.txt");
    for (int press = 0; press < 5; ++press) {
        click(IDC_BTN_START);
        // Each click handled: a worker it started would be alive now.
        EXPECT_TRUE(waitForMessagesTaken()) << "click " << press << " was not taken";
        EXPECT_LE(liveWorkers().size(), 1u);
    }
    std::string result = finishJob();
    EXPECT_EQ(titles.seen, titlesOfOneJob());
    expectResultText(result, "   440 312");
    std::string report = folderFile("Out.txt");
    ASSERT_GE(report.size(), 19u);
    EXPECT_EQ(report.substr(report.size() - 19), "99999587 99999589\r\n");
    expectFilesOfFinishedJob(100000000, "Out.txt");
    EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), 3333335);
    EXPECT_EQ(fileSize(pathInFolder(run, "Other.txt")), -1);
}
