// The fixture of the end-to-end tests: each test gets its own working folder
// and its own run of the program, and whatever happens in the test, the
// process (with any box it shows) is ended and the folder removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls.h"
#include "tests/e2e/driver.h"

// The dialog's title with a status text appended, as the program shows it.
std::string titleWith(const std::string& status);

// The program is started in a fresh folder and its dialog is up.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with folder as its current directory; the folder is
    // removed afterwards. SetUp calls it with a fresh folder.
    void launchIn(const std::string& folder);

    HWND control(int id) const;
    void setLimit(const std::string& text);
    void setOutputFile(const std::string& text);

    // Clicks a button of the dialog; a click that cannot be posted fails the test.
    void click(int buttonId);

    // Answers a box as answerBox does; a box that stays up after its OK
    // fails the test.
    BoxReading answer(const char* caption, DWORD timeoutMs);

    // Clicks Start; the threads alive before the first job of the test are
    // kept, so that every thread beyond them is a worker.
    void startJob();

    // Clicks Start until the title shows a running job: a Start that comes
    // while the previous worker is still ending may be refused.
    bool startUntilRunning(DWORD timeoutMs);

    // The workers started so far that are still alive.
    std::vector<DWORD> liveWorkers() const;

    // Waits until every worker has ended, so that the job's files are final.
    bool waitForWorkersToEnd(DWORD timeoutMs) const;

    // The sentinel through the limit box: every click and key posted so far
    // has been handled by the dialog.
    [[nodiscard]] bool waitForMessagesTaken() const;

    // What a test waits for before it asserts that no further box, window,
    // title or worker came of the jobs so far: every worker has ended (a
    // worker's box stays up until answered, and its end is the job's last
    // act), then the dialog has settled (waitForDialogToSettle).
    [[nodiscard]] bool waitUntilQuiet(DWORD timeoutMs) const;

    // A file of the run's folder; empty when it cannot be read.
    std::string folderFile(const std::string& name) const;

    ProgramRun run;
    TitleLog titles;
    std::vector<DWORD> threadsBeforeJobs;
};

// Only the folder is made: the test launches the program itself.
class LaunchTest : public ProgramTest {
protected:
    void SetUp() override;
};
