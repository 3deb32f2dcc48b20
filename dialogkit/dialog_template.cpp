// Creates a dialog from an in-memory template that holds only the dialog
// itself: its style, size in dialog units, title and font. The controls are
// added afterwards as child windows (controls.cpp), and the dialog is created
// modeless with the toolkit's own dialog procedure (modal_run.cpp), hidden
// until the modal run shows it.
#include "dialogkit/dialogkit.h"

#include <cstdint>
#include <vector>

#include "dialogkit/dialog_procedure.h"

namespace {

// The face of the font that every dialog gets; it defines the dialog units.
const wchar_t dialogFontFace[] = L"MS Sans Serif";

// The size of that font in points.
const WORD dialogFontPoints = 8;

// The style bits the toolkit adds to every dialog.
const DWORD toolkitDialogStyle = DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE;

// The position that asks for a centred dialog (both coordinates).
const int centredPosition = -1;

// The text as UTF-16, the form strings take inside a template, ended by a 0.
std::vector<WCHAR> toUtf16(const char* text) {
    if (!text) text = "";
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(length > 0 ? static_cast<size_t>(length) : 1, L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return wide;
}

// Rounds a position in the template buffer up to a DWORD boundary, where a
// template must begin. The sum is taken at the full width of a pointer: the
// well-known helper that goes through a 32-bit ULONG cuts 64-bit addresses.
WORD* alignToDword(WORD* position) {
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(position);
    address = (address + 3) & ~static_cast<std::uintptr_t>(3);
    return reinterpret_cast<WORD*>(address);
}

// Copies a 0-ended UTF-16 string to the template and returns what follows it.
WORD* writeString(WORD* at, const WCHAR* text) {
    do {
        *at++ = static_cast<WORD>(*text);
    } while (*text++ != L'\0');
    return at;
}

// WORDs the template takes: the fixed header, no menu, the default class,
// the title, the point size and the font face (both strings with their 0).
size_t templateWords(size_t titleLength) {
    size_t faceLength = sizeof dialogFontFace / sizeof dialogFontFace[0];
    return sizeof(DLGTEMPLATE) / sizeof(WORD) + 2 + titleLength + 1 + faceLength;
}

// Fills the template at `start`: the header with no items, then the
// variable-length part in the order the system reads it.
void writeTemplate(WORD* start, DWORD style, DWORD extendedStyle, POINT position,
                   SIZE size, const WCHAR* title) {
    auto* header = reinterpret_cast<DLGTEMPLATE*>(start);
    header->style = style;
    header->dwExtendedStyle = extendedStyle;
    header->cdit = 0;
    header->x = static_cast<short>(position.x);
    header->y = static_cast<short>(position.y);
    header->cx = static_cast<short>(size.cx);
    header->cy = static_cast<short>(size.cy);
    WORD* at = reinterpret_cast<WORD*>(header + 1);
    *at++ = 0;  // no menu
    *at++ = 0;  // the system's dialog class
    at = writeString(at, title);
    *at++ = dialogFontPoints;  // present because of DS_SETFONT
    writeString(at, dialogFontFace);
}

}  // namespace

HWND createDialog(HWND owner, const char* title, int x, int y, int width, int height,
                  DWORD style, DWORD extendedStyle) {
    bool centred = x == centredPosition && y == centredPosition;
    DWORD dialogStyle = (style | toolkitDialogStyle) & ~static_cast<DWORD>(WS_VISIBLE);
    if (centred) dialogStyle |= DS_CENTER;
    POINT position = centred ? POINT{0, 0} : POINT{x, y};

    std::vector<WCHAR> wideTitle = toUtf16(title);
    // One spare WORD, since a WORD buffer is only sure to be WORD-aligned.
    std::vector<WORD> buffer(templateWords(wideTitle.size() - 1) + 1);
    WORD* start = alignToDword(buffer.data());
    writeTemplate(start, dialogStyle, extendedStyle, position, SIZE{width, height},
                  wideTitle.data());
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                      reinterpret_cast<DLGTEMPLATE*>(start), owner,
                                      toolkitDialogProcedure, 0);
}
