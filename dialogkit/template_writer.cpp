// Sizes and writes a dialog template WORD by WORD. The size and the writer
// walk the same fields in the same order: the header, the menu, the class,
// the title, the point size and the face (present because of DS_SETFONT),
// then each item on a DWORD boundary. Counted from the template's start, not
// from the address, the padding is the same wherever the buffer lies.
#include "dialogkit/template_writer.h"

namespace {

// The header of the dialog: style and extended style (two WORDs each), the
// item count, x, y, width and height.
const std::size_t dialogHeaderWords = 9;

// The header of an item: style and extended style (two WORDs each), x, y,
// width, height and id.
const std::size_t itemHeaderWords = 9;

// The WORD that stands for no menu, for the system's dialog class, for no
// creation data of an item, and for a padding.
const std::uint16_t noneWord = 0;

// A string takes its characters and its end zero.
std::size_t stringWords(std::u16string_view text) {
    return text.size() + 1;
}

// A position in WORDs from the template's start, rounded up to a DWORD.
std::size_t toDwordBoundary(std::size_t words) {
    return (words + 1) & ~static_cast<std::size_t>(1);
}

// The dialog's part: header, menu, class, title, point size, face.
std::size_t dialogWords(const DialogTemplate& dialog) {
    return dialogHeaderWords + 1 + 1 + stringWords(dialog.title) + 1 +
           stringWords(dialog.fontFace);
}

// One item: header, class, text, the size of its creation data.
std::size_t itemWords(const TemplateItem& item) {
    return itemHeaderWords + stringWords(item.className) + stringWords(item.text) + 1;
}

// Where the writer is, and where the template began (for the item padding).
struct TemplateCursor {
    std::uint16_t* start;
    std::uint16_t* at;
};

void putWord(TemplateCursor& cursor, std::uint16_t word) {
    *cursor.at++ = word;
}

void putDword(TemplateCursor& cursor, std::uint32_t dword) {
    putWord(cursor, static_cast<std::uint16_t>(dword & 0xFFFF));
    putWord(cursor, static_cast<std::uint16_t>(dword >> 16));
}

// Coordinates are signed; a template holds their two's-complement WORDs.
void putPlace(TemplateCursor& cursor, std::int16_t x, std::int16_t y, std::int16_t width,
              std::int16_t height) {
    for (std::int16_t value : {x, y, width, height})
        putWord(cursor, static_cast<std::uint16_t>(value));
}

void putString(TemplateCursor& cursor, std::u16string_view text) {
    for (char16_t letter : text) putWord(cursor, letter);
    putWord(cursor, 0);
}

void padToDword(TemplateCursor& cursor) {
    if ((cursor.at - cursor.start) % 2 != 0) putWord(cursor, noneWord);
}

void putDialog(TemplateCursor& cursor, const DialogTemplate& dialog) {
    putDword(cursor, dialog.style | templateFontStyle);
    putDword(cursor, dialog.extendedStyle);
    putWord(cursor, static_cast<std::uint16_t>(dialog.items.size()));
    putPlace(cursor, dialog.x, dialog.y, dialog.width, dialog.height);
    putWord(cursor, noneWord);  // menu
    putWord(cursor, noneWord);  // class
    putString(cursor, dialog.title);
    putWord(cursor, dialog.fontPoints);
    putString(cursor, dialog.fontFace);
}

void putItem(TemplateCursor& cursor, const TemplateItem& item) {
    padToDword(cursor);
    putDword(cursor, item.style);
    putDword(cursor, item.extendedStyle);
    putPlace(cursor, item.x, item.y, item.width, item.height);
    putWord(cursor, item.id);
    putString(cursor, item.className);
    putString(cursor, item.text);
    putWord(cursor, noneWord);  // creation data
}

}  // namespace

std::size_t templateWords(const DialogTemplate& dialog) {
    std::size_t words = dialogWords(dialog);
    for (const TemplateItem& item : dialog.items) words = toDwordBoundary(words) + itemWords(item);
    return words;
}

void writeTemplate(std::uint16_t* start, const DialogTemplate& dialog) {
    TemplateCursor cursor{start, start};
    putDialog(cursor, dialog);
    for (const TemplateItem& item : dialog.items) putItem(cursor, item);
}
