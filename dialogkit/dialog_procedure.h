// The toolkit's own dialog procedure: every dialog is created with it
// (dialog_template.cpp), and during a modal run it hands the dialog's
// messages to the program's callback (modal_run.cpp). For the toolkit only;
// the program codes against dialogkit.h.
#pragma once

#include <windows.h>

INT_PTR CALLBACK toolkitDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
