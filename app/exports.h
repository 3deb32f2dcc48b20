// The two functions the executable exports by name. Both use the Win32
// calling convention with one argument (4 bytes on the stack in the 32-bit
// program, a register in the 64-bit one) and return a double, which the i686
// ABI hands back in the x87 register st(0) and x86-64 in xmm0;
// exports.def.in gives them their undecorated names and ordinals.
#pragma once

#include <windows.h>

#include <oleauto.h>

// Initialises the common-control classes of the ICC_ set (0: the eight
// classes of 0xFF) and returns the version of COMCTL32.DLL as major +
// minor / 100, or 0 when the library cannot be loaded.
extern "C" double __stdcall INITCOMCTL32(DWORD classes);

// The file version of the named file in the system directory as major +
// minor / 100, or 0. The name is a BSTR holding ANSI bytes (as made by
// SysAllocStringByteLen); the function owns it and frees it.
extern "C" double __stdcall GETSYSFILEVER(BSTR name);
