// A thin layer over Win32 dialogs: create a dialog from a size in dialog
// units, add controls by kind or window class, set texts and icons, and run
// it modally while every message goes to one program callback. It knows
// nothing of what the program computes.
#pragma once

#include <windows.h>

// The program's callback: nonzero means handled, 0 leaves the message to the
// default dialog handling.
using DialogCallback = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Kinds of control the toolkit knows by name; anything else is added by class.
enum ControlKind { LabelControl, EditControl, ButtonControl };

// Creates a hidden modeless dialog of width x height dialog units, with the
// font "MS Sans Serif" 8 and the style plus DS_SETFONT | DS_3DLOOK |
// DS_NOFAILCREATE, less WS_VISIBLE (runModal shows it). x = y = -1 centres it
// (DS_CENTER); any other position is in dialog units. Null on failure.
HWND createDialog(HWND owner, const char* title, int x, int y, int width, int height,
                  DWORD style, DWORD extendedStyle);

// Adds a child control of a window class at (x, y, x + width, y + height) in
// dialog units (MapDialogRect), with the dialog's font. The style and the
// extended style are used as they stand: the toolkit adds no bits, not even
// WS_CHILD. Null on failure.
HWND addControlByClass(HWND dialog, const char* className, int id, const char* text,
                       int x, int y, int width, int height, DWORD style, DWORD extendedStyle);

// Adds a control of a known kind ("STATIC", "EDIT" or "Button"); a nonzero
// style is used as it stands, style 0 gives the kind's default style:
// a label WS_CHILD | WS_VISIBLE | SS_LEFT, an edit box
// WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, a button
// WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON. Null on failure.
HWND addControl(HWND dialog, ControlKind kind, int id, const char* text,
                int x, int y, int width, int height, DWORD style, DWORD extendedStyle);

// Sets the text of a dialog or control.
void setWindowText(HWND window, const char* text);

// Sets the large (32 x 32) and small (16 x 16) icon of the dialog from an icon
// resource of the module, named like "#301". A size that does not load leaves
// that icon as it was. The icons are not freed with the dialog: they last
// until the process ends.
void setDialogIcon(HWND dialog, HINSTANCE module, const char* resourceName);

// Runs the dialog modally with the callback: calls it once directly with
// WM_INITDIALOG (wParam = the dialog, lParam = 0; the result is ignored),
// shows the dialog (SW_SHOW), and returns when the dialog window no longer
// exists. Each dialog has its own callback, kept until WM_NCDESTROY; before
// the run every message gets the default dialog handling (the system's
// WM_INITDIALOG from creation included, so no focus is set).
// During the run:
// - WM_ACTIVATE never reaches the callback; the toolkit answers it as handled,
//   so the system's focus save and restore on activation does not run.
// - Every other message reaches the callback unchanged. A nonzero result is
//   returned to the system and stored as DWLP_MSGRESULT unless the callback
//   has stored a result there itself; 0 leaves the message to the default
//   dialog handling, except for closing:
// - WM_SYSCOMMAND SC_CLOSE left at 0: the callback is sent WM_CLOSE and the
//   dialog is destroyed, whatever the callback answers to WM_CLOSE.
// - WM_CLOSE left at 0 (sent by anyone else): the dialog is destroyed.
// - WM_QUIT ends the run: it is posted again with its exit code, for the
//   caller's loop, and the dialog is destroyed.
// A null callback leaves every message to the default handling.
void runModal(HWND dialog, DialogCallback callback);
