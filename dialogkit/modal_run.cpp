// Runs a dialog modally and holds the toolkit's dialog procedure, which hands
// the dialog's messages to the program callback. The toolkit keeps a few
// messages to itself: activation (so that the system's focus save and restore
// does not run) and closing (so that a dialog whose callback ignores closing
// is still destroyed).
#include "dialogkit/dialogkit.h"

#include "dialogkit/dialog_procedure.h"

namespace {

// What the toolkit keeps for a dialog in a modal run.
struct ModalDialog {
    DialogCallback callback;
};

// The window property of a dialog that points to its ModalDialog. A property
// rather than GWLP_USERDATA, which stays free for the program.
const char modalDialogProperty[] = "dialogkit.modal";

// The callback used when runModal is given none: everything goes to the
// default dialog handling.
INT_PTR leaveToDefault(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// The dialog's state, or null before its modal run or after its destruction.
ModalDialog* modalDialogOf(HWND dialog) {
    return static_cast<ModalDialog*>(GetPropA(dialog, modalDialogProperty));
}

// Closes the dialog: the callback sees WM_CLOSE, and the dialog is destroyed
// whatever the callback answers to it.
void closeDialog(HWND dialog) {
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    if (IsWindow(dialog)) DestroyWindow(dialog);
}

// Returns a handled message's result to the system. The system clears
// DWLP_MSGRESULT before each message and, for most messages, returns that
// slot rather than the procedure's result; so the result goes there, unless
// the callback has put a result of its own there.
INT_PTR handled(HWND dialog, INT_PTR result) {
    if (GetWindowLongPtrA(dialog, DWLP_MSGRESULT) == 0) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    }
    return result;
}

// What the toolkit does with a message the callback left at 0.
INT_PTR handleLeftMessage(HWND dialog, UINT message, WPARAM wParam) {
    bool closing = message == WM_CLOSE ||
                   (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
    if (!closing) return FALSE;
    // The default dialog handling of WM_CLOSE only posts IDCANCEL, which
    // would leave a modeless dialog open; the toolkit destroys it instead.
    if (message == WM_CLOSE) {
        DestroyWindow(dialog);
    } else {
        closeDialog(dialog);
    }
    return TRUE;
}

// Takes the thread's messages until the dialog is gone. A WM_QUIT ends the
// run as it ends a system modal dialog: it is posted again for the caller's
// own loop, and the dialog is destroyed, so that runModal always returns
// with the dialog gone.
void runMessageLoop(HWND dialog) {
    MSG message;
    while (IsWindow(dialog)) {
        BOOL received = GetMessageA(&message, nullptr, 0, 0);
        if (received == 0) PostQuitMessage(static_cast<int>(message.wParam));
        if (received == 0 || received == -1) {
            DestroyWindow(dialog);
            return;
        }
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace

INT_PTR CALLBACK toolkitDialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    ModalDialog* modal = modalDialogOf(dialog);
    if (!modal) return FALSE;  // not yet in a modal run, or already gone
    if (message == WM_ACTIVATE) return TRUE;  // no focus save and restore
    INT_PTR result = modal->callback(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropA(dialog, modalDialogProperty);
        return result;
    }
    if (result != 0) return handled(dialog, result);
    return handleLeftMessage(dialog, message, wParam);
}

void runModal(HWND dialog, DialogCallback callback) {
    if (!IsWindow(dialog)) return;
    // The state lives in this frame: WM_NCDESTROY removes the property that
    // points here, and the run returns only once the dialog is gone (the last
    // line makes sure, should a destruction ever fail).
    ModalDialog modal{callback ? callback : leaveToDefault};
    SetPropA(dialog, modalDialogProperty, &modal);
    modal.callback(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(dialog), 0);
    if (IsWindow(dialog)) ShowWindow(dialog, SW_SHOW);
    runMessageLoop(dialog);
    if (IsWindow(dialog)) RemovePropA(dialog, modalDialogProperty);
}
