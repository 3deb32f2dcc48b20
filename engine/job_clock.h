// The job's clock: the local time of day in seconds since midnight, in units
// of a millisecond, read from the system's wall clock. It has no date part,
// so a job that runs across midnight is given its 86400 seconds back.
#pragma once

#include <windows.h>

#include "engine/seams.h"

// Milliseconds since local midnight divided by 1000 in extended precision
// (the calling thread must compute with a 64-bit significand).
long double timeOfDaySeconds();

// end - start in extended precision, rounded to a double. A difference below
// -43200 s means the day changed in between; the small negative values of a
// job that ends in the clock tick it started in stay as they are.
double secondsBetween(double start, long double end);
