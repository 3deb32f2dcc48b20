// The one launch and the one end of a job's worker thread. Start, the tests
// and the benchmarks start every worker through launchWorker, and every
// worker body, the job's and the tests' stand-ins, ends with endWorker: so
// the claim of workerActive and the hand-over to the dialog are written once.
#pragma once

#include <windows.h>

// Claims workerActive, creates the thread with body (createThreadSeam), and
// lowers it to idle priority, so that the dialog stays quick while the worker
// computes; its handle is closed at once, since nothing waits for it. When no
// thread can be made the claim is released again, so that Stop still
// concludes that job. Call it once Start has set up the job (beginJob and the
// files); true when the thread exists.
bool launchWorker(LPTHREAD_START_ROUTINE body);

// The worker's last two stores, both releases: haltFlag = 1 (the job is over;
// every result is in place), then workerActive = 0 (the thread touches
// nothing shared any more, so a new job may start).
void endWorker();
