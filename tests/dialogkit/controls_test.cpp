// Controls as the toolkit adds them: class, id, text, styles exactly as asked
// (or the kind's default for style 0), place in dialog units, the dialog's
// font, and creation order as z-order and tab order; and window texts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "dialogkit/dialogkit.h"

namespace {

// A control to add: by kind when className is null, else by class.
struct ControlCase {
    ControlKind kind;
    const char* className;
    const char* text;
    int x, y, width, height;
    // extendedStyle serves as both request and expectation, since it must come back unchanged;
    // style has expectedStyle beside it because 0 is replaced by a default.
    DWORD style, extendedStyle;
    const char* expectedClass;
    DWORD expectedStyle;
};

// The controls of the main dialog, and the kinds with style 0.
const ControlCase controlCases[] = {
    // kinds, style 0: the kind's default
    {LabelControl, nullptr, "Výpočet prvočísel", 11, 101, 123, 10, 0, 0, "Static", 0x50000000},
    {EditControl, nullptr, "", 11, 20, 240, 12, 0, 0, "Edit", 0x50010080},
    {ButtonControl, nullptr, "OK", 11, 71, 53, 15, 0, 0, "Button", 0x50010000},
    // kinds, a style of their own: used as it stands
    {LabelControl, nullptr, "Limit", 11, 10, 109, 7, WS_CHILD | WS_VISIBLE | SS_RIGHT, 0,
     "Static", WS_CHILD | WS_VISIBLE | SS_RIGHT},
    {EditControl, nullptr, "100000000", 11, 20, 240, 12, 0x50012080, WS_EX_CLIENTEDGE, "Edit",
     0x50012080},
    {ButtonControl, nullptr, "&Start", 11, 71, 53, 15, 0x50010000, 0, "Button", 0x50010000},
    // by class: no bits added, not even WS_VISIBLE
    {LabelControl, "EDIT", "Out.txt", 11, 52, 240, 12, 0x50010080, WS_EX_CLIENTEDGE, "Edit",
     0x50010080},
    {LabelControl, "Button", "...", 251, 52, 13, 12, 0x50010000, 0, "Button", 0x50010000},
    {LabelControl, "STATIC", "Vyhledávání a výstup dvojic", 11, 133, 123, 10, WS_CHILD, 0,
     "Static", WS_CHILD},
};

// Each test builds its own dialog here and ends with DestroyWindow, which destroys the controls
// along with it.
HWND createHostDialog() {
    return createDialog(nullptr, "", -1, -1, 272, 165, 0x00C80800, 0);
}

HWND addCase(HWND dialog, const ControlCase& row, int id) {
    // A class name takes precedence, and kind is then ignored; the rows by class carry
    // LabelControl just to fill the field.
    if (row.className) {
        return addControlByClass(dialog, row.className, id, row.text, row.x, row.y, row.width,
                                 row.height, row.style, row.extendedStyle);
    }
    return addControl(dialog, row.kind, id, row.text, row.x, row.y, row.width, row.height,
                      row.style, row.extendedStyle);
}

std::string sentText(HWND window) {
    // The size passed includes the terminating null, so texts of up to 255 bytes fit; the zeroed
    // buffer reads as empty if nothing is written.
    char text[256] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The control's rectangle in the dialog's client coordinates.
RECT placeInDialog(HWND dialog, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    // The RECT is passed as two points, its top left and bottom right corners, which takes both
    // from screen to client coordinates in one call.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void expectSameRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

void expectControl(HWND dialog, HWND control, const ControlCase& row, int id) {
    EXPECT_EQ(GetParent(control), dialog);
    // The system reports the name under which a class was registered, so a control asked for as
    // EDIT may read back as Edit; ignoring case accepts both.
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, className(control).c_str(), -1,
                             row.expectedClass, -1),
              CSTR_EQUAL)
        << className(control);
    EXPECT_EQ(GetDlgCtrlID(control), id);
    EXPECT_EQ(sentText(control), row.text);
    // The whole style word is compared, so an added bit fails the test as much as a missing one.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), row.expectedStyle);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), row.extendedStyle);
    RECT units{row.x, row.y, row.x + row.width, row.y + row.height};
    // The edges are converted, not the width and height, and this affects rounding. At 6 pixels
    // per 4 units, x 11 and width 123 give a right edge of 134 units, 201 pixels, while converting
    // them apart gives 17 + 185 = 202.
    MapDialogRect(dialog, &units);
    expectSameRect(placeInDialog(dialog, control), units);
    EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), SendMessageA(dialog, WM_GETFONT, 0, 0));
}

// The dialog's children, first to last in z-order.
std::vector<HWND> childrenInZOrder(HWND dialog) {
    std::vector<HWND> children;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, until null ends the walk.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

}  // namespace

TEST(AddControl, givesClassIdTextStylesPlaceAndFontAsAsked) {
    HWND dialog = createHostDialog();
    ASSERT_NE(dialog, nullptr);
    int id = 100;
    for (const ControlCase& row : controlCases) {
        SCOPED_TRACE(row.text);
        HWND control = addCase(dialog, row, id);
        ASSERT_NE(control, nullptr);
        expectControl(dialog, control, row, id);
        ++id;
    }
    DestroyWindow(dialog);
}

TEST(AddControl, creationOrderIsZOrderAndTabOrder) {
    HWND dialog = createHostDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<HWND> created;
    for (size_t i = 0; i < std::size(controlCases); ++i) {
        created.push_back(addCase(dialog, controlCases[i], 100 + static_cast<int>(i)));
    }
    EXPECT_EQ(childrenInZOrder(dialog), created);

    // The tab stops among them, in creation order, and round again.
    std::vector<HWND> tabStops;
    for (HWND control : created) {
        if (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) tabStops.push_back(control);
    }
    // Two stops are the least that can show an order, and an empty list would make the modulo
    // below divide by zero.
    ASSERT_GE(tabStops.size(), 2u);
    // With no starting control the forward search begins at the last one, and so returns the first
    // tab stop.
    HWND current = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The <= takes one step past the last stop, to check the way back to the first.
    for (size_t i = 0; i <= tabStops.size(); ++i) {
        EXPECT_EQ(current, tabStops[i % tabStops.size()]) << "tab stop " << i;
        current = GetNextDlgTabItem(dialog, current, FALSE);
    }
    DestroyWindow(dialog);
}

TEST(AddControl, unknownWindowClassGivesNull) {
    HWND dialog = createHostDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(addControlByClass(dialog, "NoSuchControlClass", 100, "", 0, 0, 10, 10,
                                WS_CHILD | WS_VISIBLE, 0),
              nullptr);
    // The failed call must also leave no child behind in the dialog.
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), nullptr);
    DestroyWindow(dialog);
}

TEST(WindowText, setsDialogAndControlTexts) {
    HWND dialog = createHostDialog();
    ASSERT_NE(dialog, nullptr);
    HWND label = addControl(dialog, LabelControl, 100, "", 11, 10, 109, 7, 0, 0);
    ASSERT_NE(label, nullptr);

    // The same function serves the dialog's title and a control's text; the label was created
    // empty, so the text read back comes from this step.
    setWindowText(dialog, "Prvočísla lišící se o 2 - Ukázkový program - Počítám...");
    setWindowText(label, "Přerušeno (1)");
    EXPECT_EQ(sentText(dialog), "Prvočísla lišící se o 2 - Ukázkový program - Počítám...");
    EXPECT_EQ(sentText(label), "Přerušeno (1)");
    DestroyWindow(dialog);
}
