// The callback contract of the modal run. Each test runs a real modal loop;
// its reaction drives the run by messages posted to the dialog (stepMessage),
// and the recorder's safety timer bounds every run.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "dialogkit/dialogkit.h"
#include "tests/dialogkit/modal_recorder.h"

namespace {

// A message with no meaning to the system, sent to watch its result.
const UINT probeMessage = WM_APP + 2;

// Posts the first step as soon as the run begins.
void startSteps(HWND dialog, UINT message) {
    if (message == WM_INITDIALOG) PostMessageA(dialog, stepMessage, 0, 0);
}

INT_PTR closeAtFirstStep(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    if (message == stepMessage) DestroyWindow(dialog);
    return 0;
}

}  // namespace

TEST(ModalRun, firstMessageIsTheDirectInitDialogBeforeTheDialogShows) {
    HWND dialog = createTestDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(runRecorded(dialog, closeAtFirstStep));

    ASSERT_FALSE(seenMessages.empty());
    const SeenMessage& first = seenMessages.front();
    EXPECT_EQ(first.message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(first.wParam, reinterpret_cast<WPARAM>(dialog));
    EXPECT_EQ(first.lParam, 0);
    EXPECT_FALSE(first.visible);
    // The system's own WM_INITDIALOG of creation never reached the callback.
    EXPECT_EQ(countSeen(WM_INITDIALOG), 1u);
    ASSERT_NE(findSeen(stepMessage), nullptr);
    EXPECT_TRUE(findSeen(stepMessage)->visible);
    EXPECT_EQ(seenMessages.back().message, static_cast<UINT>(WM_NCDESTROY));
}

namespace {

INT_PTR switchActivation(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    if (message != stepMessage) return 0;
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    SetActiveWindow(dialog);
    SendMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
    DestroyWindow(other);
    DestroyWindow(dialog);
    return 0;
}

}  // namespace

TEST(ModalRun, activationNeverReachesTheCallback) {
    HWND dialog = createTestDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(runRecorded(dialog, switchActivation));

    // The dialog was activated and deactivated (the frame was told so) ...
    EXPECT_GE(countSeen(WM_NCACTIVATE), 2u);
    // ... but the callback never saw WM_ACTIVATE, not even a sent one.
    EXPECT_EQ(countSeen(WM_ACTIVATE), 0u);
}

namespace {

// What the callback does with the probe, and what the sender gets back.
struct ResultCase {
    LONG_PTR storedByCallback;  // put in DWLP_MSGRESULT first, unless 0
    INT_PTR returned;
    LRESULT expected;
};

// One probe is sent per row, all within one run.
const ResultCase resultCases[] = {
    {0, 0, 0},   // left to the default handling
    {0, 5, 5},   // handled: the result goes to the sender
    {0, -1, -1},
    {9, 1, 9},   // the callback's own DWLP_MSGRESULT is kept
};

// The row the probe is answered by, and what each probe's sender got.
size_t currentResultCase = 0;
LRESULT sentResults[std::size(resultCases)];

INT_PTR answerProbes(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    const ResultCase& row = resultCases[currentResultCase];
    if (message == probeMessage) {
        if (row.storedByCallback) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, row.storedByCallback);
        return row.returned;
    }
    if (message != stepMessage) return 0;
    for (currentResultCase = 0; currentResultCase < std::size(resultCases); ++currentResultCase) {
        sentResults[currentResultCase] = SendMessageA(dialog, probeMessage, 0x1000 + currentResultCase,
                                                      0x2000 + currentResultCase);
    }
    currentResultCase = 0;
    DestroyWindow(dialog);
    return 0;
}

}  // namespace

TEST(ModalRun, handledResultIsTheMessageResultUnlessTheCallbackSetOne) {
    HWND dialog = createTestDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(runRecorded(dialog, answerProbes));

    std::vector<const SeenMessage*> probes;
    for (const SeenMessage& seen : seenMessages) {
        if (seen.message == probeMessage) probes.push_back(&seen);
    }
    ASSERT_EQ(probes.size(), std::size(resultCases));
    for (size_t i = 0; i < std::size(resultCases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sentResults[i], resultCases[i].expected);
        // The message reached the callback unchanged.
        EXPECT_EQ(probes[i]->wParam, 0x1000 + i);
        EXPECT_EQ(probes[i]->lParam, static_cast<LPARAM>(0x2000 + i));
    }
}

