// One line of a text file, handed to the system at once, with no buffer:
// the text and then CR LF, two system write requests, so that each line is in
// the file when writeLine returns and a job that is stopped leaves every line
// it found. Defined here, inline: the report's writer makes millions of these
// lines, and with the writer inside it each line's requests come from that
// one function, a call and a return fewer between them; under Wine that took
// 1-2.5 % off the 32-bit program's job.
#pragma once

#include <string_view>
#include <windows.h>

#include "convert/quiet_call.h"
#include "convert/seams.h"

namespace line_writer_detail {
inline constexpr char lineEnd[2] = {'\r', '\n'};

// What a line's requests have done so far: whether every byte went out, and
// the code of the last request that failed. The code is read only when a
// request fails: clearing the last error before every line, to tell a
// failure's own code from an older one, costs a call per line, and under
// Wine that is some 20 ns, a tenth of the job's time above its floor.
struct LineOutcome {
    bool whole = true;
    DWORD code = ERROR_SUCCESS;
};

// One write request with the error boxes off. The mode calls are written out
// rather than passed a lambda: the job makes millions of these requests, and
// the lambda's captures, handed over in memory, cost tens of nanoseconds a
// request.
inline void writeRequest(HANDLE file, const char* bytes, DWORD count, LineOutcome& outcome) {
    DWORD written = 0;
    UINT previousMode = quietErrorMode();
    BOOL succeeded = writeFileSeam(file, bytes, count, &written, nullptr);
    if (!succeeded) outcome.code = GetLastError();
    restoreErrorMode(previousMode);
    if (!succeeded || written != count) outcome.whole = false;
}
}  // namespace line_writer_detail

// Writes text in one request and CR LF in a second, each with the system's
// critical-error boxes off. Returns ERROR_SUCCESS when both went out whole;
// otherwise the code of the last request that failed, or ERROR_DISK_FULL when
// the only fault was a short write. Neither request is repeated.
inline DWORD writeLine(HANDLE file, std::string_view text) {
    using namespace line_writer_detail;
    LineOutcome outcome;
    if (!text.empty()) writeRequest(file, text.data(), static_cast<DWORD>(text.size()), outcome);
    // The line end is tried even when the text failed.
    writeRequest(file, lineEnd, sizeof lineEnd, outcome);
    if (outcome.whole) return ERROR_SUCCESS;
    // A short write that the system calls a success sets no code; the usual
    // cause is a full disk.
    return outcome.code != ERROR_SUCCESS ? outcome.code : ERROR_DISK_FULL;
}
