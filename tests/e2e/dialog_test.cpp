// The main dialog as the user first sees it: its window, its eleven controls
// in creation order, their texts, places and styles, and its title from the
// first moment it is visible.
#include <vector>

#include "tests/e2e/program_fixture.h"

namespace {
// One row of the control table: rectangle in dialog units, exact styles.
struct ControlRow {
    int id;
    // Window class names ignore case, so the test compares this one without regard to it.
    const char* className;
    const char* text;
    // The place counts from the dialog's client area, and the size is turned into right and bottom
    // edges before conversion.
    int x, y, width, height;
    LONG style;
    LONG extendedStyle;
};

// The eleven controls in creation order.
const ControlRow controlTable[] = {
    {IDC_LBL_PAIRS, "STATIC", "Vyhledávání a výstup dvojic", 11, 133, 123, 10, 0x50000000, 0},
    {IDC_LBL_SIEVE, "STATIC", "Výpočet prvočísel", 11, 101, 123, 10, 0x50000000, 0},
    {IDC_LBL_OUTFILE, "STATIC", "Výstupní soubor:", 11, 42, 109, 10, 0x50000000, 0},
    {IDC_LBL_LIMIT, "STATIC", "Limit", 11, 10, 109, 7, 0x50000000, 0},
    {IDC_TXT_LIMIT, "EDIT", "100000000", 11, 20, 240, 12, 0x50012080, 0x200},
    {IDC_TXT_OUTFILE, "EDIT", "Out.txt", 11, 52, 240, 12, 0x50010080, 0x200},
    {IDC_BTN_BROWSE, "Button", "...", 251, 52, 13, 12, 0x50010000, 0},
    {IDC_BTN_START, "Button", "&Start", 11, 71, 53, 15, 0x50010000, 0},
    {IDC_BTN_STOP, "Button", "S&top", 75, 71, 53, 15, 0x50010000, 0},
    {IDC_PRG_SIEVE, "msctls_progress32", "", 11, 111, 240, 10, 0x50800000, 0},
    {IDC_PRG_PAIRS, "msctls_progress32", "", 11, 143, 240, 10, 0x50800000, 0},
};

// MapDialogRect converts edges, not sizes, so the size is added to the origin first. The browse
// button (251, 52, 13, 12) becomes the edges 251, 52, 264, 64. The output box ends at 11 + 240 =
// 251 too, so both edges convert to the same pixel.
RECT unitsRect(int x, int y, int width, int height) {
    return dialogUnitsToPixels(RECT{x, y, x + width, y + height});
}

// EXPECT rather than ASSERT lets one run report all the edges that differ, and the id tells which
// row of the loop failed.
void expectSameRect(const RECT& actual, const RECT& expected, int id) {
    EXPECT_EQ(actual.left, expected.left) << "control " << id;
    EXPECT_EQ(actual.top, expected.top) << "control " << id;
    EXPECT_EQ(actual.right, expected.right) << "control " << id;
    EXPECT_EQ(actual.bottom, expected.bottom) << "control " << id;
}

using DialogTest = ProgramTest;
using DialogLaunchTest = LaunchTest;
}  // namespace

TEST_F(DialogTest, WindowIsAFixedSizeCentredTopLevelDialog) {
    auto style = static_cast<DWORD>(GetWindowLongA(run.dialog, GWL_STYLE));
    DWORD required = WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_3DLOOK |
                     DS_NOFAILCREATE | WS_VISIBLE;
    // Every required bit must be set; bits outside the mask are ignored here.
    EXPECT_EQ(style & required, required) << std::hex << style;
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CHILD), 0u)
        << std::hex << style;
    EXPECT_EQ(GetWindow(run.dialog, GW_OWNER), nullptr);

    RECT client{};
    GetClientRect(run.dialog, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the client width and height.
    RECT expected = unitsRect(0, 0, 272, 165);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);

    // Centred on the work area of its monitor, to the pixel that halving allows.
    RECT frame{};
    GetWindowRect(run.dialog, &frame);
    MONITORINFO monitor{};
    // GetMonitorInfo fails unless the size is filled in first, and the work area would then stay
    // all zero.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(run.dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Compares the margins on opposite sides. An odd spare width such as 801 pixels can only split
    // into 400 and 401, hence the tolerance of 1.
    EXPECT_NEAR(frame.left - work.left, work.right - frame.right, 1);
    EXPECT_NEAR(frame.top - work.top, work.bottom - frame.bottom, 1);
}

