// The retried file calls' pointers, set to the system's functions.
#include "engine/file_call_seams.h"

decltype(&DeleteFileA) deleteFileSeam = DeleteFileA;
decltype(&CreateFileA) createFileSeam = CreateFileA;
decltype(&FlushViewOfFile) flushViewSeam = FlushViewOfFile;
