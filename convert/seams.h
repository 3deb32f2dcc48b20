// Every system call of the conversions that a test may replace, listed once in
// convert/seam_list.h and declared here from that list (Win32 only).
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#define SEAM(type, name, programValue) extern type name;
#include "convert/seam_list.h"
#undef SEAM
