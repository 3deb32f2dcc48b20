// The dialog as createDialog leaves it, before any modal run: hidden, with
// the asked style and the toolkit's additions, its size in dialog units, its
// place, font and title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogkit/dialogkit.h"

namespace {

// Style bits every dialog gets from the toolkit.
const DWORD toolkitStyle = DS_SETFONT | DS_3DLOOK | DS_NOFAILCREATE;

// One dialog to create, and where it should come out.
struct CreateCase {
    const char* title;
    bool owned;  // owned by another dialog
    int x, y;
    DWORD style, extendedStyle;
    bool centred;
};

// The main dialog and the variations of style, place and owner around it.
const CreateCase createCases[] = {
    // the program's main dialog
    {"", false, -1, -1, 0x00C80800, 0, true},
    // DS_CENTER comes from the position alone
    {"Prvočísla lišící se o 2 - Ukázkový program", false, -1, -1, WS_CAPTION | WS_SYSMENU,
     0, true},
    // WS_VISIBLE asked for is dropped; an explicit place is kept
    {"Uložit jako", false, 10, 20, WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOOLWINDOW,
     false},
    // only x = y = -1 centres
    {"x", false, -1, 40, WS_POPUP | WS_CAPTION, 0, false},
    {"Vlastník", true, -1, -1, WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_APPWINDOW, true},
};

// The pixel rectangle of a rectangle in the dialog's units.
RECT mapped(HWND dialog, RECT units) {
    MapDialogRect(dialog, &units);
    return units;
}

std::string windowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Whether the window's centre is the centre of its monitor's work area, to
// the pixel that the halving loses.
bool isCentred(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    long horizontal = (frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right);
    long vertical = (frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom);
    return std::labs(horizontal) <= 1 && std::labs(vertical) <= 1;
}

void expectClientAt(HWND dialog, int x, int y) {
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    RECT expected = mapped(dialog, RECT{x, y, x, y});
    EXPECT_EQ(origin.x, expected.left);
    EXPECT_EQ(origin.y, expected.top);
}

}  // namespace

TEST(NewDialog, comesOutHiddenWithTheStyleSizePlaceAndTitleAsked) {
    HWND owner = createDialog(nullptr, "", 0, 0, 50, 50, WS_POPUP, 0);
    for (const CreateCase& row : createCases) {
        SCOPED_TRACE(row.title);
        HWND dialog = createDialog(row.owned ? owner : nullptr, row.title, row.x, row.y, 272,
                                   165, row.style, row.extendedStyle);
        ASSERT_NE(dialog, nullptr);

        EXPECT_FALSE(IsWindowVisible(dialog));
        DWORD expectedStyle = (row.style & ~static_cast<DWORD>(WS_VISIBLE)) | toolkitStyle |
                              (row.centred ? DS_CENTER : 0);
        // The system adds WS_CLIPSIBLINGS to overlapped top-level windows.
        DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
        EXPECT_EQ(style & ~static_cast<DWORD>(WS_CLIPSIBLINGS), expectedStyle);
        DWORD extendedStyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
        EXPECT_EQ(extendedStyle & row.extendedStyle, row.extendedStyle);

        RECT client;
        GetClientRect(dialog, &client);
        RECT expectedClient = mapped(dialog, RECT{0, 0, 272, 165});
        EXPECT_EQ(client.right, expectedClient.right);
        EXPECT_EQ(client.bottom, expectedClient.bottom);
        EXPECT_EQ(isCentred(dialog), row.centred);
        if (!row.centred && row.x >= 0) expectClientAt(dialog, row.x, row.y);

        EXPECT_EQ(windowText(dialog), row.title);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), row.owned ? owner : nullptr);
        DestroyWindow(dialog);
    }
    DestroyWindow(owner);
}

// The font follows the title in the template, so a title of any length,
// none included, must leave it whole.
TEST(NewDialog, usesMsSansSerifAtEightPointsWhateverTheTitle) {
    HDC screen = GetDC(nullptr);
    int pointHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    for (const CreateCase& row : createCases) {
        SCOPED_TRACE(row.title);
        HWND dialog = createDialog(nullptr, row.title, -1, -1, 272, 165, 0x00C80800, 0);
        ASSERT_NE(dialog, nullptr);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);

        LOGFONTA face{};
        ASSERT_EQ(GetObjectA(font, sizeof face, &face), static_cast<int>(sizeof face));
        EXPECT_STREQ(face.lfFaceName, "MS Sans Serif");
        EXPECT_EQ(face.lfHeight, pointHeight);
        DestroyWindow(dialog);
    }
}

TEST(NewDialog, failsWithNullWhenTheSystemRefusesTheWindow) {
    // A child window needs a parent.
    EXPECT_EQ(createDialog(nullptr, "", 0, 0, 10, 10, WS_CHILD, 0), nullptr);
}
