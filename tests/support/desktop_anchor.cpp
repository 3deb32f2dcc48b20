// desktop_anchor.exe (Windows tree, under Wine): holds the session's virtual
// desktop open while the tests run. The Wine server closes a desktop one
// second after its last program has left it; on busy cores the gap between
// one test program's end and the next one's first window can be longer, and
// a program that starts while the desktop's owner is going away dies with an
// X error (BadWindow) before its first line. A hidden window of a program
// that never ends keeps the desktop in use. scripts/wine-session.sh starts
// it, and the session's end (wineserver -k) ends it.
#include <windows.h>

namespace {
// Refuses the close that the server sends to a desktop's programs; anything
// else as usual.
LRESULT CALLBACK anchorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA anchorClass{};
    anchorClass.lpfnWndProc = anchorProcedure;
    anchorClass.hInstance = instance;
    anchorClass.lpszClassName = "TwinprimesDesktopAnchor";
    if (!RegisterClassA(&anchorClass))
        return 1;
    // A top-level window, never shown: a user of the desktop that no test sees.
    if (!CreateWindowExA(0, anchorClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                         instance, nullptr))
        return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
