// The wheel bitmap is not allocated: it lives in the backing file "~data.tmp"
// and is reached through one read-write view of it, so its pages belong to the
// system's file cache. This is the whole life of that file within a job:
// createBitmapFile makes it zero-filled at the size the limit demands,
// openBitmapFile maps it (bitmapBase, declared with the bitmap, points at the
// view), closeBitmapFile writes the view back and releases it. The file stays
// on disk afterwards, holding the final bitmap. All of it runs on the worker.
#pragma once

#include <cstdint>
#include <windows.h>

// Handle of the open backing file; INVALID_HANDLE_VALUE while none is open.
extern HANDLE hBitmapFile;
// The mapping object over hBitmapFile; null while none exists.
extern HANDLE hBitmapMapping;
// Size of the open file as read back from it: the length of the view and of
// the write-back. 64 bits wide, so a file of 4 GiB or more is never taken for
// a small one.
extern std::uint64_t bitmapSize;

// Deletes an old file at bitmapFilePath and makes a new one of
// bitmapByteCount(limit) zero bytes. Reports nothing: a file that could not
// be made shows up as a failure of openBitmapFile.
void createBitmapFile();

// Opens and maps path in one view of exactly bitmapByteCount(limit) bytes.
// Returns 1 when mapped; 0 after showing the failure message, which names the
// file as shownName, with nothing left open.
std::int16_t openBitmapFile(const char* path, const char* shownName);

// Writes the view back (a failure is shown), then unmaps it and closes both
// handles. Only after openBitmapFile returned 1.
void closeBitmapFile();

// Cuts an open file to nothing and writes byteCount zeros into it, every one
// of them, so that the disk holds the whole bitmap before it is mapped. A
// file that an earlier job left and that could not be deleted therefore
// starts zero-filled too. path is where the file lies: when its volume has
// fewer bytes free for this account than byteCount, nothing is written. Returns
// false when any step failed or the disk has too little room; the file is
// then left empty, also when its zeros did not all fit (a full disk).
bool zeroFillFile(HANDLE file, const char* path, std::int64_t byteCount);

// Whether a view of byteCount bytes could ever be mapped: it must fit the
// process's user address space (about 2 GiB for a 32-bit process, 128 TiB
// for a 64-bit one), which
// also keeps it within SIZE_T, the length argument of MapViewOfFile, so that
// no size is ever cut to its low bits. A bigger bitmap is refused before the
// system is asked, with ERROR_NOT_ENOUGH_MEMORY.
bool fitsOneView(std::int64_t byteCount);
