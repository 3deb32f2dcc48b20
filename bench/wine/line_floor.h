// The floor under a whole job: the report contract puts each line in the file
// when its write returns (two write requests, the text and CR LF, each with
// the system's error boxes off, no buffer), so no job can take less than
// those requests alone. The floor makes exactly those requests, and nothing
// else inside its clock: every line is in memory before the clock starts, the
// file is opened before and closed after it, and the requests come from an
// idle-priority worker while the first thread waits, as the job's do (a
// process with a second thread pays more per request: Linux then counts each
// request's reference to the file and locks its position).
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

// A report's lines as the floor writes them: the file's bytes, and each
// line's length without its CR LF (a line of the report is at most 41 bytes).
struct ReportLines {
    std::vector<char> bytes;
    std::vector<std::uint8_t> lengths;
};

// Reads the report at path whole; empty when it cannot be read.
ReportLines readReportLines(const std::string& path);

// The ways of making the requests that floor_ways_benchmark compares. Each
// makes two requests per line, each inside the quiet error mode.
enum class FloorWay {
    lineWriter,      // the program's writeLine (convert/line_writer.h)
    plainRequests,   // WriteFile, SetErrorMode before and after each, written out here
    threadMode,      // WriteFile, SetThreadErrorMode before and after each
    systemRequests,  // NtWriteFile, SetErrorMode before and after each
};
constexpr FloorWay fastestFloorWay = FloorWay::plainRequests;
const char* floorWayName(FloorWay way);

// How the floor's file is opened, outside the clock.
enum class FloorOpening {
    asTheReport,  // CREATE_ALWAYS over the file an earlier floor left, as each job but the first
    freshFile,    // deleted first, then created
};

// Writes lines to floorPath on an idle-priority worker and returns the
// seconds the requests took; -1 when the file or the worker could not be made.
double timeLineFloor(const ReportLines& lines, const std::string& floorPath,
                     FloorWay way = fastestFloorWay,
                     FloorOpening opening = FloorOpening::asTheReport);

// One line by the floor's requests (the text, then CR LF, each inside the
// quiet error mode), as timeLineFloor writes each line.
void writeFloorLine(HANDLE file, const char* text, std::size_t length);

// Runs body(parameter) on a new thread at idle priority, as the job's worker
// runs, and waits for it; false when no thread could be made.
bool runOnIdleWorker(LPTHREAD_START_ROUTINE body, void* parameter);

// Seconds on the performance counter since start.
double secondsSince(long long start);

// The performance counter now.
long long counterNow();

// The median of values, the mean of the middle two for an even count.
double median(std::vector<double> values);
