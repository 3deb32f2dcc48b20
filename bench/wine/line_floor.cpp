// The floor of a report's write requests, timed on the performance counter.
#include "bench/wine/line_floor.h"

#include <algorithm>
#include <string_view>
#include <windows.h>
#include <winternl.h>

#include "convert/fpu_precision.h"
#include "convert/line_writer.h"
#include "convert/quiet_call.h"

namespace {
// The quiet mode as one thread's own, for the way the program does not take.
constexpr DWORD threadQuietMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
const char lineEnd[2] = {'\r', '\n'};

using NtWriteFileCall = NTSTATUS(NTAPI*)(HANDLE, HANDLE, PIO_APC_ROUTINE, PVOID, PIO_STATUS_BLOCK,
                                         PVOID, ULONG, PLARGE_INTEGER, PULONG);

// Sets and restores the error mode around each request, so both switches are part of the time
// measured.
void plainRequest(HANDLE file, const char* bytes, DWORD count) {
    DWORD written = 0;
    UINT previous = quietErrorMode();
    WriteFile(file, bytes, count, &written, nullptr);
    restoreErrorMode(previous);
}

// As plainRequest, but SetThreadErrorMode changes the mode of the calling thread alone and leaves
// the process's mode as it was.
void threadModeRequest(HANDLE file, const char* bytes, DWORD count) {
    DWORD written = 0;
    DWORD previous = 0;
    SetThreadErrorMode(threadQuietMode, &previous);
    WriteFile(file, bytes, count, &written, nullptr);
    SetThreadErrorMode(previous, nullptr);
}

// Null until timeLineFloor looks it up, which it does before it starts a worker that calls it.
NtWriteFileCall ntWriteFile = nullptr;

void systemRequest(HANDLE file, const char* bytes, DWORD count) {
    IO_STATUS_BLOCK status{};
    UINT previous = quietErrorMode();
    // The file is opened without the overlapped flag, so a null offset writes at the current
    // position and the call returns with the request done.
    ntWriteFile(file, nullptr, nullptr, nullptr, &status, const_cast<char*>(bytes), count, nullptr,
                nullptr);
    restoreErrorMode(previous);
}

// A line in two requests, each made by request.
template <void (*request)(HANDLE, const char*, DWORD)>
void requestLine(HANDLE file, const char* text, std::size_t length) {
    // An empty line makes one request, for its line end alone.
    if (length != 0) request(file, text, static_cast<DWORD>(length));
    request(file, lineEnd, sizeof lineEnd);
}

void lineByLineWriter(HANDLE file, const char* text, std::size_t length) {
    writeLine(file, std::string_view(text, length));
}

// Walks the report's bytes by the lengths: with lengths 5 and 7 the second line starts at offset 7
// and a third at 16.
void writeAllLines(HANDLE file, const ReportLines& lines,
                   void (*writeOneLine)(HANDLE, const char*, std::size_t)) {
    const char* text = lines.bytes.data();
    for (std::uint8_t length : lines.lengths) {
        writeOneLine(file, text, length);
        // Steps over the line end kept in the bytes, since the writers send their own.
        text += length + sizeof lineEnd;
    }
}

void writeLinesBy(FloorWay way, HANDLE file, const ReportLines& lines) {
    switch (way) {
    case FloorWay::lineWriter: writeAllLines(file, lines, lineByLineWriter); break;
    case FloorWay::plainRequests: writeAllLines(file, lines, writeFloorLine); break;
    case FloorWay::threadMode: writeAllLines(file, lines, requestLine<threadModeRequest>); break;
    case FloorWay::systemRequests: writeAllLines(file, lines, requestLine<systemRequest>); break;
    }
}

// Passed by pointer from timeLineFloor's stack to the worker; it stays valid because
// runOnIdleWorker returns only after the worker has ended.
struct FloorOrder {
    const ReportLines* lines;
    HANDLE file;
    FloorWay way;
    double seconds;
};

// With the x87 unit in its initial state, as the job's search has it (the
// job's word, then clearX87State): every request costs less so.
DWORD WINAPI floorWorker(LPVOID parameter) {
    auto* order = static_cast<FloorOrder*>(parameter);
    useExtendedPrecision();
    clearX87State();
    // The clock spans the writes alone; opening and closing the file happen outside it, in
    // timeLineFloor.
    long long start = counterNow();
    writeLinesBy(order->way, order->file, *order->lines);
    order->seconds = secondsSince(start);
    return 0;
}

// The floor's file, opened as openReportFile opens the report.
HANDLE openFloorFile(const std::string& path, FloorOpening opening) {
    // CREATE_ALWAYS empties a file that exists but keeps its directory entry; deleting it first
    // makes the entry new as well.
    if (opening == FloorOpening::freshFile) DeleteFileA(path.c_str());
    UINT previous = quietErrorMode();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    restoreErrorMode(previous);
    return file;
}
}  // namespace

