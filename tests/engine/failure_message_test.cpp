// The failure box as the worker shows it: the program's caption, the text as
// built, and no icon (so no sound either); OK ends it.
#include <gtest/gtest.h>

#include "engine/failure_message.h"
#include "tests/support/message_boxes.h"

TEST(FailureBox, showsItsTextUnderTheProgramsCaptionWithNoIcon) {
    AnsweredBox answer;
    HANDLE watcher = watchForBox("Kestrovan", 10000, &answer);
    showFailureBox(failureText("Failed to open ", "Out.txt", ERROR_ACCESS_DENIED));
    joinBoxWatcher(watcher);

    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.text, "Failed to open Out.txt\r\n\r\nERROR  5");
    EXPECT_FALSE(answer.icon);
}
