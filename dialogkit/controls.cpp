// Fills a dialog: child controls placed in dialog units and given the
// dialog's font, window texts, and the dialog's large and small icon. The
// controls are plain child windows, so creation order is their z-order and
// the dialog's tab order.
#include "dialogkit/dialogkit.h"

namespace {

// The window class and the style used for style 0 of one kind of control.
struct KindDefaults {
    const char* className;
    DWORD defaultStyle;
};

// Per ControlKind, in the order of the enumeration.
const KindDefaults kindDefaults[] = {
    {"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT},
    {"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

// The pixel size of the large icon (Alt+Tab, taskbar).
const int largeIconSize = 32;

// The pixel size of the small icon (title bar).
const int smallIconSize = 16;

// A child window's id travels in the menu argument of CreateWindowEx.
HMENU idAsMenu(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// Loads one size of the icon and hands it to the dialog; an icon that does
// not load leaves the dialog's icon as it was.
void setIconOfSize(HWND dialog, HINSTANCE module, const char* resourceName, int size,
                   WPARAM which) {
    HANDLE icon = LoadImageA(module, resourceName, IMAGE_ICON, size, size, 0);
    if (icon) SendMessageA(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

HWND addControlByClass(HWND dialog, const char* className, int id, const char* text,
                       int x, int y, int width, int height, DWORD style, DWORD extendedStyle) {
    RECT area{x, y, x + width, y + height};
    MapDialogRect(dialog, &area);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    HWND control = CreateWindowExA(extendedStyle, className, text, style, area.left, area.top,
                                   area.right - area.left, area.bottom - area.top, dialog,
                                   idAsMenu(id), instance, nullptr);
    if (!control) return nullptr;
    WPARAM font = static_cast<WPARAM>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    SendMessageA(control, WM_SETFONT, font, TRUE);
    return control;
}

HWND addControl(HWND dialog, ControlKind kind, int id, const char* text,
                int x, int y, int width, int height, DWORD style, DWORD extendedStyle) {
    if (kind < LabelControl || kind > ButtonControl) return nullptr;
    const KindDefaults& defaults = kindDefaults[kind];
    if (style == 0) style = defaults.defaultStyle;
    return addControlByClass(dialog, defaults.className, id, text, x, y, width, height, style,
                             extendedStyle);
}

void setWindowText(HWND window, const char* text) {
    SetWindowTextA(window, text);
}

void setDialogIcon(HWND dialog, HINSTANCE module, const char* resourceName) {
    setIconOfSize(dialog, module, resourceName, largeIconSize, ICON_BIG);
    setIconOfSize(dialog, module, resourceName, smallIconSize, ICON_SMALL);
}
