// The error mode around the worker's file calls and the report's write
// requests, so that a drive without a medium makes a call fail quietly
// instead of stopping the job with a box.
#include "convert/quiet_call.h"

UINT quietErrorMode() {
    return SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void restoreErrorMode(UINT previousMode) {
    SetErrorMode(previousMode);
}
