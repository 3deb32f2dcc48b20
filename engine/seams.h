// Every function of the engine that a test may replace, declared from
// engine/seam_list.h, where a reader sees at once what a test can swap and
// why; each name ends in Seam, so that the call shows it too. Each is a plain
// pointer that holds the program's own function (or nothing) unless a test
// has replaced it, which tests do only through SeamGuard
// (tests/support/seam_guard.h).
#pragma once

#include <string>

#include "engine/sieve_batches.h"

// The seams' types that are not a system function's.
using SieveBatchHook = void (*)();
using SegmentSizesChooser = SegmentSizes (*)();
#ifdef _WIN32
#include <windows.h>

using LocalTimeReader = void(WINAPI*)(LPSYSTEMTIME);
using FailureMessageSink = void (*)(const std::string& text);
using RetryPause = void (*)(DWORD milliseconds);
#endif

#define SEAM(type, name, programValue) extern type name;
#include "engine/seam_list.h"
#undef SEAM