TEST_F(DialogTest, ControlsMatchTheTableInCreationOrder) {
    std::vector<int> childOrder;
    // The sibling walk follows z-order, which for a dialog's controls is their creation order as
    // long as nothing restacks them.
    for (HWND child = GetWindow(run.dialog, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        childOrder.push_back(GetDlgCtrlID(child));
    std::vector<int> tableOrder;
    for (const ControlRow& row : controlTable) tableOrder.push_back(row.id);
    // Comparing whole lists also catches an extra, missing or repeated control, which the lookup
    // by id below could miss.
    EXPECT_EQ(childOrder, tableOrder);

    for (const ControlRow& row : controlTable) {
        HWND window = control(row.id);
        // Stops the test here, since the checks that follow need a real window.
        ASSERT_NE(window, nullptr) << "control " << row.id;
        EXPECT_STRCASEEQ(windowClass(window).c_str(), row.className) << "control " << row.id;
        EXPECT_EQ(windowText(window), row.text) << "control " << row.id;
        // The styles must match bit for bit, so an unexpected extra bit fails as well.
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), row.style) << "control " << row.id;
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), row.extendedStyle)
            << "control " << row.id;
        expectSameRect(rectInDialog(run.dialog, window),
                       unitsRect(row.x, row.y, row.width, row.height), row.id);
    }
}

TEST_F(DialogTest, BarsStartEmpty) {
    // barPosition gives -1 when the bar does not answer, so 0 also shows that it did.
    EXPECT_EQ(barPosition(run, IDC_PRG_SIEVE), 0);
    EXPECT_EQ(barPosition(run, IDC_PRG_PAIRS), 0);
}

TEST_F(DialogTest, LimitBoxTakesOnlyDigitsWhenTypedButAnyPastedText) {
    HWND limitBox = control(IDC_TXT_LIMIT);
    // The box starts with a default number; without emptying it the typed digits would mix with
    // that text.
    ASSERT_TRUE(pasteText(limitBox, ""));
    // Success means only that each message was answered, not that the character was accepted. The
    // box drops "a", "-", the space and ".", which leaves 12345.
    ASSERT_TRUE(typeText(limitBox, "1a2-3 4.5")) << "a keystroke was not taken";
    EXPECT_EQ(windowText(limitBox), "12345");
    // WM_SETTEXT replaces the whole text without passing the keystroke filter, so a sign and a
    // letter get in.
    ASSERT_TRUE(pasteText(limitBox, "-7x"));
    EXPECT_EQ(windowText(limitBox), "-7x");

    // The counterpart: the same kinds of characters typed here all stay, so the digit filter
    // belongs to the limit box alone.
    HWND outputBox = control(IDC_TXT_OUTFILE);
    ASSERT_TRUE(pasteText(outputBox, ""));
    ASSERT_TRUE(typeText(outputBox, "a-1.txt")) << "a keystroke was not taken";
    EXPECT_EQ(windowText(outputBox), "a-1.txt");
}

TEST_F(DialogLaunchTest, TitleIsTheAppTitleFromTheFirstVisibleMoment) {
    // waitForDialog would not do here: it searches by appTitle and would skip over a window that
    // briefly showed another title.
    ASSERT_TRUE(launchProgram(run));
    // Looks as fast as it can, so that a title set after showing is caught.
    DWORD start = GetTickCount();
    std::vector<HWND> shown;
    // The unsigned difference stays right even when the tick count wraps around to zero during the
    // wait.
    while (shown.empty() && GetTickCount() - start < dialogTimeout)
        shown = visibleTopWindows(run.process.dwProcessId);
    // Must be an ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(shown.empty()) << "no window became visible";
    EXPECT_EQ(windowText(shown.front()), appTitle);
}
