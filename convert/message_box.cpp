// Shows a message box with no owner window. The box belongs to the calling
// thread alone, so a box shown by the worker leaves the dialog usable.
#include "convert/message_box.h"

#include <windows.h>

const char* const defaultCaption = "Kestrovan";

int showMessage(const std::string& text, const std::string& caption, unsigned style) {
    // Kept so that every box comes 5 ms after it is asked for, as it always has; it paints nothing.
    Sleep(5);
    const char* shownCaption = caption.empty() ? defaultCaption : caption.c_str();
    return MessageBoxA(nullptr, text.c_str(), shownCaption, style);
}
