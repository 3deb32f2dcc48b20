// File calls that must never stop to ask the user anything, such as about a
// drive without a medium or a file that cannot be found: each such call runs
// with the system's boxes for critical errors and for files that cannot be
// found switched off, and the previous mode comes back right after it, so the
// rest of the program keeps the system's behaviour. The worker's file calls
// that can meet such a drive or name go through quietly: deleting, creating
// and opening the files, and the line writer's write requests. Mapping and
// unmapping the view and closing handles (openBitmapFile, closeBitmapFile)
// do not: they touch no drive by name and ask nothing.
#pragma once

#include <windows.h>

// Switches the boxes off; returns the mode to give back to restoreErrorMode.
// Both are inline: the report's write requests pass here millions of times,
// and under Wine a call more per request shows in the job's time.
inline UINT quietErrorMode() { return SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

inline void restoreErrorMode(UINT previousMode) { SetErrorMode(previousMode); }

// Runs one system call with the error boxes off and returns its result.
// The call's own GetLastError value must be read inside the lambda: it is
// taken straight after the call, before the mode is restored.
template <typename SystemCall>
auto quietly(SystemCall call) {
    UINT previousMode = quietErrorMode();
    auto result = call();
    restoreErrorMode(previousMode);
    return result;
}
