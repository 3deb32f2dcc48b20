// The text of the result box of a finished job, as every test of a whole job
// checks it.
#pragma once

#include <string>

// Checks the result box of a finished job: «Celkové množství dvojic je: »
// and the grouped count on the first line, a plausible duration and a rate
// as plain number texts on the second.
void expectResultText(const std::string& text, const std::string& groupedCount);
