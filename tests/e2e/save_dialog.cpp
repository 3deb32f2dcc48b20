// The save dialog belongs to the system's library, not to the program: these
// procedures read only what the program sets (caption, file name, filters)
// and press its buttons by their standard ids.
#include "tests/e2e/save_dialog.h"

#include <dlgs.h>

#include "tests/support/test_time.h"

const char* const saveDialogCaption = "Výstupní soubor?";

namespace {
struct ChildSearch {
    HWND parent;
    HWND found;
};

// A direct child combo box other than the folder list (cmb2).
BOOL CALLBACK matchTypeCombo(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ChildSearch*>(parameter);
    bool isCandidate = GetParent(window) == search->parent &&
                       lstrcmpiA(windowClass(window).c_str(), "ComboBox") == 0 &&
                       GetDlgCtrlID(window) != cmb2;
    if (!isCandidate) return TRUE;
    search->found = window;
    return FALSE;
}

// Any descendant edit box; EnumChildWindows also walks the children's children.
BOOL CALLBACK firstEditBox(HWND window, LPARAM parameter) {
    if (lstrcmpiA(windowClass(window).c_str(), "Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

HWND fileNameField(HWND saveDialog) {
    HWND field = GetDlgItem(saveDialog, cmb13);
    return field ? field : GetDlgItem(saveDialog, edt1);
}

HWND fileTypeList(HWND saveDialog) {
    if (HWND list = GetDlgItem(saveDialog, cmb1)) return list;
    ChildSearch search{saveDialog, nullptr};
    EnumChildWindows(saveDialog, matchTypeCombo, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD_PTR askList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    WaitingFor waiting("the save dialog's list to answer");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(list, message, wParam, lParam, SMTO_NORMAL,
                             withinTestTime(messageTimeout), &result))
        return static_cast<DWORD_PTR>(CB_ERR);
    return result;
}

// The item is fetched as UTF-16: Wine hands the ANSI request of a list item
// across processes back in the list's own wide form, so only the wide request
// gives the whole text.
std::string listItem(HWND list, int index) {
    auto length = static_cast<int>(askList(list, CB_GETLBTEXTLEN, index, 0));
    if (length <= 0) return "";
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    askList(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide.data()));
    char narrow[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}
}  // namespace

HWND waitForSaveDialog(const ProgramRun& run, DWORD timeoutMs) {
    return waitForBox(run, saveDialogCaption, timeoutMs);
}

std::string proposedFileName(HWND saveDialog) {
    return windowText(fileNameField(saveDialog));
}

std::vector<std::string> fileTypes(HWND saveDialog) {
    HWND list = fileTypeList(saveDialog);
    std::vector<std::string> items;
    auto count = static_cast<int>(askList(list, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) items.push_back(listItem(list, index));
    return items;
}

int selectedFileType(HWND saveDialog) {
    return static_cast<int>(askList(fileTypeList(saveDialog), CB_GETCURSEL, 0, 0));
}

bool confirmFileName(HWND saveDialog, const std::string& name) {
    return pasteText(fileNameField(saveDialog), name) &&
           PostMessageA(saveDialog, WM_COMMAND, IDOK, 0) != 0;
}

HWND saveDialogEditBox(HWND saveDialog) {
    HWND field = fileNameField(saveDialog);
    if (lstrcmpiA(windowClass(field).c_str(), "Edit") == 0) return field;
    // The Explorer-style field is a combo box with an edit box inside it.
    HWND inner = nullptr;
    EnumChildWindows(field, firstEditBox, reinterpret_cast<LPARAM>(&inner));
    return inner;
}

bool cancelSaveDialog(HWND saveDialog) {
    return PostMessageA(saveDialog, WM_COMMAND, IDCANCEL, 0) != 0;
}

bool waitForSaveDialogGone(HWND saveDialog, DWORD timeoutMs) {
    return waitForBoxToClose(saveDialog, timeoutMs);
}
