// Reads and answers the system's save-file dialog that the "..." button opens
// in the program's process. The controls are found by the ids of the
// Explorer-style layout (file name cmb13, file types cmb1), with a search by
// class as a fallback, since only the dialog's settings are the program's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/driver.h"

// The caption the program gives its save dialog.
extern const char* const saveDialogCaption;

// Waits for the program's save dialog.
HWND waitForSaveDialog(const ProgramRun& run, DWORD timeoutMs);

// The text of the file-name field.
std::string proposedFileName(HWND saveDialog);

// The descriptions in the file-type list, in order, and the selected index.
std::vector<std::string> fileTypes(HWND saveDialog);
int selectedFileType(HWND saveDialog);

// Enters a file name and confirms it, as Save would; false when the name or
// the confirmation did not reach the dialog.
[[nodiscard]] bool confirmFileName(HWND saveDialog, const std::string& name);

// The edit box of the file-name field, for the sentinel (waitForSentinel).
HWND saveDialogEditBox(HWND saveDialog);

// Cancels the dialog; false when the request could not be posted.
[[nodiscard]] bool cancelSaveDialog(HWND saveDialog);

// Waits until the dialog is gone.
bool waitForSaveDialogGone(HWND saveDialog, DWORD timeoutMs);
