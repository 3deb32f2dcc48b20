// The dialog's pure rules, apart from the window calls that show them: the
// percent a bar shows, the title's status for each end of a job, and the
// result box's text. Built in both trees, so the native tree tests them
// under the sanitizers; main_dialog.cpp sends what they give.
#pragma once

#include <cstdint>
#include <string>

// The title's status while a job runs.
extern const char* const runningStatus;
// The caption of the result box.
extern const char* const resultCaption;

// 100 * cursor / whole in extended precision, where it cannot overflow, the
// quotient cut toward zero. A zero whole, or a quotient beyond 64 bits, gives
// int64Indefinite, whose low 32 bits (what a bar is sent) are 0.
std::int64_t barPercent(std::int64_t cursor, std::int64_t whole);

// The title's status when a job is concluded in state: " - Dokončeno" for
// a finished one, else " - Přerušeno (" with the state's number and ")".
std::string concludedStatus(std::int16_t state);

// The result box's text: the grouped pair count, the seconds, and the rate,
// jobLimit / seconds in extended precision.
std::string resultText(std::int64_t pairs, double seconds, std::int64_t jobLimit);
