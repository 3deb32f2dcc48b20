// The look of the main dialog as data: its size, style and title, and its
// eleven controls in creation order (which is also the tab order). The
// dialog is built from these rows, and the tests check the built dialog
// against the same rows.
#pragma once

#include <cstddef>
#include <windows.h>

#include "dialogkit/dialogkit.h"

// One control of the dialog; positions and sizes are in dialog units.
struct ControlRow {
    int id;                  // an IDC_ id of app/controls.h
    ControlKind kind;        // used when className is null
    const char* className;   // a window class, or null for a toolkit kind
    const char* text;        // Windows-1250 text
    int x, y, width, height;
    DWORD style;             // 0 for a label: the toolkit's label style
    DWORD extendedStyle;
};

// The fixed title; the status texts of a job are appended to it.
extern const char* const appTitle;

// Size of the dialog in dialog units.
constexpr int mainDialogWidth = 272;
constexpr int mainDialogHeight = 165;

// No minimise, maximise or sizing border.
constexpr DWORD mainDialogStyle = WS_CAPTION | WS_SYSMENU | DS_CENTER;
static_assert(mainDialogStyle == 0x00C80800, "the dialog's style is fixed");

// The controls in creation order.
extern const ControlRow mainControls[];
extern const std::size_t mainControlCount;
