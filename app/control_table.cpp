// The rows of the main dialog. Labels and edit boxes are toolkit kinds; the
// buttons and progress bars are added by class name, so that the toolkit
// adds no styles of its own to them (their kind column is then unused).
#include "app/control_table.h"

#include "app/controls.h"

const char* const appTitle = "Prvočísla lišící se o 2 - Ukázkový program";

namespace {
// Digits only when typed.
constexpr DWORD limitBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
constexpr DWORD fileBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// None is the default button.
constexpr DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD barStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// Pinned: writing the styles by name changes no bit of them.
static_assert(limitBoxStyle == 0x50012080, "the limit box's style is fixed");
static_assert(fileBoxStyle == 0x50010080, "the file box's style is fixed");
static_assert(buttonStyle == 0x50010000, "the buttons' style is fixed");
static_assert(barStyle == 0x50800000, "the progress bars' style is fixed");
}  // namespace

const ControlRow mainControls[] = {
    {IDC_LBL_PAIRS, LabelControl, nullptr, "Vyhledávání a výstup dvojic", 11, 133, 123, 10, 0, 0},
    {IDC_LBL_SIEVE, LabelControl, nullptr, "Výpočet prvočísel", 11, 101, 123, 10, 0, 0},
    {IDC_LBL_OUTFILE, LabelControl, nullptr, "Výstupní soubor:", 11, 42, 109, 10, 0, 0},
    {IDC_LBL_LIMIT, LabelControl, nullptr, "Limit", 11, 10, 109, 7, 0, 0},
    {IDC_TXT_LIMIT, EditControl, nullptr, "100000000", 11, 20, 240, 12, limitBoxStyle, WS_EX_CLIENTEDGE},
    {IDC_TXT_OUTFILE, EditControl, nullptr, "Out.txt", 11, 52, 240, 12, fileBoxStyle, WS_EX_CLIENTEDGE},
    {IDC_BTN_BROWSE, ButtonControl, "Button", "...", 251, 52, 13, 12, buttonStyle, 0},
    {IDC_BTN_START, ButtonControl, "Button", "&Start", 11, 71, 53, 15, buttonStyle, 0},
    {IDC_BTN_STOP, ButtonControl, "Button", "S&top", 75, 71, 53, 15, buttonStyle, 0},
    {IDC_PRG_SIEVE, LabelControl, "msctls_progress32", "", 11, 111, 240, 10, barStyle, 0},
    {IDC_PRG_PAIRS, LabelControl, "msctls_progress32", "", 11, 143, 240, 10, barStyle, 0},
};

const std::size_t mainControlCount = sizeof mainControls / sizeof mainControls[0];
