// The pointers of the retried file calls and of the worker's thread, set to
// the system's functions; the other seams of engine/seams.h are defined
// beside the code that calls them.
#include "engine/seams.h"

decltype(&DeleteFileA) deleteFileSeam = DeleteFileA;
decltype(&CreateFileA) createFileSeam = CreateFileA;
decltype(&FlushViewOfFile) flushViewSeam = FlushViewOfFile;
decltype(&CreateThread) createThreadSeam = CreateThread;
