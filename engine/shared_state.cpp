// The shared globals, zero when the program starts.
#include "engine/shared_state.h"

std::atomic<std::int16_t> jobState{Idle};
std::atomic<std::int16_t> haltFlag{0};
std::atomic<std::int16_t> workerActive{0};
std::int64_t limit = 0;
std::int64_t sqrtLimit = 0;
std::atomic<std::int64_t> sieveCursor{0};
std::atomic<std::int64_t> pairCursor{0};
std::atomic<std::int64_t> pairCount{0};
double elapsedSeconds = 0;
