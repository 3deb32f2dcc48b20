// Input as the system delivers it from the mouse and the keyboard: events
// put into the system's input stream by SendInput, which then reach whatever
// window is under the pointer or has the focus, through the system's own hit
// testing, activation and focus. Such input goes to one desktop only, so the
// test that uses it works on a desktop of its own, where no window of another
// test can take the focus or sit under the pointer.
#pragma once

#include <windows.h>

#include <string>

// A desktop made for one test: this thread works on it, and it takes the
// system's input while it exists. Made before this thread has any window.
struct OwnDesktop {
    HDESK desktop = nullptr;         // the new desktop
    HDESK previousThread = nullptr;  // this thread's desktop before
    HDESK previousInput = nullptr;   // the desktop that took the input before
    std::string name;
};

// Makes a desktop with a name unique to this process and moves this thread
// onto it; false, with the reason in why, when the system refuses.
bool enterOwnDesktop(OwnDesktop& own, std::string& why);

// Gives the input back to the desktop that had it and closes the desktop.
void leaveOwnDesktop(OwnDesktop& own);

// The middle of a window, in screen coordinates.
POINT centreOf(HWND window);

// Moves the pointer to the point (absolute coordinates on the primary
// screen) and presses and releases the left button there, each event at the
// point. The number of events the system took, of three.
UINT clickAt(POINT point);

// Presses and releases a key; the number of events the system took, of two.
UINT pressKey(WORD virtualKey);

// Presses a key while another is held (Shift+End, Alt+F4); the number of
// events the system took, of four.
UINT pressChord(WORD heldKey, WORD virtualKey);

// Types digits on the keyboard's top row; the number of events the system
// took, of two per digit.
UINT typeDigits(const std::string& digits);

// Polls until the window is the foreground window of this desktop.
bool waitForForeground(HWND window, DWORD timeoutMs);

// Polls until the window has the keyboard focus of its thread.
bool waitForFocus(HWND window, DWORD timeoutMs);

// Polls until the window is destroyed or hidden.
bool waitUntilGone(HWND window, DWORD timeoutMs);
