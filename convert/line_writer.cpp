// Writes one line of a text file as two system write requests, the text and
// then CR LF, with no buffer: each line is in the file when writeLine returns,
// so a job that is stopped leaves every line it found.
#include "convert/line_writer.h"

#include "convert/quiet_call.h"

namespace {
const char lineEnd[2] = {'\r', '\n'};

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
}  // namespace

DWORD writeLine(HANDLE file, std::string_view text) {
    LineOutcome outcome;
    if (!text.empty()) writeRequest(file, text.data(), static_cast<DWORD>(text.size()), outcome);
    // The line end is tried even when the text failed.
    writeRequest(file, lineEnd, sizeof lineEnd, outcome);
    if (outcome.whole) return ERROR_SUCCESS;
    // A short write that the system calls a success sets no code; the usual
    // cause is a full disk.
    return outcome.code != ERROR_SUCCESS ? outcome.code : ERROR_DISK_FULL;
}
