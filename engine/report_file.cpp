// Opens, writes and closes the report, each call with the system's error
// boxes off, and turns the first failure of a job into one message. The
// create is tried again while another program holds the file for a moment.
#include "engine/report_file.h"

#include <cstdint>
#include <string_view>

#include "convert/line_writer.h"
#include "convert/quiet_call.h"
#include "engine/failure_message.h"
#include "engine/seams.h"
#include "engine/transient_retry.h"

HANDLE hReportFile = INVALID_HANDLE_VALUE;

namespace {
// The report's name as the messages show it, set by openReportFile.
const char* reportShownName = "";
// Whether this job has already told the user that its report failed.
bool reportFailureShown = false;
// Bytes of the whole lines in the report so far: where a failed line began.
std::int64_t reportWholeBytes = 0;

void reportFailureOnce(const char* fixedText, DWORD code) {
    if (reportFailureShown) return;
    reportFailureShown = true;
    showFailureSeam(failureText(fixedText, reportShownName, code));
}

// A line that failed may still have left some of its bytes (a full disk
// takes the text up to its last block, then refuses the line end): the file
// position goes back to where the line began, so that the next line, or the
// end that closing sets, comes after the last whole line.
void withdrawFailedLine() {
    LARGE_INTEGER lineStart;
    lineStart.QuadPart = reportWholeBytes;
    quietly([&] { return SetFilePointerEx(hReportFile, lineStart, nullptr, FILE_BEGIN); });
}
}  // namespace

void openReportFile(const char* path, const char* shownName) {
    reportShownName = shownName;
    reportFailureShown = false;
    reportWholeBytes = 0;
    DWORD code = ERROR_SUCCESS;
    bool opened = retryWhileTransient(isTransientFileError, code, [&] {
        return quietly([&] {
            hReportFile = createFileSeam(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
            code = GetLastError();
            return hReportFile != INVALID_HANDLE_VALUE;
        });
    });
    if (!opened) reportFailureOnce("Failed to open ", code);
}

void writeReportLine(const char* text, std::size_t length) {
    if (hReportFile == INVALID_HANDLE_VALUE) return;
    DWORD code = writeLine(hReportFile, std::string_view(text, length));
    if (code == ERROR_SUCCESS) {
        reportWholeBytes += static_cast<std::int64_t>(length) + 2;
        return;
    }
    withdrawFailedLine();
    reportFailureOnce("Failed to write to ", code);
}

void closeReportFile() {
    if (hReportFile == INVALID_HANDLE_VALUE) return;
    quietly([] { return SetEndOfFile(hReportFile); });
    quietly([] { return CloseHandle(hReportFile); });
    hReportFile = INVALID_HANDLE_VALUE;
}
