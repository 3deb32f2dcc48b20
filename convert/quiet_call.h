// File calls that must never stop to ask the user anything, such as about a
// drive without a medium or a file that cannot be found: each such call runs
// with the system's boxes for critical errors and for files that cannot be
// found switched off, and the previous mode comes back right after it, so the
// rest of the program keeps the system's behaviour. The calls that go
// through quietly: the deletion, creation, sizing and closing of the backing
// file (createBitmapFile), and every call on the report (its opening, the
// line writer's write requests, its closing). The calls of openBitmapFile
// and closeBitmapFile do not: opening the backing file that createBitmapFile
// left, mapping and viewing it, and giving it all back run in the mode the
// program has.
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
