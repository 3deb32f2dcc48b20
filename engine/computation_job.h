// The body of the worker thread that Start creates once per job: the clock,
// the backing file of the bitmap, the sieve, the report, the write-back, and
// at the end the hand-over to the dialog through haltFlag and workerActive.
#pragma once

#include <windows.h>

// Runs one job on the calling thread and returns 0; the parameter is unused.
// Before it is created, Start sets the shared globals and calls
// prepareJobFiles. Its last two stores, both releases, are haltFlag = 1 (the
// job is over; every result is in place) and then workerActive = 0 (the
// thread touches nothing shared any more, so a new job may start).
DWORD WINAPI computationThread(LPVOID unused);
