// Every function of the program's dialog that a test may replace.
#pragma once

#include <windows.h>

// The body of each job's worker thread: computationThread, unless a test puts
// a stand-in worker in its place.
extern LPTHREAD_START_ROUTINE workerThreadBodySeam;
