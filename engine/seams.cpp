// The retried file calls' pointers, set to the system's functions; the other
// seams of engine/seams.h are defined beside the code that calls them.
#include "engine/seams.h"

decltype(&DeleteFileA) deleteFileSeam = DeleteFileA;
decltype(&CreateFileA) createFileSeam = CreateFileA;
decltype(&FlushViewOfFile) flushViewSeam = FlushViewOfFile;
