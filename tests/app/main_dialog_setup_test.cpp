// The dialog that WinMain builds, checked in-process against the layout the
// user sees: the eleven controls in creation order with their ids, classes,
// texts, places, styles and font, and the dialog's title, style, size and
// icons. The expected rows are written out here again, so that a wrong
// value in the program's own table shows.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/controls.h"
#include "tests/app/app_test_support.h"

namespace {
// One row stands for one child window. The class text, caption, place and both style words are
// compared in full, so a row must give the exact value, not a minimum.
struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    // These are edges, not a width and height: {251, 52, 264, 64} is a control 13 units wide and
    // 12 high.
    RECT unitRect;  // left, top, right, bottom in dialog units
    DWORD style;
    DWORD extendedStyle;
};

// Row order matters, because the first test steps through this table and the dialog's child
// windows side by side. A row moved here fails there even if its values are right.
const ExpectedControl expectedControls[] = {
    {IDC_LBL_PAIRS, "Static", "Vyhledávání a výstup dvojic", {11, 133, 134, 143}, 0x50000000, 0},
    {IDC_LBL_SIEVE, "Static", "Výpočet prvočísel", {11, 101, 134, 111}, 0x50000000, 0},
    {IDC_LBL_OUTFILE, "Static", "Výstupní soubor:", {11, 42, 120, 52}, 0x50000000, 0},
    {IDC_LBL_LIMIT, "Static", "Limit", {11, 10, 120, 17}, 0x50000000, 0},
    {IDC_TXT_LIMIT, "Edit", "100000000", {11, 20, 251, 32}, 0x50012080, 0x200},
    {IDC_TXT_OUTFILE, "Edit", "Out.txt", {11, 52, 251, 64}, 0x50010080, 0x200},
    {IDC_BTN_BROWSE, "Button", "...", {251, 52, 264, 64}, 0x50010000, 0},
    {IDC_BTN_START, "Button", "&Start", {11, 71, 64, 86}, 0x50010000, 0},
    {IDC_BTN_STOP, "Button", "S&top", {75, 71, 128, 86}, 0x50010000, 0},
    {IDC_PRG_SIEVE, "msctls_progress32", "", {11, 111, 251, 121}, 0x50800000, 0},
    {IDC_PRG_PAIRS, "msctls_progress32", "", {11, 143, 251, 153}, 0x50800000, 0},
};

class MainDialogSetup : public testing::Test {
protected:
    // A failed assertion here skips the test body, so the tests can use the dialog without
    // checking it again.
    void SetUp() override { dialog = buildTestDialog(); ASSERT_NE(dialog, nullptr); }
    void TearDown() override { DestroyWindow(dialog); }

    // The control's place in the dialog's client area, in pixels.
    RECT placeOf(HWND control) const {
        RECT place;
        GetWindowRect(control, &place);
        // GetWindowRect answers in screen coordinates. The rectangle is passed as two points, top
        // left and bottom right, hence the count of 2.
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    // Works on its own copy of the rectangle. The conversion depends on the dialog's font: with an
    // average character width of 6 pixels, 64 horizontal units become 64 * 6 / 4 = 96. A wrong
    // font would therefore shift the expected and actual places together, so the font has a test
    // of its own.
    RECT pixelsOf(RECT units) const {
        MapDialogRect(dialog, &units);
        return units;
    }

    HWND dialog = nullptr;
};

std::string classOf(HWND window) {
    // Zero-filled, so a failed call yields an empty name. A name longer than 63 characters would
    // be cut.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

void expectSameRect(const RECT& actual, const RECT& expected, int id) {
    EXPECT_EQ(actual.left, expected.left) << "control " << id;
    EXPECT_EQ(actual.top, expected.top) << "control " << id;
    EXPECT_EQ(actual.right, expected.right) << "control " << id;
    EXPECT_EQ(actual.bottom, expected.bottom) << "control " << id;
}
}  // namespace

TEST_F(MainDialogSetup, elevenControlsInCreationOrderAsLaidOut) {
    HWND control = GetWindow(dialog, GW_CHILD);
    for (const ExpectedControl& expected : expectedControls) {
        // Fatal, because the checks below and the step to the next sibling need a real window.
        ASSERT_NE(control, nullptr) << "missing control " << expected.id;
        EXPECT_EQ(GetDlgCtrlID(control), expected.id);
        // Window class names are matched without regard to case, so the spelling the system
        // returns may differ from the table.
        EXPECT_STRCASEEQ(classOf(control).c_str(), expected.className) << expected.id;
        EXPECT_EQ(textOf(control), expected.text) << expected.id;
        expectSameRect(placeOf(control), pixelsOf(expected.unitRect), expected.id);
        // GetWindowLongA returns a signed value; the cast allows a comparison of the bits. An
        // extra style bit fails just as a missing one does.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), expected.style)
            << expected.id;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), expected.extendedStyle)
            << expected.id;
        control = GetWindow(control, GW_HWNDNEXT);
    }
    // After one step per row the chain must be used up.
    EXPECT_EQ(control, nullptr) << "a twelfth control";
}

TEST_F(MainDialogSetup, everyControlHasTheDialogsFont) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA face = {};
    ASSERT_NE(GetObjectA(font, sizeof face, &face), 0);
    EXPECT_STREQ(face.lfFaceName, "MS Sans Serif");
    for (const ExpectedControl& expected : expectedControls) {
        HWND control = GetDlgItem(dialog, expected.id);
        // Compares handles, not faces, so a control with its own copy of the same font fails.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font)
            << expected.id;
    }
}

TEST_F(MainDialogSetup, dialogIsAHiddenCentredCaptionWithoutSizingOrBoxes) {
    EXPECT_EQ(textOf(dialog), "Prvočísla lišící se o 2 - Ukázkový program");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
    DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    DWORD required = WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE;
    // Comparing with the whole mask demands every bit. WS_CAPTION alone is two bits, and a nonzero
    // test would accept either.
    EXPECT_EQ(style & required, required) << std::hex << style;
    DWORD forbidden = WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD;
    EXPECT_EQ(style & forbidden, 0u) << std::hex << style;

    RECT client;
    // A client rectangle starts at 0, 0, so its right and bottom edges are its size, without
    // caption and frame.
    GetClientRect(dialog, &client);
    RECT expected = pixelsOf({0, 0, 272, 165});
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
}

TEST_F(MainDialogSetup, iconIsSetLargeAndSmall) {
    struct IconCase {
        WPARAM which;
        int size;
    };
    for (IconCase icon : {IconCase{ICON_BIG, 32}, IconCase{ICON_SMALL, 16}}) {
        HICON handle = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, icon.which, 0));
        ASSERT_NE(handle, nullptr) << "icon " << icon.which;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(handle, &info));
        BITMAP mask = {};
        // The mask is read because an icon without colour has no colour bitmap. Its mask is then
        // twice as high, so only the width is checked.
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, icon.size);
        // GetIconInfo creates both bitmaps for the caller, who must delete them. The icon itself
        // still belongs to the dialog and is left alone.
        DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
}
