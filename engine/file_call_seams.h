// The file calls that are tried again on a transient failure, each reached
// through a pointer: a test points one at a stand-in that fails with a chosen
// code a chosen number of times, since no scanner's hold can be called up on
// demand. Each points at the system's own function unless a test replaced it.
#pragma once

#include <windows.h>

// Deletes the old backing file; DeleteFileA.
extern decltype(&DeleteFileA) deleteFileSeam;
// Creates or opens the backing file and creates the report; CreateFileA.
extern decltype(&CreateFileA) createFileSeam;
// Writes the bitmap's view back to the backing file; FlushViewOfFile.
extern decltype(&FlushViewOfFile) flushViewSeam;
