// Runs a dialog modally under a test: a recording callback keeps every
// message the toolkit hands it, in order, and passes it on to the test's own
// reaction, whose result it returns. A thread timer, which does not go through
// the toolkit's dialog procedure, destroys the dialog after a few seconds, so
// that a run that goes wrong fails instead of hanging.
#pragma once

#include <cstddef>
#include <vector>
#include <windows.h>

#include "dialogkit/dialogkit.h"

// One message as the recording callback received it.
struct SeenMessage {
    HWND dialog;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool visible;  // the dialog was visible when the message came
};

// The messages of the latest run, in the order the callback received them.
extern std::vector<SeenMessage> seenMessages;

// The message the reactions post to the dialog to take the next step of a run.
const UINT stepMessage = WM_APP + 1;

// Creates the dialog most tests run: 200 x 100 units, captioned, centred.
HWND createTestDialog();

// Runs the dialog modally with the recording callback in front of the
// reaction. True when runModal returned with the dialog gone, before the
// safety timer had to destroy it.
bool runRecorded(HWND dialog, DialogCallback reaction);

// How many of the seen messages are this message.
std::size_t countSeen(UINT message);

// The first seen message of this kind, or null.
const SeenMessage* findSeen(UINT message);
