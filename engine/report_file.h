// The report file of a job: every twin pair as one line, written the moment
// it is found. A report that cannot be opened or written does not stop the
// job (the pairs are still counted), but the user is told once per job, by
// a message from the worker, that the file does not hold the result.
#pragma once

#include <cstddef>
#include <windows.h>

// Handle of the open report; INVALID_HANDLE_VALUE while none is open.
extern HANDLE hReportFile;

// Opens path for writing only, with no sharing, creating it or cutting an
// existing one to length 0. On failure shows "Failed to open " with
// shownName and the system's code, and leaves no handle.
void openReportFile(const char* path, const char* shownName);

// The job's report line sink: writes text and CR LF to the open report.
// Without an open report it does nothing. The first failed or short write of
// a job shows "Failed to write to " with the report's name; whatever part of
// that line reached the file is cut off again, so that the report ends with
// a whole line. Later lines are still tried.
void writeReportLine(const char* text, std::size_t length);

// Sets the end of the file after the last line written and closes it; does
// nothing when the report did not open.
void closeReportFile();
