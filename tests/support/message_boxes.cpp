// Finds, reads and closes the message boxes of the test's own process; boxes
// of other test processes running at the same time are never touched.
#include "tests/support/message_boxes.h"

namespace {
struct BoxSearch {
    const char* caption;
    HWND found;
};

BOOL CALLBACK matchOwnBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[16] = {};
    char caption[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    bool isBox = processId == GetCurrentProcessId() && lstrcmpA(className, "#32770") == 0 &&
                 (!search->caption || lstrcmpA(caption, search->caption) == 0) &&
                 IsWindowVisible(window);
    if (!isBox) return TRUE;
    search->found = window;
    return FALSE;
}

// Stops at a visible static icon control that holds an icon. Whether a box
// without an icon has no such control or a hidden, empty one is the system's
// choice, so only an icon actually shown counts.
BOOL CALLBACK matchShownIcon(HWND control, LPARAM parameter) {
    char className[16] = {};
    GetClassNameA(control, className, sizeof className);
    bool isShownIcon = lstrcmpiA(className, "Static") == 0 &&
                       (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                       IsWindowVisible(control) && SendMessageA(control, STM_GETICON, 0, 0) != 0;
    if (!isShownIcon) return TRUE;
    *reinterpret_cast<bool*>(parameter) = true;
    return FALSE;
}

bool showsIcon(HWND box) {
    bool shown = false;
    EnumChildWindows(box, matchShownIcon, reinterpret_cast<LPARAM>(&shown));
    return shown;
}

struct WatchRequest {
    const char* caption;
    DWORD timeoutMs;
    AnsweredBox* answer;
};

DWORD WINAPI watchThread(LPVOID parameter) {
    auto* request = static_cast<WatchRequest*>(parameter);
    *request->answer = answerBox(request->caption, request->timeoutMs);
    delete request;
    return 0;
}
}  // namespace

HWND findOwnBox(const char* caption) {
    BoxSearch search{caption, nullptr};
    EnumWindows(matchOwnBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string boxText(HWND box) {
    char text[4096] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

AnsweredBox answerBox(const char* caption, DWORD timeoutMs) {
    AnsweredBox answer;
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
        HWND box = findOwnBox(caption);
        if (box) {
            answer.found = true;
            answer.text = boxText(box);
            answer.icon = showsIcon(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return answer;
        }
        Sleep(10);
    }
    // A box under another caption would block its thread for good: close it,
    // so that the test fails instead of hanging.
    while (HWND stray = findOwnBox(nullptr)) {
        PostMessageA(stray, WM_COMMAND, IDOK, 0);
        Sleep(50);
    }
    return answer;
}

HANDLE watchForBox(const char* caption, DWORD timeoutMs, AnsweredBox* answer) {
    auto* request = new WatchRequest{caption, timeoutMs, answer};
    return CreateThread(nullptr, 0, watchThread, request, 0, nullptr);
}

void joinBoxWatcher(HANDLE watcher) {
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
}
