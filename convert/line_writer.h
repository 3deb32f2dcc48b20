// One line of a text file, handed to the system at once, with no buffer.
#pragma once

#include <string_view>
#include <windows.h>

#include "convert/seams.h"

// Writes text in one request and CR LF in a second, each with the system's
// critical-error boxes off. Returns ERROR_SUCCESS when both went out whole;
// otherwise the code of the last request that failed, or ERROR_DISK_FULL when
// the only fault was a short write. Neither request is repeated.
DWORD writeLine(HANDLE file, std::string_view text);
