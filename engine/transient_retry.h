// On Windows a virus scanner, an indexer or a backup agent often opens a file
// the moment it is created or deleted and holds it for a few milliseconds.
// A delete, create or open of the job's files in that moment fails although
// nothing is wrong with them, and FlushViewOfFile can meet the system writing
// the same pages. Such calls are tried again for about half a second before
// the failure counts; every other failure counts at once, and one that lasts
// gets the same message and code as on its first try.
#pragma once

#include <windows.h>

#include "engine/seams.h"

// Tries in all, and the pause between two of them: about half a second.
constexpr int transientTries = 10;
constexpr DWORD transientPauseMilliseconds = 50;

// Sleeps for the pause.
void sleepBeforeRetry(DWORD milliseconds);

// A delete, create or open that another program's hold can fail for a
// moment: a sharing violation, access denied (a delete of the file is still
// pending) or a lock violation.
bool isTransientFileError(DWORD code);

// A write-back that can fail for a moment: a lock violation only.
bool isTransientFlushError(DWORD code);

// Makes attempt until it succeeds, fails with a code that isTransient does not
// accept, or has been made transientTries times, with the pause in between.
// attempt makes the system call once, stores its GetLastError value in code
// straight after a failure, and returns whether the call succeeded; code then
// holds the last failure's code.
template <typename Attempt>
bool retryWhileTransient(bool (*isTransient)(DWORD), DWORD& code, Attempt attempt) {
    bool succeeded = attempt();
    for (int tries = 1; !succeeded && tries < transientTries && isTransient(code); ++tries) {
        pauseBeforeRetrySeam(transientPauseMilliseconds);
        succeeded = attempt();
    }
    return succeeded;
}
