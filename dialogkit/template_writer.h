// The words of an in-memory dialog template, in the system's layout but
// without the system's headers, so that the native tree builds it too and
// runs it under AddressSanitizer against a buffer of exactly the computed
// size: a template one WORD longer than counted writes past its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The style bit that says a point size and a font face follow the title
// (DS_SETFONT). The writer always sets it, since it always writes both.
constexpr std::uint32_t templateFontStyle = 0x40;

// One control of a template, its window class given by name.
struct TemplateItem {
    std::uint32_t style;
    std::uint32_t extendedStyle;
    std::int16_t x, y, width, height;  // dialog units
    std::uint16_t id;
    std::u16string_view className;
    std::u16string_view text;
};

// A dialog of the system's own class with no menu. Strings are UTF-16,
// without their end zero: the writer adds it.
struct DialogTemplate {
    std::uint32_t style;  // templateFontStyle is added
    std::uint32_t extendedStyle;
    std::int16_t x, y, width, height;  // dialog units
    std::u16string_view title;
    std::uint16_t fontPoints;
    std::u16string_view fontFace;
    std::vector<TemplateItem> items;  // at most 65535
};

// The WORDs the whole template takes, the padding before each item included.
std::size_t templateWords(const DialogTemplate& dialog);

// Writes exactly templateWords(dialog) WORDs at start. The start needs only
// WORD alignment: a DWORD goes as two WORDs, low first (both trees are
// little-endian), and each item's DWORD boundary is counted from the start,
// so the words are the same at any start. The system reads a template only
// from a DWORD boundary: whoever hands it over keeps the start DWORD-aligned.
void writeTemplate(std::uint16_t* start, const DialogTemplate& dialog);
