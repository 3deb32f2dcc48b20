// The line-write floor of a report, timed on the performance counter.
#include "bench/wine/line_floor.h"

#include <cstring>
#include <string_view>
#include <vector>
#include <windows.h>

#include "convert/line_writer.h"

namespace {
// Carries one floor run's arguments in and its seconds out through the single pointer that a
// thread start allows. It points at the caller's strings, so they and the order itself must
// outlive the worker.
struct FloorOrder {
    const std::string* reportPath;
    const std::string* floorPath;
    double seconds;
};

DWORD WINAPI floorWorker(LPVOID parameter) {
    auto* order = static_cast<FloorOrder*>(parameter);
    order->seconds = timeLineFloor(*order->reportPath, *order->floorPath);
    return 0;
}

// Writes every whole line of bytes to floor and returns how many bytes of an
// unfinished last line are left over.
std::size_t writeWholeLines(HANDLE floor, std::string_view bytes) {
    std::size_t lineStart = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string_view::npos;
         end = bytes.find("\r\n", lineStart)) {
        writeLine(floor, bytes.substr(lineStart, end - lineStart));
        // Steps over the CR LF pair: for "ab\r\ncd" end is 2, the next line starts at 4, and 2
        // bytes are left over.
        lineStart = end + 2;
    }
    return bytes.size() - lineStart;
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
    return static_cast<double>(counterNow() - start) / static_cast<double>(frequency.QuadPart);
}

double timeLineFloor(const std::string& reportPath, const std::string& floorPath) {
    // Started before both files are opened and read after both are closed, so creating, cutting
    // and closing count as well as the writes.
    long long start = counterNow();
    HANDLE report = CreateFileA(reportPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    HANDLE floor = CreateFileA(floorPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    std::vector<char> chunk(1 << 20);
    std::size_t kept = 0;  // bytes of an unfinished line at the chunk's start
    DWORD read = 0;
    // Reads in behind the kept bytes, so a line cut by the chunk's end, even between CR and LF, is
    // whole on the next pass.
    while (ReadFile(report, chunk.data() + kept, static_cast<DWORD>(chunk.size() - kept), &read,
                    nullptr) &&
           read > 0) {
        std::size_t filled = kept + read;
        kept = writeWholeLines(floor, std::string_view(chunk.data(), filled));
        // The two ranges may overlap, hence memmove; it must follow the writes, whose views point
        // into this chunk.
        std::memmove(chunk.data(), chunk.data() + filled - kept, kept);
    }
    SetEndOfFile(floor);
    CloseHandle(floor);
    CloseHandle(report);
    return secondsSince(start);
}

double timeLineFloorOnWorker(const std::string& reportPath, const std::string& floorPath) {
    FloorOrder order{&reportPath, &floorPath, -1};
    // Suspended until its priority is set, so no part of the timing runs above idle.
    HANDLE worker = CreateThread(nullptr, 0, floorWorker, &order, CREATE_SUSPENDED, nullptr);
    if (!worker) return -1;
    SetThreadPriority(worker, THREAD_PRIORITY_IDLE);
    ResumeThread(worker);
    // The order lives on this stack frame, and its seconds are final only once the worker has
    // ended.
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    return order.seconds;
}
