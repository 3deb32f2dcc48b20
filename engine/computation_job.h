// The body of the worker thread that Start creates once per job: the clock,
// the backing file of the bitmap, the sieve, the report, the write-back, and
// at the end the hand-over to the dialog through haltFlag and workerActive.
#pragma once

#include <windows.h>

// Runs one job on the calling thread and returns 0; the parameter is unused.
// Before it is launched (launchWorker), Start sets the shared globals and
// calls prepareJobFiles; it ends with endWorker (engine/worker_launch.h).
DWORD WINAPI computationThread(LPVOID unused);
