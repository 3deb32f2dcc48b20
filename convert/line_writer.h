// One line of a text file, handed to the system at once, with no buffer.
#pragma once

#include <string_view>
#include <windows.h>

#include "convert/seams.h"

// Writes text in one request and CR LF in a second, each with the system's
// critical-error boxes off. Returns false when either request failed or was
// short; neither is repeated.
bool writeLine(HANDLE file, std::string_view text);
