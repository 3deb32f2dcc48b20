// The "..." button: the system's save-file dialog, filled from plain texts.
#pragma once

#include <string>
#include <windows.h>

// Shows the save-file dialog. The filter lists description|pattern pairs
// separated by "|"; an empty initial directory means the current one; an
// empty caption gives the system's own title. fileName and flags are read
// and written: fileName always comes back as the dialog's file-name buffer
// holds it. Returns nonzero when the user confirmed a name.
int promptSaveFile(HWND owner, const std::string& caption, std::string& fileName,
                   const std::string& initialDirectory, const std::string& filter,
                   const std::string& defaultExtension, DWORD& flags);

// The Browse command: proposes "Out.txt" and, when the user confirms, puts
// the chosen path into the output-file box. Always handled (returns 1).
INT_PTR browseForOutputFile(HWND dialog);
