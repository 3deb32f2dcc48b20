// The report file: created or cut to nothing, written line by line, closed
// after the last line; and a report that fails is told to the user once per
// job while the lines go on being tried.
#include <gtest/gtest.h>

#include <string>

#include "convert/line_writer.h"
#include "engine/report_file.h"
#include "tests/engine/file_faults.h"
#include "tests/engine/job_test_support.h"

namespace {
using ReportFileTest = ScratchFolderTest;

void writeText(const char* text) {
    writeReportLine(text, std::char_traits<char>::length(text));
}

// Takes half of each write request and calls it a success, as a full disk
// does with its last block; nothing short of a full disk makes a file do it.
BOOL WINAPI writeHalf(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                      LPOVERLAPPED overlapped) {
    return WriteFile(file, bytes, count / 2, written, overlapped);
}

void writeTextShort(const char* text) {
    SeamGuard<decltype(writeFileSeam)> halfTaken(writeFileSeam, writeHalf);
    writeText(text);
}

// Text in a page that cannot be read: its write request fails, the line end's does not.
struct UnreadableText {
    char* page = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_NOACCESS));
    ~UnreadableText() { VirtualFree(page, 0, MEM_RELEASE); }

    // The code the system gives for such a write (Windows and Wine differ).
    DWORD writeErrorCode() const {
        HANDLE file = CreateFileA("probe.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, page, 16, &written, nullptr);
        DWORD code = GetLastError();
        CloseHandle(file);
        return code;
    }
};
}  // namespace

TEST_F(ReportFileTest, oldContentIsReplacedByTheLinesWritten) {
    writeFileBytes("Out.txt", std::string(1000, 'x'));
    openReportFile("Out.txt", "Out.txt");
    writeText("3 5");
    writeText("5 7");
    // Shared with nobody while open, not even a reader.
    HANDLE reader = CreateFileA("Out.txt", GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Emptied by the open, not only cut by the close: a program closed
    // during its job leaves none of the old lines after the new ones.
    EXPECT_EQ(fileSize("Out.txt"), 10);
    closeReportFile();
    EXPECT_EQ(hReportFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fileBytes("Out.txt"), "3 5\r\n5 7\r\n");
    EXPECT_TRUE(collectedFailures.empty());
}

TEST_F(ReportFileTest, reportThatCannotBeOpenedIsToldOnceAndWritesNothing) {
    HANDLE probe = CreateFileA("missing\\Out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD expectedCode = GetLastError();
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE);

    openReportFile("missing\\Out.txt", "missing\\Out.txt");
    writeText("3 5");
    writeText("5 7");
    closeReportFile();
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0],
              "Failed to open missing\\Out.txt\r\n\r\nERROR  " + std::to_string(expectedCode));
    EXPECT_EQ(fileSize("missing\\Out.txt"), -1);
}

// A failed line leaves nothing, not even the line end that did go out, so
// the report holds whole lines only.
TEST_F(ReportFileTest, firstFailedWriteOfAJobIsToldOnceAndLaterLinesAreStillWritten) {
    UnreadableText unreadable;
    ASSERT_NE(unreadable.page, nullptr);
    DWORD expectedCode = unreadable.writeErrorCode();
    openReportFile("Out.txt", "typed name");
    writeText("3 5");
    writeReportLine(unreadable.page, 16);
    writeReportLine(unreadable.page, 16);
    writeText("5 7");
    closeReportFile();
    EXPECT_EQ(fileBytes("Out.txt"), "3 5\r\n5 7\r\n");
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0],
              "Failed to write to typed name\r\n\r\nERROR  " + std::to_string(expectedCode));

    // The next job tells it again, and cuts its report where its own last
    // whole line ended, not the previous job's.
    openReportFile("Out.txt", "typed name");
    writeReportLine(unreadable.page, 16);
    closeReportFile();
    EXPECT_EQ(collectedFailures.size(), 2u);
    EXPECT_EQ(fileBytes("Out.txt"), "");
}

// A short write sets no code of its own: the user is told of a full disk,
// once, and the torn line is gone even when it was the last one. The report
// written over is an old one, whose open leaves a code of its own (183, the
// file existed) as the last error: not the write's to tell.
TEST_F(ReportFileTest, shortWriteIsToldOnceAsAFullDiskAndCutOff) {
    writeFileBytes("Out.txt", "old report\r\n");
    openReportFile("Out.txt", "typed name");
    writeText("3 5");
    writeTextShort("5 7");
    writeText("11 13");
    writeTextShort("17 19");
    closeReportFile();
    EXPECT_EQ(fileBytes("Out.txt"), "3 5\r\n11 13\r\n");
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0], "Failed to write to typed name\r\n\r\nERROR  112");
}

TEST_F(ReportFileTest, closingAReportThatDidNotOpenDoesNothing) {
    openReportFile("", "");
    EXPECT_EQ(hReportFile, INVALID_HANDLE_VALUE);
    closeReportFile();
    EXPECT_EQ(hReportFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(collectedFailures.size(), 1u);
}