namespace {

// A request to close, posted to the running dialog, and how it should end.
struct CloseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    INT_PTR sysCommandAnswer;  // the callback's result for WM_SYSCOMMAND
    INT_PTR closeAnswer;       // the callback's result for WM_CLOSE
    bool destroyed;
    size_t closeMessagesSeen;
};

// One run per row.
const CloseCase closeCases[] = {
    {"close box left to the toolkit", WM_SYSCOMMAND, SC_CLOSE, 0, 0, true, 1},
    {"the low four bits of the command are the system's", WM_SYSCOMMAND, SC_CLOSE | 3, 0, 1,
     true, 1},
    {"closed even when WM_CLOSE is handled", WM_SYSCOMMAND, SC_CLOSE, 0, 1, true, 1},
    {"close box handled by the callback", WM_SYSCOMMAND, SC_CLOSE, 1, 0, false, 0},
    {"another system command", WM_SYSCOMMAND, SC_RESTORE, 0, 0, false, 0},
    {"WM_CLOSE left to the toolkit", WM_CLOSE, 0, 0, 0, true, 1},
    {"WM_CLOSE handled by the callback", WM_CLOSE, 0, 0, 1, false, 1},
};

// The row of the run in progress.
const CloseCase* currentCloseCase = nullptr;

// Set when the dialog was still there after the close request.
bool survivedClose = false;

INT_PTR requestClose(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    startSteps(dialog, message);
    const CloseCase& row = *currentCloseCase;
    if (message == WM_SYSCOMMAND) return row.sysCommandAnswer;
    if (message == WM_CLOSE) return row.closeAnswer;
    if (message != stepMessage) return 0;
    if (wParam == 0) {
        PostMessageA(dialog, row.message, row.wParam, 0);
        PostMessageA(dialog, stepMessage, 1, 0);
    } else {
        survivedClose = true;
        DestroyWindow(dialog);
    }
    return 0;
}

}  // namespace

TEST(ModalRun, closeRequestsEndTheRunOrLeaveItAsTheCallbackAnswers) {
    for (const CloseCase& row : closeCases) {
        SCOPED_TRACE(row.name);
        HWND dialog = createTestDialog();
        ASSERT_NE(dialog, nullptr);
        currentCloseCase = &row;
        survivedClose = false;
        EXPECT_TRUE(runRecorded(dialog, requestClose));

        EXPECT_EQ(survivedClose, !row.destroyed);
        EXPECT_EQ(countSeen(WM_CLOSE), row.closeMessagesSeen);
        ASSERT_FALSE(seenMessages.empty());
        EXPECT_EQ(seenMessages.back().message, static_cast<UINT>(WM_NCDESTROY));
    }
}

namespace {

// The button the command test clicks.
HWND clickedButton = nullptr;

INT_PTR clickButton(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    if (message == stepMessage) {
        SendMessageA(clickedButton, BM_CLICK, 0, 0);
        DestroyWindow(dialog);
    }
    return 0;
}

}  // namespace

TEST(ModalRun, buttonClickReachesTheCallbackAsCommand) {
    HWND dialog = createTestDialog();
    ASSERT_NE(dialog, nullptr);
    clickedButton = addControl(dialog, ButtonControl, 107, "&Start", 11, 71, 53, 15,
                               0x50010000, 0);
    ASSERT_NE(clickedButton, nullptr);
    ASSERT_TRUE(runRecorded(dialog, clickButton));

    const SeenMessage* command = findSeen(WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->wParam, MAKEWPARAM(107, BN_CLICKED));
    EXPECT_EQ(command->lParam, reinterpret_cast<LPARAM>(clickedButton));
}

