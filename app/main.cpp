// The program's entry: set up the dialog, run it modally, return 0. The
// process ends when the dialog is gone, a running worker with it; nothing
// the worker uses has a destructor, so that ending is clean.
#include <windows.h>

#include "app/main_dialog.h"
#include "app/main_dialog_setup.h"
#include "convert/fpu_precision.h"
#include "dialogkit/dialogkit.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The main thread computes too: the rate of the result message.
    useExtendedPrecision();
    HWND dialog = buildMainDialog(instance);
    if (!dialog) return 0;
    runModal(dialog, mainDialogCallback);
    return 0;
}
