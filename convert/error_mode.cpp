// The error mode around file calls of the worker, so that a drive without a
// medium makes a call fail quietly instead of stopping the job with a box.
#include "convert/error_mode.h"

UINT quietErrorMode() {
    return SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void restoreErrorMode(UINT previousMode) {
    SetErrorMode(previousMode);
}
