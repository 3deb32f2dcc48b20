// The recording callback and the safety timer of modal_recorder.h.
#include "tests/dialogkit/modal_recorder.h"

// Filled by recordingCallback, emptied at the start of each run.
std::vector<SeenMessage> seenMessages;

namespace {

// How long a run may take before the safety timer destroys its dialog.
const UINT safetyMilliseconds = 5000;

// The test's reaction of the run in progress.
DialogCallback currentReaction = nullptr;

// Set when the safety timer had to end the run.
bool safetyFired = false;

// The callback of every recorded run: keeps the message, then reacts.
INT_PTR recordingCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    seenMessages.push_back({dialog, message, wParam, lParam, IsWindowVisible(dialog) != FALSE});
    return currentReaction(dialog, message, wParam, lParam);
}

BOOL CALLBACK destroyWindow(HWND window, LPARAM) {
    DestroyWindow(window);
    return TRUE;
}

// Destroys every top-level window of the thread, which ends nested runs too.
void CALLBACK safetyTimer(HWND, UINT, UINT_PTR, DWORD) {
    safetyFired = true;
    EnumThreadWindows(GetCurrentThreadId(), destroyWindow, 0);
}

}  // namespace

HWND createTestDialog() {
    return createDialog(nullptr, "Zkouška", -1, -1, 200, 100, WS_CAPTION | WS_SYSMENU, 0);
}

bool runRecorded(HWND dialog, DialogCallback reaction) {
    seenMessages.clear();
    currentReaction = reaction;
    safetyFired = false;
    UINT_PTR timer = SetTimer(nullptr, 0, safetyMilliseconds, safetyTimer);
    runModal(dialog, recordingCallback);
    KillTimer(nullptr, timer);
    return !safetyFired && !IsWindow(dialog);
}

std::size_t countSeen(UINT message) {
    std::size_t count = 0;
    for (const SeenMessage& seen : seenMessages) count += seen.message == message;
    return count;
}

const SeenMessage* findSeen(UINT message) {
    for (const SeenMessage& seen : seenMessages) {
        if (seen.message == message) return &seen;
    }
    return nullptr;
}
