// Filling a disk, and the steps of a fault test that drive the program before and after its fault.
#include "tests/faults/fault_places.h"

#include <algorithm>
#include <cstdlib>

#include "convert/number_text.h"
#include "tests/e2e/save_dialog.h"
#include "tests/support/plain_sieve.h"

const char* const failureCaption = "Kestrovan";

namespace {
// Zeros for the filler file, written in pieces of this size.
const std::string fillerPiece(1 << 16, '\0');

// Writes zeros at the end of the file until the disk takes no byte more.
// tmpfs takes the part of a write that fits; ext2 refuses a write whose
// blocks do not all fit, so a refused piece is tried again at half the size,
// down to a single byte, and the disk is full to the last block on both.
std::int64_t writeUntilFull(HANDLE file) {
    std::int64_t total = 0;
    for (auto piece = static_cast<DWORD>(fillerPiece.size()); piece > 0;) {
        DWORD written = 0;
        BOOL wrote = WriteFile(file, fillerPiece.data(), piece, &written, nullptr);
        total += written;
        if (!wrote || written == 0) piece /= 2;
    }
    return total;
}

bool cutFileTo(HANDLE file, std::int64_t size) {
    LARGE_INTEGER position;
    position.QuadPart = size;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}
}  // namespace

std::int64_t faultLimit() {
    const char* text = std::getenv("TWINPRIMES_FAULT_LIMIT");
    return text && *text ? std::strtoll(text, nullptr, 10) : 10000000;
}

bool fillDiskLeaving(const std::string& path, std::int64_t bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::int64_t filled = writeUntilFull(file);
    bool cut = filled > bytes && cutFileTo(file, filled - bytes);
    CloseHandle(file);
    return cut;
}

void FaultTest::TearDown() {
    // Ending the process also ends any box it still shows.
    endProgram(run);
    for (const std::string& folder : foldersMade) removeTestFolder(folder);
}

void FaultTest::requirePlace(const std::string& name, std::string& path) {
    FaultPlace place = faultPlace(name);
    if (!place.available) GTEST_SKIP() << place.reason;
    path = place.path;
}

std::string FaultTest::makeFolder(const std::string& parent) {
    std::string folder = parent.empty() ? makeTestFolder() : makeFolderIn(parent);
    if (folder.empty()) ADD_FAILURE() << "cannot make a folder in " << parent;
    else foldersMade.push_back(folder);
    return folder;
}

bool FaultTest::programIsRunning() const {
    return WaitForSingleObject(run.process.hProcess, 0) == WAIT_TIMEOUT;
}

std::string FaultTest::answerFailure() {
    BoxReading failure = answer(failureCaption, boxTimeout);
    if (failure.found) return failure.text;
    DWORD exitCode = 0;
    GetExitCodeProcess(run.process.hProcess, &exitCode);
    if (programIsRunning())
        ADD_FAILURE() << "no failure box (a worker that crashed is held by Wine's debugger, "
                         "its process still alive)";
    else
        ADD_FAILURE() << "no failure box: the program ended, exit code 0x" << std::hex
                      << exitCode;
    return "";
}

std::string FaultTest::finishJob() {
    BoxReading result = answer("Výsledek:", jobTimeout);
    if (!result.found) {
        HWND failure = findTopWindow(run.process.dwProcessId, "#32770", failureCaption);
        ADD_FAILURE() << "no result box"
                      << (failure ? ", but a failure box: " + boxMessage(failure) : "")
                      << (programIsRunning() ? "" : ": the program ended");
        return "";
    }
    EXPECT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), boxTimeout, titles));
    EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
    return result.text.substr(0, result.text.find("\r\n"));
}

std::string FaultTest::countLine(const std::string& report) const {
    auto pairs = static_cast<std::int64_t>(std::count(report.begin(), report.end(), '\n'));
    return "Celkové množství dvojic je: " + formatGroupedCount(pairs);
}

void FaultTest::chooseReportIn(const std::string& folder, const std::string& reportName) {
    click(IDC_BTN_BROWSE);
    HWND saveDialog = waitForSaveDialog(run, boxTimeout);
    ASSERT_NE(saveDialog, nullptr) << "no save dialog";
    // Wine's dialog moves the current directory only when it browses into a
    // folder, not for a full path typed as the file's name.
    ASSERT_TRUE(confirmFileName(saveDialog, folder));
    // The save dialog runs on the program's UI thread: once the sentinel
    // through its file-name box shows, the confirmation has been handled,
    // and a dialog that took the folder for a file would be gone.
    ASSERT_TRUE(waitForSentinel(saveDialogEditBox(saveDialog)))
        << "the save dialog did not take the folder (or took it for a file)";
    ASSERT_FALSE(waitForSaveDialogGone(saveDialog, 0)) << "the folder was taken for a file";
    ASSERT_TRUE(confirmFileName(saveDialog, reportName));
    ASSERT_TRUE(waitForSaveDialogGone(saveDialog, boxTimeout));
    // The dialog leaves threads of the system's shell behind; only threads
    // started from now on are workers. A person's pause after the dialog,
    // which also lets those threads start before the baseline is taken.
    Sleep(500);
    threadsBeforeJobs = liveThreads(run.process.dwProcessId);
}

void FaultTest::expectExactJob(const std::string& folder, const std::string& reportName,
                               std::int64_t limit) {
    std::vector<bool> primes = primesUpTo(limit);
    std::string expectedReport = referenceReport(primes, limit);
    setLimit(std::to_string(limit));
    startJob();
    EXPECT_EQ(finishJob(), countLine(expectedReport));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "a failure box came with the healthy job";
    std::string report = fileIn(folder, reportName);
    EXPECT_EQ(report.size(), expectedReport.size());
    EXPECT_TRUE(report == expectedReport) << "the report differs from the reference";
    std::string bitmap = fileIn(folder, "~data.tmp");
    EXPECT_EQ(static_cast<long long>(bitmap.size()), bitmapFileSize(limit));
    EXPECT_TRUE(bitmap == referenceBitmap(primes, limit)) << "~data.tmp differs from the reference";
}

std::string fileIn(const std::string& folder, const std::string& name) {
    std::string content;
    readWholeFile(folder + "\\" + name, content);
    return content;
}

long long sizeIn(const std::string& folder, const std::string& name) {
    return fileSize(folder + "\\" + name);
}
