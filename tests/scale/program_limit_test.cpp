// The largest backing file of the real twinprimes.exe, as the user meets it,
// around the room the program really has: before Start, the largest piece the
// system will reserve in the program's address space is measured from here
// (largestReservable on its process), and a limit is chosen by its bitmap's
// size against that room. The program's contract there: it asks the system
// for one view of exactly the bitmap's size and takes nothing large before
// it, so a bitmap one byte larger than the room can never map and ends with
// the backing file's message and nothing else, and a bitmap that leaves the
// job's own small needs (the worker's stack, the sieving primes) room beside
// it maps and sieves. A bitmap of exactly the room may end either way, since
// those small needs may or may not be placed inside that piece; either way
// the ending is one of the two, exactly. Each row runs in a fresh program.
//
// The 64-bit program's room is some 128 TiB, far beyond any disk, so the disk
// bounds its jobs: its rows run on the small disk, where a bitmap of 64 GiB,
// sixteen times a 32-bit address space, ends with the full-disk ending
// before a zero is written, and one a byte beyond the room is refused as in
// the 32-bit program (the small disk's tmpfs gives the file that length,
// sparse, so the system is asked for the view). No row comes near the room
// from within: under Wine a reservation of its size takes a byte of memory
// per page for the program's life, 16 GiB for 64 TiB.
#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/program_fixture.h"
#include "tests/scale/address_room.h"
#include "tests/support/fault_place.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/program_width.h"
#include "tests/support/test_time.h"

namespace {
const char* const failureCaption = "Kestrovan";

// The message of a view that finds no room: not enough memory (8).
const std::string viewFailure = "Failed to map ~data.tmp\r\n\r\nERROR  8";
// The message of a bitmap the disk has too little room for: the file is left
// empty, which the mapping refuses (1006).
const std::string diskFullFailure = "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006";

// What the job itself may take from the largest piece before it maps: the
// worker's stack (2 MiB reserved), the sieving primes and their offsets
// (well under 1 MiB at these limits), the heap around them; with a wide margin
// for where the system puts them.
constexpr std::int64_t jobsOwnNeeds = 32 << 20;

// How a job may end around the room.
enum class Ending { Maps, Refused, Either, DiskFull };

struct EdgeCase {
    const char* name;
    std::int64_t bitmapBeyondRoom;  // the bitmap's size less the room, in bytes
    Ending ending;
    std::int64_t bitmapBytes = 0;   // when not 0, the bitmap's size whatever the room
};

// The row's name stands for it in the test's output.
void PrintTo(const EdgeCase& row, std::ostream* out) {
    *out << row.name;
}

class ProgramLimitTest : public ProgramTest, public testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override {
        if (!sixtyFourBitProgram) return ProgramTest::SetUp();
        FaultPlace smallDisk = faultPlace(smallDiskPlace);
        if (!smallDisk.available) GTEST_SKIP() << smallDisk.reason;
        launchIn(makeFolderIn(smallDisk.path));
    }

    // Starts a job at the limit and stops it at once; waits until its failure
    // box is up or the job is concluded (a refused view's box holds the
    // worker, and the job is concluded only after its worker has ended).
    // Returns whether the view was refused, with every trace of either ending
    // checked exactly.
    bool startStopAndCheck(std::int64_t jobLimit) {
        const std::string stoppedTitle = titleWith(" - Přerušeno (1)");
        setLimit(std::to_string(jobLimit));
        startJob();
        EXPECT_TRUE(clickButton(run, IDC_BTN_STOP));
        HWND box = nullptr;
        WaitingFor waiting("a failure box or the stopped job's title");
        const DWORD bound = withinTestTime(jobTimeout);
        DWORD start = GetTickCount();
        while (!(box = findTopWindow(run.process.dwProcessId, "#32770", failureCaption)) &&
               noteTitle(run, titles) != stoppedTitle && GetTickCount() - start < bound)
            Sleep(10);
        bool refused = box != nullptr;
        if (refused) {
            EXPECT_EQ(boxMessage(box), GetParam().ending == Ending::DiskFull ? diskFullFailure : viewFailure);
            EXPECT_TRUE(pressOk(box));
        }
        EXPECT_TRUE(waitForTitle(run, stoppedTitle, jobTimeout, titles));
        EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
        EXPECT_TRUE(otherWindows(run).empty()) << "a second box appeared";
        if (refused) {
            EXPECT_EQ(fileSize(pathInFolder(run, "Out.txt")), -1) << "the report was touched";
            if (GetParam().ending == Ending::DiskFull) {
                EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), 0) << "zeros were written";
            }
        } else {
            // Stopped at once, the job still maps the whole view, presieves it
            // and writes the pairs of block 1 before the pair search sees the flag.
            EXPECT_EQ(folderFile("Out.txt"), "3 5\r\n5 7\r\n11 13\r\n17 19\r\n29 31\r\n41 43\r\n");
            EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), bitmapFileSize(jobLimit));
        }
        return refused;
    }
};

TEST_P(ProgramLimitTest, endsAsTheRoomAllows) {
    const EdgeCase& row = GetParam();
    std::int64_t room = largestReservable(run.process.hProcess);
    std::cout << "largest piece the program's address space reserves: " << room << " bytes\n";
    ASSERT_GT(room, 2 * jobsOwnNeeds) << "the program has almost no room at all";
    const std::int64_t bitmapBytes = row.bitmapBytes ? row.bitmapBytes : room + row.bitmapBeyondRoom;
    if (row.bitmapBytes) {
        ASSERT_LT(bitmapBytes, room - jobsOwnNeeds) << "the row is not within the room";
    }
    std::int64_t jobLimit = largestLimitWithBitmapOf(bitmapBytes);
    ASSERT_EQ(bitmapFileSize(jobLimit), bitmapBytes);
    bool refused = startStopAndCheck(jobLimit);
    if (row.ending == Ending::Maps) {
        EXPECT_FALSE(refused) << "a view that fits was refused";
    } else if (row.ending == Ending::Refused) {
        EXPECT_TRUE(refused) << "a view beyond the room mapped";
    } else if (row.ending == Ending::DiskFull) {
        EXPECT_TRUE(refused) << "a bitmap beyond the disk was not refused";
    }
}

std::vector<EdgeCase> edgeCases() {
    if (sixtyFourBitProgram)
        return {EdgeCase{"withinTheRoomBeyondTheDisk", 0, Ending::DiskFull, std::int64_t{1} << 36},
                EdgeCase{"oneByteBeyondTheRoom", 1, Ending::Refused}};
    return {EdgeCase{"roomForTheJobsOwnNeedsLeft", -jobsOwnNeeds, Ending::Maps},
            EdgeCase{"exactlyTheRoom", 0, Ending::Either},
            EdgeCase{"oneByteBeyondTheRoom", 1, Ending::Refused}};
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheRoom, ProgramLimitTest, testing::ValuesIn(edgeCases()),
    [](const testing::TestParamInfo<EdgeCase>& edge) { return std::string(edge.param.name); });
}  // namespace
