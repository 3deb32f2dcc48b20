// Writes one line of a text file as two system write requests, the text and
// then CR LF, with no buffer: each line is in the file when writeLine returns,
// so a job that is stopped leaves every line it found.
#include "convert/line_writer.h"

#include "convert/quiet_call.h"

namespace {
const char lineEnd[2] = {'\r', '\n'};

// One write request with the error boxes off; true when every byte went out.
// The mode calls are written out rather than passed a lambda: the job makes
// millions of these requests, and the lambda's captures, handed over in
// memory, cost tens of nanoseconds a request.
inline bool writeRequest(HANDLE file, const char* bytes, DWORD count) {
    DWORD written = 0;
    UINT previousMode = quietErrorMode();
    BOOL succeeded = writeFileSeam(file, bytes, count, &written, nullptr);
    restoreErrorMode(previousMode);
    return succeeded && written == count;
}
}  // namespace

bool writeLine(HANDLE file, std::string_view text) {
    bool complete = true;
    if (!text.empty()) {
        complete = writeRequest(file, text.data(), static_cast<DWORD>(text.size()));
    }
    // The line end is tried even when the text failed.
    bool endWritten = writeRequest(file, lineEnd, sizeof lineEnd);
    return complete && endWritten;
}
