// The worker's file calls must never stop to ask the user about a drive
// without a medium or a file that cannot be found: each such call runs with
// the system's error boxes switched off, and the previous mode comes back
// right after it, so the rest of the program keeps the system's behaviour.
#pragma once

#include "convert/error_mode.h"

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
