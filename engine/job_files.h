// The two files of a job: the report the user named and the backing file of
// the bitmap. Both are resolved to full paths when Start is accepted, on the
// main thread, because the save dialog may move the current directory while a
// job runs. The globals are plain pointers to heap text: nothing here has a
// destructor that could run at exit while the worker still reads it.
#pragma once

// Name of the backing file of the bitmap, relative to the current directory.
extern const char* const bitmapFileName;
// The report's name exactly as the user typed it; the failure messages show it.
extern char* outputPath;
// Full path of the report file that the job opens.
extern char* reportFilePath;
// Full path of the backing file that the job creates and maps.
extern char* bitmapFilePath;

// Stores the typed report name and resolves both names against the current
// directory. Call on the main thread while no worker runs, before the worker
// is created: it frees the texts of the previous job.
void prepareJobFiles(const char* typedOutputPath);
