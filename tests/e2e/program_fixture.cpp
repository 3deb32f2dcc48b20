// Setting up and tearing down one run of the program per test.
#include "tests/e2e/program_fixture.h"

std::string titleWith(const std::string& status) {
    return appTitle + status;
}

void ProgramTest::SetUp() {
    launchIn(makeTestFolder());
}

void ProgramTest::launchIn(const std::string& folder) {
    // A failed ASSERT_ returns from this function only, so the steps below run in strict order and
    // the first failure skips the rest.
    ASSERT_FALSE(folder.empty()) << "no folder could be made for the program";
    // Recorded before the launch, so that TearDown can remove the folder even when the program
    // does not start.
    run.folder = folder;
    ASSERT_TRUE(launchProgram(run)) << programPath() << " did not start";
    ASSERT_TRUE(waitForDialog(run, dialogTimeout)) << "the dialog did not appear";
    noteTitle(run, titles);
}

void ProgramTest::TearDown() {
    // Ending the process also ends any box it still shows.
    endProgram(run);
    // Comes after endProgram, because Windows does not remove a directory that a live process has
    // as its current one.
    removeTestFolder(run.folder);
}

HWND ProgramTest::control(int id) const {
    return GetDlgItem(run.dialog, id);
}

void ProgramTest::setLimit(const std::string& text) {
    EXPECT_TRUE(pasteText(control(IDC_TXT_LIMIT), text)) << "the limit box did not take the text";
}

void ProgramTest::setOutputFile(const std::string& text) {
    EXPECT_TRUE(pasteText(control(IDC_TXT_OUTFILE), text))
        << "the output-file box did not take the text";
}

void ProgramTest::click(int buttonId) {
    EXPECT_TRUE(clickButton(run, buttonId)) << "the click on " << buttonId << " was not posted";
}

BoxReading ProgramTest::answer(const char* caption, DWORD timeoutMs) {
    BoxReading reading = answerBox(run, caption, timeoutMs);
    // A box that never appeared passes here; callers that need one check found themselves.
    EXPECT_TRUE(!reading.found || reading.closed) << "the box " << caption << " stayed up";
    return reading;
}

void ProgramTest::startJob() {
    // Taken once per test: a later snapshot could include a worker still ending, which would then
    // no longer count as one.
    if (threadsBeforeJobs.empty()) threadsBeforeJobs = liveThreads(run.process.dwProcessId);
    click(IDC_BTN_START);
}

bool ProgramTest::startUntilRunning(DWORD timeoutMs) {
    DWORD start = GetTickCount();
    do {
        startJob();
        // Each click gets 200 ms to show in the title before the next. The first click is made
        // even with a timeout of 0, and the last wait can overrun timeoutMs.
        if (waitForTitle(run, titleWith(" - Počítám..."), 200, titles)) return true;
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

std::vector<DWORD> ProgramTest::liveWorkers() const {
    return threadsBeyond(run.process.dwProcessId, threadsBeforeJobs);
}

bool ProgramTest::waitForWorkersToEnd(DWORD timeoutMs) const {
    return waitForThreadsBeyond(run.process.dwProcessId, threadsBeforeJobs, timeoutMs);
}

bool ProgramTest::waitForMessagesTaken() const {
    return waitForSentinel(control(IDC_TXT_LIMIT));
}

bool ProgramTest::waitUntilQuiet(DWORD timeoutMs) const {
    // timeoutMs bounds the wait for the workers only; if that fails, the dialog is not checked.
    return waitForWorkersToEnd(timeoutMs) && waitForDialogToSettle(run);
}

std::string ProgramTest::folderFile(const std::string& name) const {
    std::string content;
    readWholeFile(pathInFolder(run, name), content);
    return content;
}

void LaunchTest::SetUp() {
    run.folder = makeTestFolder();
}
