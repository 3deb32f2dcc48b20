// The "..." button: the save dialog it opens, what it proposes, and what
// comes back into the output-file box when the user cancels or picks a name.
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/save_dialog.h"
#include "tests/support/plain_sieve.h"

namespace {
class BrowseTest : public ProgramTest {
protected:
    HWND openSaveDialog() {
        click(IDC_BTN_BROWSE);
        return waitForSaveDialog(run, boxTimeout);
    }
};
}  // namespace

TEST_F(BrowseTest, ProposesOutTxtWithBothFiltersAndCancelKeepsTheBox) {
    setOutputFile("Other.txt");
    HWND saveDialog = openSaveDialog();
    ASSERT_NE(saveDialog, nullptr) << "no save dialog";
    EXPECT_EQ(proposedFileName(saveDialog), "Out.txt");
    EXPECT_EQ(fileTypes(saveDialog), (std::vector<std::string>{"Text Files", "All Files"}));
    EXPECT_EQ(selectedFileType(saveDialog), 0);
    ASSERT_TRUE(cancelSaveDialog(saveDialog));
    ASSERT_TRUE(waitForSaveDialogGone(saveDialog, boxTimeout));
    EXPECT_EQ(windowText(control(IDC_TXT_OUTFILE)), "Other.txt");
}

TEST_F(BrowseTest, NameWithoutExtensionComesBackAsFullTxtPathAndIsUsed) {
    HWND saveDialog = openSaveDialog();
    ASSERT_NE(saveDialog, nullptr) << "no save dialog";
    ASSERT_TRUE(confirmFileName(saveDialog, "report"));
    ASSERT_TRUE(waitForSaveDialogGone(saveDialog, boxTimeout));
    std::string chosen = windowText(control(IDC_TXT_OUTFILE));
    // The dialog opens in the program's current folder, the test's folder.
    EXPECT_STRCASEEQ(chosen.c_str(), pathInFolder(run, "report.txt").c_str());

    setLimit("1000");
    startJob();
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
    ASSERT_TRUE(answer("Výsledek:", boxTimeout).found);
    ASSERT_TRUE(waitForWorkersToEnd(jobTimeout));
    EXPECT_EQ(folderFile("report.txt"), referenceReport(primesUpTo(1000), 1000));
}
