// The room for one view in a process's address space, measured at run time:
// the largest piece the system will reserve there now. A 32-bit process has
// about 2 GiB (4 GiB when large-address-aware on a 64-bit system), a 64-bit
// one about 128 TiB, cut into pieces by the system's libraries, the program's own
// image, heaps and stacks, and where those lie differs between systems and
// from one start to the next; so no figure of one machine is kept.
#pragma once

#include <cstdint>
#include <windows.h>

// The largest number of bytes, in whole pages, that one reservation in the
// process gets now; in a 32-bit process found by reserving and releasing at
// once, in a 64-bit one read from the list of its free regions. The process
// handle needs PROCESS_VM_OPERATION and PROCESS_QUERY_INFORMATION (a process
// of our own, or this one).
std::int64_t largestReservable(HANDLE process);

// The bytes of this process's user address range as the system reports it:
// 2 GiB less 128 KiB, or 4 GiB less 128 KiB for a large-address-aware 32-bit
// program on 64-bit Windows (and Wine), 128 TiB less 128 KiB for a 64-bit
// program. The engine refuses any view beyond it before the system is asked.
std::int64_t userAddressRange();

// The largest limit whose bitmap, (limit + 29) / 30 + 1 bytes, is byteCount
// bytes long; the next limit needs one byte more.
std::int64_t largestLimitWithBitmapOf(std::int64_t byteCount);
