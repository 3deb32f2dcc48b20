// Reads the time of day for the job's duration. The start reading is stored
// as a double and the end reading is not, so the duration carries the start's
// rounding error in its last bits; the result box shows exactly that value.
#include "engine/job_clock.h"

namespace {
constexpr long double secondsPerDay = 86400;
// Below this a difference cannot be a job of today: it crossed midnight.
constexpr long double dayChangeBound = -43200;
}  // namespace

long double timeOfDaySeconds() {
    SYSTEMTIME now{};
    readLocalTimeSeam(&now);
    long milliseconds = now.wHour * 3600000L + now.wMinute * 60000L + now.wSecond * 1000L +
                        now.wMilliseconds;
    return static_cast<long double>(milliseconds) / 1000;
}

double secondsBetween(double start, long double end) {
    long double difference = end - start;
    if (difference < dayChangeBound) difference += secondsPerDay;
    return static_cast<double>(difference);
}
