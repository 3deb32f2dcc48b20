// Every function of the engine that a test may replace, in one place, so that
// a reader sees at once what a test can swap; each name ends in Seam, so that
// the call shows it too. Each is a plain pointer that holds the program's own
// function (or nothing) unless a test has replaced it, which tests do only
// through SeamGuard (tests/support/seam_guard.h); the test main fails a test
// that leaves one replaced.
#pragma once

#include <cstddef>
#include <string>

#include "engine/sieve_batches.h"

// Called after each batch of the sieve, once sieveCursor holds the base of
// the batch's last block and before the halt flag is read; tests raise the
// halt flag from here. Null (nothing called) in the program.
using SieveBatchHook = void (*)();
extern SieveBatchHook afterSieveBatchSeam;

// The segment sizes of a sieve, read at its start: segmentSizesOfThisMachine
// (engine/sieve.h), unless a test or a benchmark forces sizes of its own.
using SegmentSizesChooser = SegmentSizes (*)();
extern SegmentSizesChooser segmentSizesSeam;

#ifdef _WIN32
#include <windows.h>

// The job's clock: GetLocalTime, unless a test feeds its own readings.
using LocalTimeReader = void(WINAPI*)(LPSYSTEMTIME);
extern LocalTimeReader readLocalTimeSeam;

// The message box of a failed file: showFailureBox, unless a test collects
// the texts so that no box waits for a click.
using FailureMessageSink = void (*)(const std::string& text);
extern FailureMessageSink showFailureSeam;

// The file calls that are tried again on a transient failure, through which
// a test makes them fail with a chosen code a chosen number of times.
extern decltype(&DeleteFileA) deleteFileSeam;       // deletes the old backing file
extern decltype(&CreateFileA) createFileSeam;       // the backing file and the report
extern decltype(&FlushViewOfFile) flushViewSeam;    // writes the view back

// The system's list of processors and caches, from which the sieve's
// segment sizes are chosen: GetLogicalProcessorInformation, unless a test
// gives canned answers. Defined in engine/cache_sizes.cpp.
extern decltype(&GetLogicalProcessorInformation) readProcessorInformationSeam;

// Makes each job's worker thread: CreateThread, unless a test makes the
// system refuse the thread, or lets it run to its end before the call returns.
extern decltype(&CreateThread) createThreadSeam;

// The pause between two tries of such a call: sleepBeforeRetry, unless a test
// counts the pauses instead of sleeping them.
using RetryPause = void (*)(DWORD milliseconds);
extern RetryPause pauseBeforeRetrySeam;
#endif
