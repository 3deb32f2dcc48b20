// Opens, writes and closes the report, each call with the system's error
// boxes off, and turns the first failure of a job into one message.
#include "engine/report_file.h"

#include <string_view>

#include "convert/line_writer.h"
#include "engine/failure_message.h"
#include "engine/quiet_call.h"

HANDLE hReportFile = INVALID_HANDLE_VALUE;

namespace {
// The report's name as the messages show it, set by openReportFile.
const char* reportShownName = "";
// Whether this job has already told the user that its report failed.
bool reportFailureShown = false;

void reportFailureOnce(const char* fixedText, DWORD code) {
    if (reportFailureShown) return;
    reportFailureShown = true;
    showFailure(failureText(fixedText, reportShownName, code));
}
}  // namespace

void openReportFile(const char* path, const char* shownName) {
    reportShownName = shownName;
    reportFailureShown = false;
    DWORD code = ERROR_SUCCESS;
    hReportFile = quietly([&] {
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        code = GetLastError();
        return file;
    });
    if (hReportFile == INVALID_HANDLE_VALUE) reportFailureOnce("Failed to open ", code);
}

void writeReportLine(const char* text, std::size_t length) {
    if (hReportFile == INVALID_HANDLE_VALUE) return;
    // A write that succeeds leaves the last error alone, so it is cleared here
    // to tell a failed write's own code from an older one.
    SetLastError(ERROR_SUCCESS);
    if (writeLine(hReportFile, std::string_view(text, length))) return;
    DWORD code = GetLastError();
    // A short write that the system calls a success sets no code; the usual
    // cause is a full disk.
    if (code == ERROR_SUCCESS) code = ERROR_DISK_FULL;
    reportFailureOnce("Failed to write to ", code);
}

void closeReportFile() {
    if (hReportFile == INVALID_HANDLE_VALUE) return;
    quietly([] { return SetEndOfFile(hReportFile); });
    quietly([] { return CloseHandle(hReportFile); });
    hReportFile = INVALID_HANDLE_VALUE;
}
