// The twin-pair search: walks the finished bitmap in ascending order, hands
// each pair to the sink as one line «p p+2» as soon as it is found, counts
// the pairs in pairCount, advances pairCursor, and sets jobState to Finished
// at its normal end. Returns early, leaving jobState, when it sees haltFlag.
#pragma once

#include <cstddef>

// Receives each report line (without its line end) as soon as it is found:
// the job hands the search the report file's writer, tests a collector.
using ReportLineSink = void (*)(const char* text, std::size_t length);

void writeTwinPairs(ReportLineSink sink);
