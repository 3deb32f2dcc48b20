// The save-file dialog of the "..." button, answered by a thread of the test
// that reads what the dialog proposes and then cancels it or confirms a name.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/file_chooser.h"
#include "app/main_dialog.h"
#include "engine/shared_state.h"
#include "tests/app/app_test_support.h"
#include "tests/support/message_boxes.h"

namespace {
// What the answering thread saw in the save dialog, and what it should do.
struct SaveDialogVisit {
    SaveDialogVisit(const char* dialogCaption, const char* nameToType)
        : caption(dialogCaption), typedName(nameToType) {}
    const char* caption;    // null: any dialog of this process
    const char* typedName;  // null: press Cancel
    bool found = false;
    std::string title;
    std::string proposedName;
    std::vector<std::string> filters;
    int selectedFilter = -1;
    HWND owner = nullptr;
};

// The file-name field: a combo box in the Explorer style, an edit box otherwise.
HWND fileNameField(HWND box) {
    HWND field = GetDlgItem(box, cmb13);
    return field ? field : GetDlgItem(box, edt1);
}

void readFilters(HWND box, SaveDialogVisit& visit) {
    HWND types = GetDlgItem(box, cmb1);
    LRESULT count = SendMessageA(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char entry[256] = {};
        SendMessageA(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        visit.filters.push_back(entry);
    }
    visit.selectedFilter = static_cast<int>(SendMessageA(types, CB_GETCURSEL, 0, 0));
}

DWORD WINAPI answerSaveDialog(LPVOID parameter) {
    auto& visit = *static_cast<SaveDialogVisit*>(parameter);
    HWND box = nullptr;
    for (int waited = 0; !box && waited < 60000; waited += 20) {
        box = findOwnBox(visit.caption);
        if (!box) Sleep(20);
    }
    if (!box) return 0;
    Sleep(200);  // let the dialog finish filling itself
    visit.found = true;
    visit.title = textOf(box);
    visit.proposedName = textOf(fileNameField(box));
    visit.owner = GetWindow(box, GW_OWNER);
    readFilters(box, visit);
    if (visit.typedName) SetWindowTextA(fileNameField(box), visit.typedName);
    PostMessageA(box, WM_COMMAND, visit.typedName ? IDOK : IDCANCEL, 0);
    return 0;
}

// Runs the action on this thread while a thread of the test answers the dialog.
template <typename Action>
void whileAnswering(SaveDialogVisit& visit, Action action) {
    HANDLE answerer = CreateThread(nullptr, 0, answerSaveDialog, &visit, 0, nullptr);
    action();
    WaitForSingleObject(answerer, INFINITE);
    CloseHandle(answerer);
}

class Browse : public testing::Test {
protected:
    void SetUp() override {
        resetJobState();
        GetCurrentDirectoryA(MAX_PATH, startDirectory);
        dialog = buildTestDialog();
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        DestroyWindow(dialog);
        // The dialog may leave the current directory where the user browsed.
        SetCurrentDirectoryA(startDirectory);
    }

    INT_PTR clickBrowse() {
        return mainDialogCallback(dialog, WM_COMMAND, MAKEWPARAM(IDC_BTN_BROWSE, BN_CLICKED), 0);
    }
    HWND fileBox() { return GetDlgItem(dialog, IDC_TXT_OUTFILE); }

    HWND dialog = nullptr;
    char startDirectory[MAX_PATH] = {};
};
}  // namespace

TEST_F(Browse, proposesOutTxtWithBothFiltersOverTheDialogAndCancelLeavesTheBox) {
    SetWindowTextA(fileBox(), "Mine.txt");
    SaveDialogVisit visit("Výstupní soubor?", nullptr);
    INT_PTR result = 0;
    whileAnswering(visit, [&] { result = clickBrowse(); });

    ASSERT_TRUE(visit.found);
    EXPECT_EQ(visit.proposedName, "Out.txt");
    EXPECT_EQ(visit.filters, (std::vector<std::string>{"Text Files", "All Files"}));
    EXPECT_EQ(visit.selectedFilter, 0);
    EXPECT_EQ(visit.owner, dialog);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(textOf(fileBox()), "Mine.txt");
}

TEST_F(Browse, confirmedNameComesBackAsAFullPathWithTheDefaultExtension) {
    SaveDialogVisit visit("Výstupní soubor?", "Chosen");
    INT_PTR result = 0;
    whileAnswering(visit, [&] { result = clickBrowse(); });

    ASSERT_TRUE(visit.found);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(textOf(fileBox()), std::string(startDirectory) + "\\Chosen.txt");
}

TEST(PromptSaveFile, overlongTextsAreCutToTheirBuffers) {
    std::string fileName(300, 'a');
    // A filter that fills its buffer still ends in two NULs.
    std::string filter = "Text Files|*.txt|" + std::string(300, 'x');
    DWORD flags = OFN_LONGNAMES | OFN_HIDEREADONLY;
    SaveDialogVisit visit("Dlouhé texty", nullptr);
    int result = 1;
    whileAnswering(visit, [&] {
        result = promptSaveFile(nullptr, visit.caption, fileName, std::string(400, 'd'), filter,
                                std::string(300, 'e'), flags);
    });

    ASSERT_TRUE(visit.found);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fileName, std::string(259, 'a'));
    EXPECT_EQ(visit.filters.front(), "Text Files");
    EXPECT_EQ(flags & (OFN_LONGNAMES | OFN_HIDEREADONLY), DWORD{OFN_LONGNAMES | OFN_HIDEREADONLY});
}

// An empty caption leaves the title to the system: the one its own save
// dialog shows when it is given none.
TEST(PromptSaveFile, emptyCaptionLeavesTheSystemsTitle) {
    SaveDialogVisit system(nullptr, nullptr);
    whileAnswering(system, [] {
        char file[MAX_PATH] = "Out.txt";
        OPENFILENAMEA record = {};
        record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
        record.lpstrFile = file;
        record.nMaxFile = MAX_PATH;
        GetSaveFileNameA(&record);
    });
    SaveDialogVisit ours(nullptr, nullptr);
    std::string fileName = "Out.txt";
    DWORD flags = OFN_LONGNAMES | OFN_HIDEREADONLY;
    whileAnswering(ours, [&] {
        promptSaveFile(nullptr, "", fileName, "", "Text Files|*.txt", "txt", flags);
    });

    ASSERT_TRUE(system.found);
    ASSERT_TRUE(ours.found);
    EXPECT_FALSE(system.title.empty());
    EXPECT_EQ(ours.title, system.title);
}
