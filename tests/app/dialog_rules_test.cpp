// The dialog's pure rules: the percent of a bar, the title at the end of a
// job, the result box's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/dialog_rules.h"
#include "convert/arithmetic.h"
#include "engine/shared_state.h"

TEST(BarPercent, isOneHundredTimesTheCursorOverTheWholeCutTowardZero) {
    const struct {
        std::int64_t cursor, whole, percent;
    } cases[] = {
        {0, 10000, 0},
        {5000, 10000, 50},
        {99999999, 100000000, 99},  // exact only with a 64-bit significand
        {10000, 10000, 100},
        {10030, 10000, 100},         // the sieve's last block base can pass the root
        {40000, 10000, 400},
        {7, 0, int64Indefinite},     // a zero whole: the bar is sent 0
        {0, 0, int64Indefinite},
        {-25, -50, 50},              // negative limits: the whole is the limit itself
        {30, -50, -60},
        {INT64_MAX, 1, int64Indefinite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cursor) + " of " + std::to_string(c.whole));
        EXPECT_EQ(barPercent(c.cursor, c.whole), c.percent);
    }
}

TEST(ConcludedStatus, namesTheEndOfEveryState) {
    const struct {
        std::int16_t state;
        const char* status;
    } cases[] = {
        {Finished, " - Dokončeno"},
        {Sieving, " - Přerušeno (1)"},
        {Pairing, " - Přerušeno (2)"},
        {Idle, " - Přerušeno (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(concludedStatus(c.state), c.status);
    }
    EXPECT_STREQ(runningStatus, " - Počítám...");
    EXPECT_STREQ(resultCaption, "Výsledek:");
}

TEST(ResultText, showsTheCountTheSecondsAndTheRate) {
    const struct {
        std::int64_t pairs;
        double seconds;
        std::int64_t limit;
        const char* text;
    } cases[] = {
        {440312, 12.5, 100000000, "Celkové množství dvojic je:    440 312\r\n12.5s, (8000000/s)."},
        {440312, 0, 100000000,
         "Celkové množství dvojic je:    440 312\r\n0s, (9.99999999999999E+998/s)."},
        {440312, 1E-12, 100000000,
         "Celkové množství dvojic je:    440 312\r\n.000000000001s, (1E+20/s)."},
        {1, 12.5, 5, "Celkové množství dvojic je:     1\r\n12.5s, (.4/s)."},
        {0, 0, 0, "Celkové množství dvojic je:     0\r\n0s, (0/s)."},
        // The rate is the quotient in extended precision; in double it would read 88684522.8919419.
        {440312, 80.06455261254119, 7100486649,
         "Celkové množství dvojic je:    440 312\r\n80.0645526125412s, (88684522.891942/s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(resultText(c.pairs, c.seconds, c.limit), c.text);
    }
}
