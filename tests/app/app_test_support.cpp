// The recorder of the bars and the reset of the shared globals.
#include "tests/app/app_test_support.h"

#include <windows.h>

#include <commctrl.h>

#include "app/controls.h"
#include "app/main_dialog_setup.h"

std::vector<BarMessage> barMessages;

namespace {
// The bars' own window procedure; both bars are of one class.
WNDPROC barProcedure = nullptr;

LRESULT CALLBACK recordingProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PBM_SETRANGE || message == PBM_SETPOS)
        barMessages.push_back({GetDlgCtrlID(bar), message, wParam, lParam});
    return CallWindowProcA(barProcedure, bar, message, wParam, lParam);
}
}  // namespace

void recordBars(HWND dialog) {
    barMessages.clear();
    for (int bar : {IDC_PRG_SIEVE, IDC_PRG_PAIRS}) {
        LONG_PTR previous = SetWindowLongPtrA(GetDlgItem(dialog, bar), GWLP_WNDPROC,
                                              reinterpret_cast<LONG_PTR>(recordingProcedure));
        if (previous != reinterpret_cast<LONG_PTR>(recordingProcedure))
            barProcedure = reinterpret_cast<WNDPROC>(previous);
    }
}

std::string textOf(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND buildTestDialog() {
    return buildMainDialog(GetModuleHandleA(nullptr));
}
