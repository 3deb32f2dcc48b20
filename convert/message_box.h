// The one way the program shows a message: a box with no owner window.
#pragma once

#include <string>

// The caption every box gets when it is asked for with an empty one.
extern const char* const defaultCaption;

// Waits 5 ms, then shows a box owned by no window; blocks the calling thread
// until the user closes it. An empty caption becomes defaultCaption.
int showMessage(const std::string& text, const std::string& caption, unsigned style);
