// The user's hands: each procedure puts the events of one gesture into the
// system's input stream at once, so that nothing of another gesture can come
// between them, and says how many the system took.
#include "tests/e2e/real_input.h"

#include "tests/support/test_time.h"

namespace {
INPUT keyEvent(WORD virtualKey, bool release) {
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = virtualKey;
    event.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return event;
}

// An absolute coordinate as SendInput takes it: 0 to 65535 across the
// primary screen; the system maps it back to pixel n * size / 65536, rounded
// down, so the smallest value at or above the pixel's start is taken.
LONG normalized(LONG pixel, int screenSize) {
    return static_cast<LONG>((static_cast<LONGLONG>(pixel) * 65536 + screenSize - 1) / screenSize);
}

UINT send(INPUT* events, UINT count) {
    return SendInput(count, events, sizeof(INPUT));
}
}  // namespace

bool enterOwnDesktop(OwnDesktop& own, std::string& why) {
    WaitingFor waiting("the system to make and show a desktop");
    own.name = "twinprimes-input-" + std::to_string(GetCurrentProcessId());
    own.previousThread = GetThreadDesktop(GetCurrentThreadId());
    own.desktop = CreateDesktopA(own.name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!own.desktop) {
        why = "CreateDesktop failed with " + std::to_string(GetLastError());
        return false;
    }
    // A thread that already has a window cannot change its desktop.
    if (!SetThreadDesktop(own.desktop)) {
        why = "SetThreadDesktop failed with " + std::to_string(GetLastError());
        return false;
    }
    // Input goes to the desktop that the system shows, so this one is shown.
    own.previousInput = OpenInputDesktop(0, FALSE, DESKTOP_SWITCHDESKTOP);
    if (!SwitchDesktop(own.desktop)) {
        why = "SwitchDesktop failed with " + std::to_string(GetLastError());
        return false;
    }
    return true;
}

void leaveOwnDesktop(OwnDesktop& own) {
    WaitingFor waiting("the system to give the input back and close the desktop");
    if (own.previousInput) {
        SwitchDesktop(own.previousInput);
        CloseDesktop(own.previousInput);
    }
    if (own.previousThread) SetThreadDesktop(own.previousThread);
    if (own.desktop) CloseDesktop(own.desktop);
    own = OwnDesktop{};
}

POINT centreOf(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// Each event of the click carries the point. Under Wine, on busy cores, a
// press without a point can land where the pointer was before the move: in
// clicks that alternate between two buttons of another program, 2 to 3 of
// 400 to 800 went to the button clicked before, and none of 1 600 with the
// point on every event; most likely a late motion event sets the pointer
// back (the X server answers each move of the pointer with one, which the
// program under it hands on to the system). A click on Start that lands
// on the limit box leaves the test waiting for a job that never runs.
UINT clickAt(POINT point) {
    LONG x = normalized(point.x, GetSystemMetrics(SM_CXSCREEN));
    LONG y = normalized(point.y, GetSystemMetrics(SM_CYSCREEN));
    INPUT events[3] = {};
    const DWORD actions[3] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        events[i].type = INPUT_MOUSE;
        events[i].mi.dx = x;
        events[i].mi.dy = y;
        events[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | actions[i];
    }
    return send(events, 3);
}

UINT pressKey(WORD virtualKey) {
    INPUT events[2] = {keyEvent(virtualKey, false), keyEvent(virtualKey, true)};
    return send(events, 2);
}

UINT pressChord(WORD heldKey, WORD virtualKey) {
    INPUT events[4] = {keyEvent(heldKey, false), keyEvent(virtualKey, false),
                       keyEvent(virtualKey, true), keyEvent(heldKey, true)};
    return send(events, 4);
}

UINT typeDigits(const std::string& digits) {
    UINT taken = 0;
    for (char digit : digits) taken += pressKey(static_cast<WORD>(digit));  // VK_0 … VK_9 are '0' … '9'
    return taken;
}

bool waitForForeground(HWND window, DWORD timeoutMs) {
    return pollUntil("a window in front", [window] { return GetForegroundWindow() == window; },
                     timeoutMs);
}

bool waitForFocus(HWND window, DWORD timeoutMs) {
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    return pollUntil(
        "the keyboard focus on a window",
        [window, thread] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(thread, &info) && info.hwndFocus == window;
        },
        timeoutMs);
}

bool waitUntilGone(HWND window, DWORD timeoutMs) {
    return pollUntil(
        "a window to go", [window] { return !IsWindow(window) || !IsWindowVisible(window); },
        timeoutMs);
}
