// Builds the main dialog from the rows of the control table.
#include "app/main_dialog_setup.h"

#include <string>

#include "app/control_table.h"
#include "app/controls.h"
#include "app/exports.h"
#include "convert/number_text.h"
#include "dialogkit/dialogkit.h"

namespace {
void addMainControl(HWND dialog, const ControlRow& row) {
    // The class name is tested first because the progress bars' rows also carry LabelControl;
    // going by kind would make them labels.
    if (row.className) {
        addControlByClass(dialog, row.className, row.id, row.text, row.x, row.y, row.width,
                          row.height, row.style, row.extendedStyle);
    } else {
        addControl(dialog, row.kind, row.id, row.text, row.x, row.y, row.width, row.height,
                   row.style, row.extendedStyle);
    }
}
}  // namespace

HWND buildMainDialog(HINSTANCE module) {
    // Must precede the rows below: the msctls_progress32 class has to be registered before a bar
    // can be created.
    INITCOMCTL32(0);
    // x = y = -1: centred on the screen.
    HWND dialog = createDialog(nullptr, "", -1, -1, mainDialogWidth, mainDialogHeight,
                               mainDialogStyle, 0);
    // WinMain takes this null as its cue to return 0 without a modal run.
    if (!dialog) return nullptr;
    setWindowText(dialog, appTitle);
    // Win32 reads "#" plus decimal digits as an integer resource id, here "#301".
    std::string iconName = "#" + formatPlain(IDI_MAIN);
    setDialogIcon(dialog, module, iconName.c_str());
    // The header declares the array without a bound, so the count comes from the table's own
    // source.
    for (std::size_t i = 0; i < mainControlCount; ++i) addMainControl(dialog, mainControls[i]);
    return dialog;
}
