// How the worker tells the user that a file of the job failed: one box with a
// fixed text, the file's name where there is one, an empty line, "ERROR " and
// the system's error code. The box blocks only the worker; the dialog goes on.
// Tests point showFailureSeam at a collector, so that no box waits for a click.
#pragma once

#include <string>
#include <windows.h>

#include "engine/seams.h"

// fixedText, name, CR LF twice, "ERROR " and the code as formatErrorCode
// writes it (with its leading blank, so two blanks follow "ERROR").
std::string failureText(const char* fixedText, const char* name, DWORD code);

// The box itself: the default caption, an OK button, no icon, no owner window.
void showFailureBox(const std::string& text);
