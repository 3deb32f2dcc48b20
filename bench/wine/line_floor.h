// The floor under a whole job: the report contract puts each line in the file
// when its write returns (two write requests, the text and CR LF, no buffer),
// so no job can take less than those writes alone. Both job benchmarks time
// that floor beside the job, from the report the job has just written.
#pragma once

#include <string>

// Writes the lines of the report at reportPath again, each by writeLine, to
// the file at floorPath, created or cut to nothing, ended and closed as the
// job's report is, and returns the seconds that took. The floor file is left
// in place, so that the next floor overwrites it as each job but the first
// overwrites its report (on ext4 cutting an old file costs tens of
// milliseconds at open and starts its write-out at close). The
// report is read in large chunks (a few dozen read requests against millions
// of writes), so that the floor holds no more than a chunk in memory and does
// not raise the peak that a job shows.
double timeLineFloor(const std::string& reportPath, const std::string& floorPath);

// The same floor written from a worker thread at idle priority, as the job's
// lines are. A process with a second thread pays more per write request than
// a process with one (Linux then counts each request's reference to the file
// and locks its position; under Wine each request is one write(2)), and the
// program always has its dialog's thread beside the worker: this is the floor
// that a job can reach, the other one lies a few percent below it.
double timeLineFloorOnWorker(const std::string& reportPath, const std::string& floorPath);

// Seconds on the performance counter since start.
double secondsSince(long long start);

// The performance counter now.
long long counterNow();