namespace {

// The controls of the Tab test, in creation order: two tab stops with a
// label and an edit box that is no tab stop between them.
std::vector<HWND> tabControls;

// Where the focus starts, and where it was after one Tab.
HWND focusBeforeTab = nullptr;
HWND focusAfterTab = nullptr;

INT_PTR pressTab(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    startSteps(dialog, message);
    if (message != stepMessage) return 0;
    if (wParam == 0) {
        SetFocus(focusBeforeTab);
        PostMessageA(focusBeforeTab, WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageA(dialog, stepMessage, 1, 0);
    } else {
        focusAfterTab = GetFocus();
        DestroyWindow(dialog);
    }
    return 0;
}

// Adds the Tab test's controls to the dialog.
void addTabControls(HWND dialog) {
    tabControls = {
        addControl(dialog, EditControl, 104, "1", 11, 20, 240, 12, 0x50012080, 0x200),
        addControl(dialog, LabelControl, 102, "Výstupní soubor:", 11, 42, 109, 10, 0, 0),
        addControl(dialog, EditControl, 111, "", 11, 36, 240, 12, 0x50000080, 0x200),
        addControl(dialog, EditControl, 105, "Out.txt", 11, 52, 240, 12, 0x50010080, 0x200),
    };
}

// Where the focus starts, and where one Tab must take it (by index).
struct TabCase {
    size_t from, to;
};

// Forward from the first tab stop, and round from the last to the first.
const TabCase tabCases[] = {{0, 3}, {3, 0}};

}  // namespace

TEST(ModalRun, tabMovesTheFocusToTheNextTabStop) {
    for (const TabCase& row : tabCases) {
        SCOPED_TRACE(row.from);
        HWND dialog = createTestDialog();
        ASSERT_NE(dialog, nullptr);
        addTabControls(dialog);
        focusBeforeTab = tabControls[row.from];
        focusAfterTab = nullptr;
        ASSERT_TRUE(runRecorded(dialog, pressTab));
        EXPECT_EQ(focusAfterTab, tabControls[row.to]);
    }
}

namespace {

INT_PTR quitAtFirstStep(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    if (message == stepMessage) PostQuitMessage(3);
    return 0;
}

}  // namespace

TEST(ModalRun, quitEndsTheRunAndIsPostedAgain) {
    HWND dialog = createTestDialog();
    ASSERT_NE(dialog, nullptr);
    // True also means the dialog is gone.
    EXPECT_TRUE(runRecorded(dialog, quitAtFirstStep));

    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

namespace {

// The outer dialog of the nested-run test, and the messages the inner
// dialog's own callback saw.
HWND outerDialog = nullptr;
std::vector<SeenMessage> innerSeen;

INT_PTR innerCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    innerSeen.push_back({dialog, message, wParam, lParam, false});
    if (message == WM_INITDIALOG) {
        PostMessageA(outerDialog, probeMessage, 0, 0);
        PostMessageA(dialog, stepMessage, 0, 0);
    }
    if (message == stepMessage) DestroyWindow(dialog);
    return 0;
}

INT_PTR runInnerDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
    startSteps(dialog, message);
    if (message == stepMessage) {
        runModal(createTestDialog(), innerCallback);
        DestroyWindow(dialog);
    }
    return 0;
}

}  // namespace

TEST(ModalRun, eachDialogKeepsItsOwnCallback) {
    outerDialog = createTestDialog();
    ASSERT_NE(outerDialog, nullptr);
    innerSeen.clear();
    ASSERT_TRUE(runRecorded(outerDialog, runInnerDialog));

    // The probe posted to the outer dialog during the inner run reached the
    // outer callback; no message of the inner dialog did.
    EXPECT_EQ(countSeen(probeMessage), 1u);
    for (const SeenMessage& seen : seenMessages) EXPECT_EQ(seen.dialog, outerDialog);
    ASSERT_FALSE(innerSeen.empty());
    HWND inner = innerSeen.front().dialog;
    EXPECT_EQ(innerSeen.front().message, static_cast<UINT>(WM_INITDIALOG));
    for (const SeenMessage& seen : innerSeen) {
        EXPECT_EQ(seen.dialog, inner);
        EXPECT_NE(seen.message, probeMessage);
    }
}
