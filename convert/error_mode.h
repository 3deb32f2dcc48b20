// File calls that must never ask the user anything: the system's boxes for
// critical errors and for files that cannot be found are switched off for the
// length of one call, and the previous mode is restored right after it.
#pragma once

#include <windows.h>

// Switches the boxes off; returns the mode to give back to restoreErrorMode.
UINT quietErrorMode();

void restoreErrorMode(UINT previousMode);
