// Which failures of a file call are tried again, and the pause in between.
#include "engine/transient_retry.h"

void sleepBeforeRetry(DWORD milliseconds) {
    Sleep(milliseconds);
}

bool isTransientFileError(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
           code == ERROR_LOCK_VIOLATION;
}

bool isTransientFlushError(DWORD code) {
    return code == ERROR_LOCK_VIOLATION;
}
