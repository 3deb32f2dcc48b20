// One whole job done by hand, with the mouse and the keyboard as the system
// delivers them (SendInput), into the real twinprimes.exe on a desktop of the
// test's own: click the limit box, select its text and type 1000000, click
// Start, wait for the result box, Enter, then Alt+F4 on the dialog. Unlike
// the tests that send window messages, this goes through the system's hit
// testing, activation, focus, the edit box's own keys, the default button of
// the box and the dialog's system keys. Every gesture's events must all be
// taken by the system, and every step waits for the state it leads to.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/real_input.h"
#include "tests/e2e/result_text.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/test_time.h"

namespace {
// The program on a desktop made for this test, which takes the system's input.
class RealInputTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        std::string why;
        ASSERT_TRUE(enterOwnDesktop(desktop, why)) << why;
        ASSERT_TRUE(launchProgram(run, desktop.name.c_str())) << programPath() << " did not start";
        ASSERT_TRUE(waitForDialog(run, dialogTimeout)) << "the dialog did not appear on "
                                                        << desktop.name;
        noteTitle(run, titles);
    }

    void TearDown() override {
        LaunchTest::TearDown();
        leaveOwnDesktop(desktop);
    }

    OwnDesktop desktop;
};

// Polls until the whole text of the edit box is selected.
bool waitForWholeSelection(HWND edit, DWORD timeoutMs) {
    return pollUntil(
        "the limit box's whole text selected",
        [edit] {
            DWORD from = 0, to = 0;
            return editSelection(edit, from, to) && from == 0 && to == windowText(edit).size();
        },
        timeoutMs);
}

// Polls until the control's text is the one given.
bool waitForText(HWND control, const std::string& text, DWORD timeoutMs) {
    return pollUntil("the text «" + text + "» in a control",
                     [&] { return windowText(control) == text; }, timeoutMs);
}
}  // namespace

TEST_F(RealInputTest, aMillionTypedAndStartedByHandGivesTheExactReportAndExitsWithZero) {
    const std::int64_t limit = 1000000;
    ASSERT_TRUE(waitForForeground(run.dialog, dialogTimeout)) << "the dialog is not in front";

    HWND limitBox = control(IDC_TXT_LIMIT);
    ASSERT_EQ(clickAt(centreOf(limitBox)), 3u);
    ASSERT_TRUE(waitForFocus(limitBox, boxTimeout)) << "the click did not reach the limit box";
    ASSERT_EQ(pressKey(VK_HOME), 2u);
    ASSERT_EQ(pressChord(VK_SHIFT, VK_END), 4u);
    ASSERT_TRUE(waitForWholeSelection(limitBox, boxTimeout)) << windowText(limitBox);
    ASSERT_EQ(typeDigits("1000000"), 14u);
    ASSERT_TRUE(waitForText(limitBox, "1000000", boxTimeout)) << windowText(limitBox);

    ASSERT_EQ(clickAt(centreOf(control(IDC_BTN_START))), 3u);
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles))
        << "the click on Start did not finish a job; titles seen: " << testing::PrintToString(titles.seen);
    HWND box = waitForBox(run, "Výsledek:", boxTimeout);
    ASSERT_NE(box, nullptr) << "no result box";
    ASSERT_TRUE(waitForForeground(box, boxTimeout)) << "the result box is not in front";
    std::string result = boxMessage(box);
    ASSERT_EQ(pressKey(VK_RETURN), 2u);
    ASSERT_TRUE(waitUntilGone(box, boxTimeout)) << "Enter did not close the result box";

    ASSERT_TRUE(waitForForeground(run.dialog, boxTimeout)) << "the dialog is not in front again";
    ASSERT_EQ(pressChord(VK_MENU, VK_F4), 4u);
    WaitingFor waiting("the program's end after Alt+F4");
    ASSERT_EQ(WaitForSingleObject(run.process.hProcess, withinTestTime(exitTimeout)), WAIT_OBJECT_0)
        << "Alt+F4 did not end the program";
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(run.process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);

    EXPECT_EQ(titles.seen, (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                                     titleWith(" - Dokončeno")}));
    expectResultText(result, "   8 169");
    std::string report = folderFile("Out.txt");
    std::string expected = referenceReport(primesUpTo(limit), limit);
    EXPECT_EQ(report.size(), expected.size());
    EXPECT_TRUE(report == expected) << "the report differs from the reference";
}
