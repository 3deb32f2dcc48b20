// The room for one view in a process's address space, measured at run time:
// the largest piece the system will reserve there now. A 32-bit process has
// about 2 GiB, cut into pieces by the system's libraries, the program's own
// image, heaps and stacks, and where those lie differs between systems and
// from one start to the next; so no figure of one machine is kept.
#pragma once

#include <cstdint>
#include <windows.h>

// The largest number of bytes, in whole pages, that one reservation in the
// process gets now; found by reserving and releasing at once. The process
// handle needs PROCESS_VM_OPERATION (a process of our own, or this one).
std::int64_t largestReservable(HANDLE process);

// The largest limit whose bitmap, (limit + 29) / 30 + 1 bytes, is byteCount
// bytes long; the next limit needs one byte more.
std::int64_t largestLimitWithBitmapOf(std::int64_t byteCount);
