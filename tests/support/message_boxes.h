// Lets a test answer the message boxes its own process shows: a watcher thread
// waits for a box with a given caption, records its text and presses OK, so
// that no box is ever left waiting and a missing box fails instead of hanging.
#pragma once

#include <string>
#include <windows.h>

struct AnsweredBox {
    bool found = false;   // a box with the caption appeared in time
    std::string text;     // its message text, as Windows-1250 bytes
    bool icon = false;    // it shows an icon beside the text
};

// Finds a visible top-level dialog window of this process with exactly this
// caption (any caption when it is null).
HWND findOwnBox(const char* caption);

// Reads the message text of a box (its static control 0xFFFF).
std::string boxText(HWND box);

// Waits up to timeoutMs for a box with the caption, reads it and presses OK;
// on timeout it closes whatever box of this process is up.
AnsweredBox answerBox(const char* caption, DWORD timeoutMs);

// Starts a thread that calls answerBox and stores the answer in *answer;
// joinBoxWatcher waits for it to end.
HANDLE watchForBox(const char* caption, DWORD timeoutMs, AnsweredBox* answer);
void joinBoxWatcher(HANDLE watcher);
