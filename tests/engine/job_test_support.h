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

// Every failure message the code under test tried to show, in order.
extern std::vector<std::string> collectedFailures;

// A fresh folder under the temporary folder as the current directory, with
// failure messages collected; everything in it is removed afterwards.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    char folder[MAX_PATH] = {};
    char previousFolder[MAX_PATH] = {};
};

// The bytes of a file; empty when it cannot be read.
std::string fileBytes(const char* name);

// Makes name a file holding exactly bytes.
void writeFileBytes(const char* name, const std::string& bytes);

// The size of a file, or -1 when there is none.
std::int64_t fileSize(const char* name);

// Whether the file can be opened with no sharing: no handle of ours is left on it.
bool openableExclusively(const char* name);

// Sets the shared globals as the dialog's Start does and creates the worker
// with entry as its body; the caller waits for it.
HANDLE startJobThread(std::int64_t jobLimit, const char* typedOutput = "Out.txt",
                      LPTHREAD_START_ROUTINE entry = computationThread, DWORD creation = 0);
