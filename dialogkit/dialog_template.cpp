// Creates a dialog from an in-memory template that holds only the dialog
// itself: its style, size in dialog units, title and font. The template's
// words come from the writer that both trees build (template_writer.cpp);
// this is the Win32 side: the title in UTF-16, a DWORD-aligned buffer, and
// the call. The controls are added afterwards as child windows
// (controls.cpp), and the dialog is created modeless with the toolkit's own
// dialog procedure (modal_run.cpp), hidden until the modal run shows it.
#include "dialogkit/dialogkit.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dialogkit/dialog_procedure.h"
#include "dialogkit/template_writer.h"

namespace {

// The face of the font that every dialog gets; it defines the dialog units.
const char16_t dialogFontFace[] = u"MS Sans Serif";

// The size of that font in points.
const std::uint16_t dialogFontPoints = 8;

// The style bits the toolkit adds to every dialog.
const DWORD toolkitDialogStyle = DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE;
static_assert(templateFontStyle == DS_SETFONT, "the writer's font bit is DS_SETFONT");

// The position that asks for a centred dialog (both coordinates).
const int centredPosition = -1;

// The text as UTF-16, the form strings take inside a template.
std::u16string toUtf16(const char* text) {
    if (!text) text = "";
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return std::u16string();
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return std::u16string(wide.begin(), wide.end() - 1);
}

// Rounds a position in the template buffer up to a DWORD boundary, where a
// template must begin. The sum is taken at the full width of a pointer: the
// well-known helper that goes through a 32-bit ULONG cuts 64-bit addresses.
std::uint16_t* alignToDword(std::uint16_t* position) {
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(position);
    address = (address + 3) & ~static_cast<std::uintptr_t>(3);
    return reinterpret_cast<std::uint16_t*>(address);
}

// Dialog units fit a template's signed WORD; a larger value is cut, as the
// system's own 16-bit fields would.
std::int16_t toTemplateUnits(long units) {
    return static_cast<std::int16_t>(units);
}

}  // namespace

HWND createDialog(HWND owner, const char* title, int x, int y, int width, int height,
                  DWORD style, DWORD extendedStyle) {
    bool centred = x == centredPosition && y == centredPosition;
    DWORD dialogStyle = (style | toolkitDialogStyle) & ~static_cast<DWORD>(WS_VISIBLE);
    if (centred) dialogStyle |= DS_CENTER;
    POINT position = centred ? POINT{0, 0} : POINT{x, y};

    std::u16string wideTitle = toUtf16(title);
    DialogTemplate dialog{dialogStyle,
                          extendedStyle,
                          toTemplateUnits(position.x),
                          toTemplateUnits(position.y),
                          toTemplateUnits(width),
                          toTemplateUnits(height),
                          wideTitle,
                          dialogFontPoints,
                          dialogFontFace,
                          {}};
    // A WORD buffer is only sure to be WORD-aligned: one WORD more than the
    // template leaves room to start it on the next DWORD.
    std::vector<std::uint16_t> buffer(templateWords(dialog) + 1);
    std::uint16_t* start = alignToDword(buffer.data());
    writeTemplate(start, dialog);
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                      reinterpret_cast<DLGTEMPLATE*>(start), owner,
                                      toolkitDialogProcedure, 0);
}
