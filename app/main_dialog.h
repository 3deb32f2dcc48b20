// The callback of the main dialog: the commands of the buttons, the 50 ms
// progress tick and the conclusion of a job. It is the only place where the
// user interface and the worker meet.
#pragma once

#include <windows.h>

#include "app/seams.h"

// Nonzero for a message it handled, 0 to leave it to the default handling.
INT_PTR mainDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
