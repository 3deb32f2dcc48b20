// Turns the buttons into commands, starts each job on a worker thread and
// follows it by polling the shared globals on a timer; the worker sends
// nothing to the dialog. A job is concluded only once its worker has stored
// its results and ended, so that no second worker ever runs beside an ending
// one and no result is read before it is final.
#include "app/main_dialog.h"

#include <commctrl.h>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/control_table.h"
#include "app/controls.h"
#include "app/dialog_rules.h"
#include "app/file_chooser.h"
#include "convert/arithmetic.h"
#include "convert/fpu_precision.h"
#include "convert/message_box.h"
#include "convert/parse_number.h"
#include "dialogkit/dialogkit.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"

namespace {
// The dialog's only timer: id 0, every 50 ms, from Start to the conclusion.
constexpr UINT_PTR progressTimer = 0;
constexpr UINT progressInterval = 50;

std::string controlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void showTitle(HWND dialog, const char* status) {
    setWindowText(dialog, (std::string(appTitle) + status).c_str());
}

// The bars take the low 32 bits of the position, unclamped: the sieve's bar
// can be asked for more than 100.
void setBarPosition(HWND dialog, int bar, std::int64_t position) {
    WPARAM low32 = static_cast<std::uint32_t>(position);
    SendMessageA(GetDlgItem(dialog, bar), PBM_SETPOS, low32, 0);
}

void resetBars(HWND dialog) {
    for (int bar : {IDC_PRG_SIEVE, IDC_PRG_PAIRS})
        SendMessageA(GetDlgItem(dialog, bar), PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    for (int bar : {IDC_PRG_SIEVE, IDC_PRG_PAIRS}) setBarPosition(dialog, bar, 0);
}

// The globals of a new job, all written before its worker exists.
void captureJob(HWND dialog) {
    prepareJobFiles(controlText(dialog, IDC_TXT_OUTFILE).c_str());
    beginJob(toInt64(parseNumber(controlText(dialog, IDC_TXT_LIMIT))));
}

INT_PTR onStart(HWND dialog) {
    bool jobInProgress = currentJobState() != Idle ||
                         workerActive.load(std::memory_order_acquire) != 0;
    if (jobInProgress) return 0;
    captureJob(dialog);
    resetBars(dialog);
    showTitle(dialog, runningStatus);
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    launchWorker(workerThreadBodySeam);
    SetTimer(dialog, progressTimer, progressInterval, nullptr);
    return 1;
}

INT_PTR onStop() {
    haltFlag.store(1, std::memory_order_relaxed);
    return 1;
}

INT_PTR onInitDialog(HWND dialog) {
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

INT_PTR onCommand(HWND dialog, WPARAM wParam) {
    if (HIWORD(wParam) != BN_CLICKED) return 0;
    switch (LOWORD(wParam)) {
    case IDC_BTN_BROWSE: return browseForOutputFile(dialog);
    case IDC_BTN_START: return onStart(dialog);
    case IDC_BTN_STOP: return onStop();
    default: return 0;
    }
}

void showProgress(HWND dialog) {
    switch (currentJobState()) {
    case Sieving:
        setBarPosition(dialog, IDC_PRG_SIEVE,
                       barPercent(sieveCursor.load(std::memory_order_relaxed), sqrtLimit));
        break;
    case Pairing:
        setBarPosition(dialog, IDC_PRG_PAIRS,
                       barPercent(pairCursor.load(std::memory_order_relaxed), limit));
        break;
    default: break;
    }
}

void reportResult(HWND dialog) {
    for (int bar : {IDC_PRG_SIEVE, IDC_PRG_PAIRS}) setBarPosition(dialog, bar, 100);
    showTitle(dialog, concludedStatus(Finished).c_str());
    // Waits until the user closes the box; Start is refused meanwhile, since
    // jobState is still Finished.
    showMessage(resultText(pairCount.load(std::memory_order_relaxed), elapsedSeconds, limit),
                resultCaption, 0);
}

void onConclusion(HWND dialog) {
    KillTimer(dialog, progressTimer);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (currentJobState() == Finished) {
        reportResult(dialog);
    } else {
        showTitle(dialog, concludedStatus(currentJobState()).c_str());
    }
    setJobState(Idle);
}

// haltFlag set means the job is over or asked to stop; it is concluded only
// once the worker has also cleared workerActive, its very last act. The
// acquire of that store makes every result of the worker visible here.
INT_PTR onTick(HWND dialog) {
    if (haltFlag.load(std::memory_order_acquire) == 0) {
        showProgress(dialog);
    } else if (workerActive.load(std::memory_order_acquire) == 0) {
        onConclusion(dialog);
    }
    return 1;
}
}  // namespace

INT_PTR mainDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // Start, the tick and the conclusion compute (the limit and its root, the
    // bars' percentages, the result message, the title), and code of others on
    // this thread (shell extensions of the save dialog, printer drivers, input
    // methods) may have loaded 53 or 24 bits or unmasked exceptions since WinMain.
    // The handlers' system calls run under it too (convert/fpu_precision.h).
    ExtendedPrecisionScope extendedPrecision;
    switch (message) {
    case WM_INITDIALOG: return onInitDialog(dialog);
    case WM_COMMAND: return onCommand(dialog, wParam);
    case WM_TIMER: return onTick(dialog);
    default: return 0;
    }
}
