// The start-up of the program up to the modal run, apart from WinMain so
// that the tests build the very dialog the program shows.
#pragma once

#include <windows.h>

// Initialises the common controls, creates the hidden main dialog with its
// title, icon (from the module's icon group IDI_MAIN) and eleven controls.
// Null when the dialog cannot be created; a missing control goes unnoticed.
HWND buildMainDialog(HINSTANCE module);
