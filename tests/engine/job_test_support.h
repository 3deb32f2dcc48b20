// What the tests of the backing file, the report and the job share: a scratch
// folder of the test's own as the current directory (the job's files are
// relative names), the failure messages collected instead of shown, and
// reading and writing whole files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

#include "engine/computation_job.h"
#include "engine/seams.h"
#include "tests/support/seam_guard.h"
#include "tests/support/worker_end.h"

// Every failure message the code under test tried to show, in order.
extern std::vector<std::string> collectedFailures;

// Collects a failure message in collectedFailures instead of showing it.
void collectFailure(const std::string& text);

// A fresh folder under the temporary folder as the current directory, with
// failure messages collected; everything in it is removed afterwards.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the test on into a fresh folder of the small disk that no test
    // fills (tests/support/fault_place.h), for the 64-bit program's jobs whose
    // bitmaps are gigabytes: there they meet the full-disk ending before a
    // zero is written. Skips the test with the reason when root made no such
    // place (the caller returns when IsSkipped()).
    void moveToTheSmallDisk();

private:
    char folder[MAX_PATH] = {};
    std::string smallDiskFolder;
    char previousFolder[MAX_PATH] = {};
    SeamGuard<FailureMessageSink> failures{showFailureSeam, collectFailure};
};

// The bytes of a file; empty when it cannot be read.
std::string fileBytes(const char* name);

// Makes name a file holding exactly bytes.
void writeFileBytes(const char* name, const std::string& bytes);

// The size of a file, or -1 when there is none.
std::int64_t fileSize(const char* name);

// Whether the file can be opened with no sharing: no handle of ours is left on it.
bool openableExclusively(const char* name);

// Sets the shared globals and the job's files as the dialog's Start does,
// before its worker is launched.
void setUpJob(std::int64_t jobLimit, const char* typedOutput = "Out.txt");

// setUpJob, then the worker launched with entry as its body, as Start
// launches it; false when no thread could be made.
bool startJobWorker(std::int64_t jobLimit, const char* typedOutput = "Out.txt",
                    LPTHREAD_START_ROUTINE entry = computationThread);
