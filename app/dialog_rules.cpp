// The dialog's pure rules; every number goes through the conversions.
#include "app/dialog_rules.h"

#include "convert/arithmetic.h"
#include "convert/number_text.h"
#include "engine/shared_state.h"

const char* const runningStatus = " - Počítám...";
const char* const resultCaption = "Výsledek:";

std::int64_t barPercent(std::int64_t cursor, std::int64_t whole) {
    return intQuotient(100.0L * static_cast<long double>(cursor),
                       static_cast<long double>(whole));
}

std::string concludedStatus(std::int16_t state) {
    if (state == Finished) return " - Dokončeno";
    return " - Přerušeno (" + formatPlain(state) + ")";
}

std::string resultText(std::int64_t pairs, double seconds, std::int64_t jobLimit) {
    // The rate in the x87 extended format, as every number of the program.
    long double rate = static_cast<long double>(jobLimit) / seconds;
    return "Celkové množství dvojic je: " + formatGroupedCount(pairs) + "\r\n" +
           formatPlain(seconds) + "s, (" + formatPlain(rate) + "/s).";
}
