// Every system call of the conversions that a test may replace.
#pragma once

#include <windows.h>

// Hands each write request of a line to the system: WriteFile, unless a test
// makes the system take fewer bytes than asked, which only a full disk does
// to a file.
extern decltype(&WriteFile) writeFileSeam;
