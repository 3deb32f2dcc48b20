// Whole jobs as the user runs them: Start, the titles while the job runs and
// after it, both bars full, the result box, and the two files the job leaves
// in the folder, each compared byte for byte with an independent sieve.
#include <cstdlib>
#include <regex>

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/reference.h"

namespace {
// The result box's second line: the seconds and the rate as plain number
// texts (digits, maybe a point, maybe an exponent; no grouping, no blanks).
const std::regex secondsAndRate(
    R"((-?(?:\d+(?:\.\d+)?|\.\d+)(?:E[-+]\d+)?)s, \((-?(?:\d+(?:\.\d+)?|\.\d+)(?:E[-+]\d+)?)/s\)\.)");

// Checks the result box of a finished job: the grouped count on the first
// line, a plausible duration and a rate on the second.
void expectResultText(const std::string& text, const std::string& groupedCount) {
    std::size_t lineEnd = text.find("\r\n");
    ASSERT_NE(lineEnd, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, lineEnd), "Celkové množství dvojic je: " + groupedCount);
    std::smatch numbers;
    std::string second = text.substr(lineEnd + 2);
    ASSERT_TRUE(std::regex_match(second, numbers, secondsAndRate)) << second;
    double seconds = std::strtod(numbers[1].str().c_str(), nullptr);
    EXPECT_GT(seconds, 0.0) << second;
    EXPECT_LT(seconds, 60.0) << second;
}

class JobTest : public ProgramTest {
protected:
    // Waits for the job to finish and answers its result box; returns the
    // box's text. Start is clicked while the box is up and must do nothing.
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
        Sleep(300);
        std::string text = boxMessage(box);
        EXPECT_TRUE(pressOk(box) && waitForBoxToClose(box, boxTimeout)) << "the box stayed up";
        noteTitle(run, titles);
        EXPECT_TRUE(otherWindows(run).empty()) << "a second box or window is up";
        EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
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
        Sleep(20);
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
