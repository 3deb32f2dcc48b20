// The twin-pair search: walks the finished bitmap in ascending order, hands
// each pair to the report as one line «p p+2» as soon as it is found, counts
// the pairs in pairCount, advances pairCursor, and sets jobState to Finished
// at its normal end. Returns early, leaving jobState, when it sees haltFlag.
#pragma once

#include "engine/seams.h"

void writeTwinPairs();
