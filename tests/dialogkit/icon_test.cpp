// The dialog's icons from an icon group of the program itself: the test
// program carries group 301 (test_icon.rc), one 32 x 32 image of 16 colours.
#include <gtest/gtest.h>

#include "dialogkit/dialogkit.h"

namespace {

// The width and height of an icon's colour bitmap, or 0 x 0.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

HICON dialogIcon(HWND dialog, WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, which, 0));
}

// One of the dialog's two icons and its size in pixels.
struct IconCase {
    WPARAM which;
    long size;
};

// Both icons the dialog gets.
const IconCase iconCases[] = {{ICON_BIG, 32}, {ICON_SMALL, 16}};

}  // namespace

TEST(DialogIcon, setsLargeAndSmallIconFromTheResource) {
    HWND dialog = createDialog(nullptr, "", -1, -1, 272, 165, 0x00C80800, 0);
    ASSERT_NE(dialog, nullptr);
    setDialogIcon(dialog, GetModuleHandleA(nullptr), "#301");
    for (const IconCase& row : iconCases) {
        SCOPED_TRACE(row.size);
        HICON icon = dialogIcon(dialog, row.which);
        ASSERT_NE(icon, nullptr);
        SIZE size = iconSize(icon);
        EXPECT_EQ(size.cx, row.size);
        EXPECT_EQ(size.cy, row.size);
    }
    DestroyWindow(dialog);
}

TEST(DialogIcon, missingResourceLeavesTheDialogWithoutIcons) {
    HWND dialog = createDialog(nullptr, "", -1, -1, 272, 165, 0x00C80800, 0);
    ASSERT_NE(dialog, nullptr);
    setDialogIcon(dialog, GetModuleHandleA(nullptr), "#302");
    for (const IconCase& row : iconCases) EXPECT_EQ(dialogIcon(dialog, row.which), nullptr);
    DestroyWindow(dialog);
}
