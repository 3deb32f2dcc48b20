// What the fault tests share: the places that root made (fault-places.sh)
// (found through its status file, so that a test can skip with the reason a
// place is missing), a disk filled up to a chosen remainder, and a fixture
// that starts the real program in a folder of the test's choosing and checks
// that a job after the fault is exact.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"
#include "tests/support/fault_place.h"

// The caption of every failure box of the program.
extern const char* const failureCaption;

// The limit of the disk-full jobs: 10^7, or TWINPRIMES_FAULT_LIMIT when set
// (the longer checks use 10^8).
std::int64_t faultLimit();

// Fills the disk of path with one file of zeros until nothing more fits,
// then cuts the file so that about `bytes` are free again. False when the
// disk did not fill or the file could not be cut.
bool fillDiskLeaving(const std::string& path, std::int64_t bytes);

// The real program, started in a folder the test chooses. Every folder the
// test makes is removed afterwards; a place of the script is left as it is.
class FaultTest : public ProgramTest {
protected:
    void SetUp() override {}
    void TearDown() override;

    // The path of the place; skips the test with the script's reason when
    // the place is missing (the caller returns when IsSkipped()).
    void requirePlace(const std::string& name, std::string& path);

    // A new empty folder inside parent (the temporary folder when empty).
    std::string makeFolder(const std::string& parent = "");

    // Whether the program's process is still alive.
    bool programIsRunning() const;

    // Waits for a failure box, reads it and presses OK; an empty text when
    // none came within boxTimeout (then the test fails, saying whether the
    // program ended). Every fault here is met within a second of Start.
    std::string answerFailure();

    // Waits for the result box and the title of a finished job, answers the
    // box and waits for the worker; the box's first line, the count.
    std::string finishJob();

    // The result box's first line for the pairs of a report.
    std::string countLine(const std::string& report) const;

    // Moves the program's current directory to folder as the user would: by
    // picking folder\reportName in the save dialog of "...". Only while no
    // worker runs.
    void chooseReportIn(const std::string& folder, const std::string& reportName);

    // Runs a job with limit and checks that it finishes with no failure box
    // and leaves the report and the backing file in folder byte for byte as
    // the reference has them.
    void expectExactJob(const std::string& folder, const std::string& reportName,
                        std::int64_t limit);

    std::vector<std::string> foldersMade;
};

// The content of a file; empty when it cannot be read.
std::string fileIn(const std::string& folder, const std::string& name);

// The size of a file of folder; -1 when there is none.
long long sizeIn(const std::string& folder, const std::string& name);
