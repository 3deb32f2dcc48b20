// Every function of the program's dialog that a test may replace, listed once
// in app/seam_list.h and declared here from that list (Win32 only).
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#define SEAM(type, name, programValue) extern type name;
#include "app/seam_list.h"
#undef SEAM
