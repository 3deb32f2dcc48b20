// The largest backing file of the real twinprimes.exe, as the user meets it:
// a limit whose view finds no room in the program's address space ends with
// the backing file's message and nothing else, and one below the edge maps
// and sieves. The edge itself is measured by mappable_limit_probe.
#include <cstdint>
#include <string>

#include "tests/e2e/program_fixture.h"
#include "tests/e2e/reference.h"

namespace {
// In a fresh twinprimes.exe under Debian's Wine 8.0 the largest limit that
// maps is 33374207970, a view of 1112473600 bytes: the most room the system
// finds for one view there. That room depends on where the system places the
// program's libraries, so the tests keep a margin on either side of it.
constexpr std::int64_t limitThatMaps = 30000000000;     // 1.0 GB, 10 % below the edge
constexpr std::int64_t limitThatDoesNot = 35000000000;  // 1.17 GB, 5 % above it

const char* const failureCaption = "Kestrovan";

class ProgramLimitTest : public ProgramTest {};

TEST_F(ProgramLimitTest, viewAboveTheEdgeShowsTheBackingFilesMessage) {
    setLimit(std::to_string(limitThatDoesNot));
    startJob();
    BoxReading failure = answer(failureCaption, boxTimeout);
    ASSERT_TRUE(failure.found) << "no failure box";
    EXPECT_EQ(failure.text, "Failed to map ~data.tmp\r\n\r\nERROR  8");
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
    EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
    EXPECT_TRUE(otherWindows(run).empty()) << "a second box appeared";
    EXPECT_EQ(fileSize(pathInFolder(run, "Out.txt")), -1) << "the report was touched";
}

// Stopped at once, the job still maps the whole view, presieves it and
// writes the pairs of block 1 before the pair search sees the flag.
TEST_F(ProgramLimitTest, viewBelowTheEdgeMapsAndSieves) {
    setLimit(std::to_string(limitThatMaps));
    startJob();
    click(IDC_BTN_STOP);
    // A refused view shows its box at once, before any sieving.
    HWND refusal = waitForBox(run, failureCaption, 1000);
    ASSERT_EQ(refusal, nullptr) << boxMessage(refusal);
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
    EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
    EXPECT_TRUE(otherWindows(run).empty()) << "a box appeared";
    EXPECT_EQ(folderFile("Out.txt"), "3 5\r\n5 7\r\n11 13\r\n17 19\r\n29 31\r\n41 43\r\n");
    EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), bitmapFileSize(limitThatMaps));
}
}  // namespace
