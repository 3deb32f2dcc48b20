/*
 * Checks the caption, text and result of showMessage against the box on screen: a watcher for the
 * expected caption is started before the call, and its answer is read after joinBoxWatcher, once
 * the watcher has finished with it.
 */
#include <gtest/gtest.h>

#include "convert/message_box.h"
#include "tests/support/message_boxes.h"

TEST(ShowMessage, emptyCaptionGivesTheDefaultCaption) {
    AnsweredBox answer;
    HANDLE watcher = watchForBox("Kestrovan", 10000, &answer);
    int result = showMessage("Failed to map ~data.tmp\r\n\r\nERROR  8", "", 0);
    joinBoxWatcher(watcher);

    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.text, "Failed to map ~data.tmp\r\n\r\nERROR  8");
    EXPECT_EQ(result, IDOK);
}

TEST(ShowMessage, givenCaptionIsShownAsItStands) {
    AnsweredBox answer;
    HANDLE watcher = watchForBox("Výsledek:", 10000, &answer);
    showMessage("Celkové množství dvojic je:    8 169", "Výsledek:", 0);
    joinBoxWatcher(watcher);

    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.text, "Celkové množství dvojic je:    8 169");
}
