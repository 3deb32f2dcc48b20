// The engine's seams, one entry each: SEAM(type, name, program value). A seam
// exists only by its entry: engine/seams.h declares it, engine/seams.cpp
// defines it with its program value, and the test main checks after each
// test that it holds that value again (tests/support/seam_check.cpp). Each
// includer defines SEAM first, so this file has no include guard.

// Built in both trees.

// Called after each batch of the sieve, once sieveCursor holds the base of
// the batch's last block and before the halt flag is read; tests raise the
// halt flag from here. Null (nothing called) in the program.
SEAM(SieveBatchHook, afterSieveBatchSeam, nullptr)

// The segment sizes of a sieve, read at its start: segmentSizesOfThisMachine
// (engine/sieve.h), unless a test or a benchmark forces sizes of its own.
SEAM(SegmentSizesChooser, segmentSizesSeam, segmentSizesOfThisMachine)

// Built in the Windows tree only.
#ifdef _WIN32

// The job's clock: GetLocalTime, unless a test feeds its own readings.
SEAM(LocalTimeReader, readLocalTimeSeam, GetLocalTime)

// The message box of a failed file: showFailureBox, unless a test collects
// the texts so that no box waits for a click.
SEAM(FailureMessageSink, showFailureSeam, showFailureBox)

// The file calls that are tried again on a transient failure, through which
// a test makes them fail with a chosen code a chosen number of times.
SEAM(decltype(&DeleteFileA), deleteFileSeam, DeleteFileA)              // deletes the old backing file
SEAM(decltype(&CreateFileA), createFileSeam, CreateFileA)              // the backing file and the report
SEAM(decltype(&FlushViewOfFile), flushViewSeam, FlushViewOfFile)       // writes the view back

// The free space that the zero fill reads before it writes: a test gives a
// disk that claims more room than it has, as a disk that another program
// fills meanwhile does, so that the zeros themselves meet the full disk.
SEAM(decltype(&GetDiskFreeSpaceExA), diskFreeSpaceSeam, GetDiskFreeSpaceExA)

// The pause between two tries of such a call: sleepBeforeRetry, unless a test
// counts the pauses instead of sleeping them.
SEAM(RetryPause, pauseBeforeRetrySeam, sleepBeforeRetry)

// The system's list of processors and caches, from which the sieve's
// segment sizes are chosen: GetLogicalProcessorInformation, unless a test
// gives canned answers.
SEAM(decltype(&GetLogicalProcessorInformation), readProcessorInformationSeam,
     GetLogicalProcessorInformation)

// Makes each job's worker thread: CreateThread, unless a test makes the
// system refuse the thread, or lets it run to its end before the call returns.
SEAM(decltype(&CreateThread), createThreadSeam, CreateThread)
#endif
