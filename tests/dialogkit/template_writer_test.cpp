// The template's words, field by field at their offsets, written into a heap
// block that ends exactly where the counted template ends: a template longer
// than counted (a point size left out of the count) writes past the block,
// which the sanitized build reports, and the plain build sees the count differ.
// Each template is written at a DWORD boundary of the block and one WORD
// after it, and must come out the same: its item padding is counted from its
// own start.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dialogkit/template_writer.h"

namespace {

// One field of a template: its name, its offset in WORDs and its words.
struct TemplateField {
    const char* name;
    std::size_t offset;
    std::vector<std::uint16_t> words;
};

// A template and every field it must be written as, in order.
struct TemplateCase {
    const char* name;
    DialogTemplate dialog;
    std::vector<TemplateField> fields;
};

// A string's letters and its end zero.
std::vector<std::uint16_t> text(std::u16string_view letters) {
    std::vector<std::uint16_t> words(letters.begin(), letters.end());
    words.push_back(0);
    return words;
}

// What the WORD before a template holds while it is written one WORD into
// its block; the writer must leave it.
const std::uint16_t leadMark = 0xA5A5;

// The buttons and the edit box (y = -25) of the dialogs with items.
const TemplateItem okButton{0x50010001, 0, 5, 6, 40, 14, 1, u"Button", u"OK"};
const TemplateItem startButton{0x50010001, 0, 5, 6, 40, 14, 1, u"Button", u"Start"};
const TemplateItem limitBox{0x50810080, 0x00000200, 5, -25, 90, 12, 1000, u"EDIT", u""};

// The fields of a first item at `at` and the edit box after it, with a
// padding between them or none.
std::vector<TemplateField> itemFields(std::size_t at, bool between, const TemplateItem& first) {
    std::vector<TemplateField> fields = {
        {"first item: style, extended style", at, {0x0001, 0x5001, 0, 0}},
        {"first item: place, id", at + 4, {5, 6, 40, 14, 1}},
        {"first item: class", at + 9, text(u"Button")},
        {"first item: text", at + 16, text(first.text)},
    };
    std::size_t end = at + 16 + first.text.size() + 1;
    fields.push_back({"first item: creation data", end, {0}});
    std::size_t second = end + 1;
    if (between) fields.push_back({"padding before the second item", second++, {0}});
    fields.push_back({"second item: style, extended style", second, {0x0080, 0x5081, 0x0200, 0}});
    fields.push_back({"second item: place, id", second + 4, {5, 0xFFE7, 90, 12, 1000}});
    fields.push_back({"second item: class", second + 9, text(u"EDIT")});
    fields.push_back({"second item: text, creation data", second + 14, {0, 0}});
    return fields;
}

// The fields of head, then those of tail.
std::vector<TemplateField> joined(std::vector<TemplateField> head,
                                  const std::vector<TemplateField>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The fields before the title of the two dialogs with items: any style bits
// are kept, both halves of each DWORD in order, x = -1 as its WORD.
std::vector<TemplateField> itemDialogHeader() {
    return {{"style with DS_SETFONT, extended style", 0, {0x5640, 0x1234, 0x0001, 0xABCD}},
            {"item count", 4, {2}},
            {"place and size", 5, {0xFFFF, 2, 100, 50}},
            {"menu, class", 9, {0, 0}}};
}

// The program's own dialog, and dialogs with items after a title and face
// that end on an odd WORD (padding) and on an even one (none before the
// first item, one before the second).
const std::vector<TemplateCase>& templateCases() {
    static const std::vector<TemplateCase> cases = {
        {"the main dialog: empty title, no items",
         {0x00C80800, 0, 0, 0, 272, 165, u"", 8, u"MS Sans Serif", {}},
         {{"style with DS_SETFONT, extended style", 0, {0x0840, 0x00C8, 0, 0}},
          {"item count", 4, {0}},
          {"place and size", 5, {0, 0, 272, 165}},
          {"menu, class", 9, {0, 0}},
          {"title", 11, {0}},
          {"point size", 12, {8}},
          {"font face", 13, text(u"MS Sans Serif")}}},
        {"an odd end before the first item",
         {0x12345600, 0xABCD0001, -1, 2, 100, 50, u"Uložit", 10, u"Arial",
          {okButton, limitBox}},
         joined(joined(itemDialogHeader(),
                       {{"title", 11, {'U', 'l', 'o', 0x017E, 'i', 't', 0}},
                        {"point size", 18, {10}},
                        {"font face", 19, text(u"Arial")},
                        {"padding before the first item", 25, {0}}}),
                itemFields(26, false, okButton))},
        {"an even end before the first item, an odd one before the second",
         {0x12345600, 0xABCD0001, -1, 2, 100, 50, u"Uložit!", 10, u"Arial",
          {startButton, limitBox}},
         joined(joined(itemDialogHeader(),
                       {{"title", 11, text(u"Uložit!")},
                        {"point size", 19, {10}},
                        {"font face", 20, text(u"Arial")}}),
                itemFields(26, true, startButton))},
    };
    return cases;
}

// The whole template the fields make, each field checked to start where the
// one before it ended.
std::vector<std::uint16_t> expectedWords(const std::vector<TemplateField>& fields) {
    std::vector<std::uint16_t> words;
    for (const TemplateField& field : fields) {
        EXPECT_EQ(field.offset, words.size()) << field.name;
        words.insert(words.end(), field.words.begin(), field.words.end());
    }
    return words;
}

}  // namespace

TEST(TemplateWriter, writesTheCountedWordsExactlyAndAlikeAtEitherWordAlignment) {
    for (const TemplateCase& row : templateCases()) {
        SCOPED_TRACE(row.name);
        std::vector<std::uint16_t> expected = expectedWords(row.fields);
        for (std::size_t lead : {0, 1}) {
            SCOPED_TRACE(lead ? "2 bytes after a DWORD boundary" : "on a DWORD boundary");
            std::size_t words = templateWords(row.dialog);
            // A block of exactly the lead and the counted template.
            std::vector<std::uint16_t> block(lead + words, leadMark);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % 4, 0u);
            writeTemplate(block.data() + lead, row.dialog);

            ASSERT_EQ(words, expected.size());
            if (lead) {
                EXPECT_EQ(block[0], leadMark);
            }
            std::vector<std::uint16_t> written(block.begin() + lead, block.end());
            for (const TemplateField& field : row.fields) {
                std::vector<std::uint16_t> got(written.begin() + field.offset,
                                               written.begin() + field.offset + field.words.size());
                EXPECT_EQ(got, field.words) << field.name << " at WORD " << field.offset;
            }
        }
    }
}