long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double secondsSince(long long start) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The ticks are subtracted as integers before the conversion, so no precision is lost to a
    // large counter value; 17030000 ticks at 10000000 a second give 1.703.
    return static_cast<double>(counterNow() - start) / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy, so callers that pair values by position, as jobs with their floors, keep
// their order. There must be at least one value; of 4, 1, 3, 2 it returns 2.5, the mean of the
// middle two.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const char* floorWayName(FloorWay way) {
    switch (way) {
    case FloorWay::lineWriter: return "writeLine";
    case FloorWay::plainRequests: return "WriteFile, SetErrorMode";
    case FloorWay::threadMode: return "WriteFile, SetThreadErrorMode";
    case FloorWay::systemRequests: return "NtWriteFile, SetErrorMode";
    }
    return "?";
}

ReportLines readReportLines(const std::string& path) {
    ReportLines lines;
    HANDLE report = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size{};
    // A report that cannot be opened yields no lines.
    if (report == INVALID_HANDLE_VALUE) return lines;
    if (GetFileSizeEx(report, &size)) {
        lines.bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(report, lines.bytes.data(), static_cast<DWORD>(lines.bytes.size()), &read,
                      nullptr))
            read = 0;
        // Cut to what was really read, so that a failed read leaves no lines instead of zero
        // bytes.
        lines.bytes.resize(read);
    }
    CloseHandle(report);
    std::string_view bytes(lines.bytes.data(), lines.bytes.size());
    // Only text ended by a CR LF pair counts as a line: "ab", an empty line and an unended "cde"
    // give the lengths 2 and 0.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string_view::npos;
         start = end + 2)
        lines.lengths.push_back(static_cast<std::uint8_t>(end - start));
    return lines;
}

double timeLineFloor(const ReportLines& lines, const std::string& floorPath, FloorWay way,
                     FloorOpening opening) {
    if (way == FloorWay::systemRequests && !ntWriteFile)
        ntWriteFile = reinterpret_cast<NtWriteFileCall>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtWriteFile")));
    // The -1 stays in place when the worker cannot be started, so it reports failure just as an
    // unopened file does.
    FloorOrder order{&lines, openFloorFile(floorPath, opening), way, -1};
    if (order.file == INVALID_HANDLE_VALUE) return -1;
    runOnIdleWorker(floorWorker, &order);
    SetEndOfFile(order.file);
    CloseHandle(order.file);
    return order.seconds;
}

void writeFloorLine(HANDLE file, const char* text, std::size_t length) {
    requestLine<plainRequest>(file, text, length);
}

// Returns true once body has run to its end, whatever body itself returned; false means that it
// never ran.
bool runOnIdleWorker(LPTHREAD_START_ROUTINE body, void* parameter) {
    // Created suspended so that the idle priority is in force before the first instruction of
    // body.
    HANDLE worker = CreateThread(nullptr, 0, body, parameter, CREATE_SUSPENDED, nullptr);
    if (!worker) return false;
    SetThreadPriority(worker, THREAD_PRIORITY_IDLE);
    ResumeThread(worker);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    return true;
}
