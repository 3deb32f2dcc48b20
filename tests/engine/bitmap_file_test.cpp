// The backing file of the bitmap: its size and zero fill for every limit, the
// replacement of an old file, and the failures that must end with a message
// and nothing left open, never with a view shorter than the bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bitmap_file.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "tests/engine/job_test_support.h"
#include "tests/scale/address_room.h"
#include "tests/support/fault_place.h"
#include "tests/support/program_width.h"

namespace {
class BitmapFileTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        prepareJobFiles("Out.txt");
    }
};

bool viewIsZero() {
    for (std::uint64_t i = 0; i < bitmapSize; ++i)
        if (bitmapBase[i] != 0) return false;
    return true;
}

const char* const viewFailurePrefix = "Failed to map ~data.tmp\r\n\r\nERROR  ";

void expectNothingOpen() {
    EXPECT_EQ(hBitmapFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(hBitmapMapping, nullptr);
    EXPECT_EQ(bitmapBase, nullptr);
}
}  // namespace

TEST_F(BitmapFileTest, newFileIsZeroFilledAtTheBitmapSize) {
    const struct {
        std::int64_t limit;
        std::int64_t bytes;
    } cases[] = {{0, 1},   {29, 2},        {30, 2}, {31, 3}, {100000000, 3333335},
                 {-1, 1}, {INT64_MIN, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        beginJob(c.limit);
        createBitmapFile();
        ASSERT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 1);
        EXPECT_EQ(bitmapSize, static_cast<std::uint64_t>(c.bytes));
        EXPECT_TRUE(viewIsZero());
        closeBitmapFile();
        expectNothingOpen();
        EXPECT_EQ(fileSize(bitmapFileName), c.bytes);
    }
    EXPECT_TRUE(collectedFailures.empty());
}

TEST_F(BitmapFileTest, olderLongerFileIsReplacedByAZeroFilledOne) {
    writeFileBytes(bitmapFileName, std::string(10000, '\xFF'));
    beginJob(100);
    createBitmapFile();
    ASSERT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 1);
    EXPECT_EQ(bitmapSize, 5u);
    EXPECT_TRUE(viewIsZero());
    closeBitmapFile();
    EXPECT_EQ(fileBytes(bitmapFileName), std::string(5, '\0'));
}

// Wine deletes a file even while it is open or mapped elsewhere, so the case
// of an old file that survives the delete but opens is given to the zero
// fill directly: its old bytes must not become the new bitmap.
TEST_F(BitmapFileTest, fileThatSurvivedTheDeleteIsEmptiedBeforeSizing) {
    writeFileBytes(bitmapFileName, std::string(64, '\x5A'));
    HANDLE stale = CreateFileA(bitmapFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(stale, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(zeroFillFile(stale, bitmapFilePath, 3));
    CloseHandle(stale);
    EXPECT_EQ(fileBytes(bitmapFileName), std::string(3, '\0'));
}

TEST_F(BitmapFileTest, fileHeldOpenWithoutSharingFailsWithTheSharingViolation) {
    beginJob(31);
    createBitmapFile();
    HANDLE holder = CreateFileA(bitmapFileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 0);
    CloseHandle(holder);
    expectNothingOpen();
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0], "Failed to open ~data.tmp\r\n\r\nERROR  32");
}

namespace {
// A file that cannot be mapped whole, made ready by prepare; its one message
// (null: the view's message with the system's own code) and the bytes the
// file keeps.
struct UnmappableCase {
    const char* what;
    std::int64_t limit;
    void (*prepare)();
    const char* message;
    std::int64_t bytesLeft;
};

const char* const mappingFailure = "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006";
const char* const beyondTheRange = "Failed to map ~data.tmp\r\n\r\nERROR  8";

// The files no view is made of: wrong sizes, and bitmaps beyond what the
// program's address space or disk can hold. Which large ones the system is
// asked for depends on the program's width.
std::vector<UnmappableCase> unmappableCases() {
    std::vector<UnmappableCase> cases{
        {"sizing failed: empty file", 31, [] { writeFileBytes(bitmapFileName, ""); },
         mappingFailure, 0},
        {"shorter than the bitmap", 31,
         [] { writeFileBytes(bitmapFileName, std::string(2, '\0')); },
         "Failed to map ~data.tmp\r\n\r\nERROR  1006", 2},
        {"longer than the bitmap", 31, [] { writeFileBytes(bitmapFileName, std::string(4, '\0')); },
         "Failed to map ~data.tmp\r\n\r\nERROR  1006", 4},
        {"INT64_MAX", INT64_MAX, createBitmapFile, beyondTheRange, 0},
    };
    if (!sixtyFourBitProgram) {
        cases.insert(cases.end(), {
            // Within the address space, so the system is asked and refuses; its
            // code is its own.
            {"2 GB: asked for, refused by the system", 60000000000, createBitmapFile, nullptr,
             2000000001},
            // Beyond any 32-bit address space: refused before the file is sized.
            {"3.3 GB: beyond the address space", 100000000000, createBitmapFile, beyondTheRange, 0},
            {"2^32 bytes: cut to 32 bits it would map the whole file", 128849018821,
             createBitmapFile, beyondTheRange, 0},
        });
        return cases;
    }
    // The 64-bit program, on the small disk: bitmaps of gigabytes fit its
    // room but not the disk, and are refused before a zero is written; one a
    // byte beyond the room is only given its length (a sparse file) and the
    // system refuses its view; beyond the user address range the program
    // refuses before the file is sized.
    const std::int64_t beyondTheRoom =
        largestLimitWithBitmapOf(largestReservable(GetCurrentProcess()) + 1);
    const std::int64_t firstBeyondTheRange = largestLimitWithBitmapOf(userAddressRange()) + 1;
    cases.insert(cases.end(), {
        {"2 GB: beyond the disk", 60000000000, createBitmapFile, mappingFailure, 0},
        {"3.3 GB: beyond the disk", 100000000000, createBitmapFile, mappingFailure, 0},
        {"2^32 bytes: beyond the disk", 128849018821, createBitmapFile, mappingFailure, 0},
        {"a byte beyond the room: asked for, refused by the system", beyondTheRoom,
         createBitmapFile, nullptr, bitmapByteCount(beyondTheRoom)},
        {"a byte beyond the user address range", firstBeyondTheRange, createBitmapFile,
         beyondTheRange, 0},
    });
    return cases;
}
}  // namespace

// Each failure shows its one message, returns 0 and leaves no handle: the
// file can be opened with no sharing right afterwards.
TEST_F(BitmapFileTest, fileThatCannotBeMappedWholeFailsWithItsMessage) {
    if (sixtyFourBitProgram) {
        ASSERT_NO_FATAL_FAILURE(moveToTheSmallDisk());
        if (IsSkipped()) return;
        prepareJobFiles("Out.txt");
    }
    for (const UnmappableCase& c : unmappableCases()) {
        SCOPED_TRACE(c.what);
        collectedFailures.clear();
        beginJob(c.limit);
        c.prepare();
        EXPECT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 0);
        expectNothingOpen();
        ASSERT_EQ(collectedFailures.size(), 1u);
        if (c.message)
            EXPECT_EQ(collectedFailures[0], c.message);
        else
            EXPECT_EQ(collectedFailures[0].rfind(viewFailurePrefix, 0), 0u) << collectedFailures[0];
        EXPECT_EQ(fileSize(bitmapFileName), c.bytesLeft);
        EXPECT_TRUE(openableExclusively(bitmapFileName));
        DeleteFileA(bitmapFileName);
    }
}

// The zero fill asks the volume of the path it is given before it writes: a
// bitmap beyond the room there is refused with nothing written (a 64-bit
// program's bitmap may be terabytes, and writing until the disk is full
// would fill it for every program), and free space that cannot be read
// refuses nothing. The file filled lies in the scratch folder whatever the
// path, so a zero written against the answer shows in it.
TEST_F(BitmapFileTest, zeroFillWritesNothingBeyondTheRoomOfItsDisk) {
    FaultPlace smallDisk = faultPlace(smallDiskPlace);
    if (!smallDisk.available) GTEST_SKIP() << smallDisk.reason;
    char unreadable[MAX_PATH] = {};
    GetFullPathNameA("no such folder\\~data.tmp", sizeof unreadable, unreadable, nullptr);
    const struct {
        const char* what;
        std::string path;
        std::int64_t bytes;
        bool filled;
    } cases[] = {
        {"a 16 MiB disk asked for 17 MiB", smallDisk.path + "\\~data.tmp", 17 << 20, false},
        {"free space that cannot be read", unreadable, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes("filled.bin", std::string(64, '\x5A'));
        HANDLE file = CreateFileA("filled.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(zeroFillFile(file, c.path.c_str(), c.bytes), c.filled);
        CloseHandle(file);
        const std::string zeros(c.filled ? static_cast<std::size_t>(c.bytes) : 0, '\0');
        EXPECT_EQ(fileSize("filled.bin"), static_cast<std::int64_t>(zeros.size()));
        EXPECT_TRUE(fileBytes("filled.bin") == zeros) << "the file holds more than zeros";
    }
}

// A disk that claims more room than it has (its free space misread, or taken
// by another program after the look): the zeros meet the full disk, and the
// file is cut back to nothing, so the disk is as full as before and the empty
// file is refused by the mapping. Under Wine the last write that reaches the
// full disk takes fewer bytes than asked and reports success: each case ends
// with such a piece, the many pieces' third (160 KiB asked for 192) and a
// single piece on a disk left 16 KiB (48 asked for).
namespace {
BOOL WINAPI claimAmpleRoom(LPCSTR, PULARGE_INTEGER available, PULARGE_INTEGER, PULARGE_INTEGER) {
    available->QuadPart = std::uint64_t{1} << 40;
    return TRUE;
}
}  // namespace

TEST_F(BitmapFileTest, zerosThatMeetAFullDiskAreGivenBack) {
    FaultPlace disk = faultPlace(shortZerosPlace);
    if (!disk.available) GTEST_SKIP() << disk.reason;
    SeamGuard<decltype(&GetDiskFreeSpaceExA)> ampleRoom{diskFreeSpaceSeam, claimAmpleRoom};
    const std::string bitmap = disk.path + "\\~data.tmp";
    const std::string filler = disk.path + "\\filler.bin";
    const struct {
        const char* what;
        std::int64_t fillerBytes;
        std::int64_t bytes;
    } cases[] = {
        {"the third of three pieces falls short", 0, 192 << 10},
        {"the only piece falls short", 144 << 10, 48 << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(filler.c_str());
        if (c.fillerBytes > 0)
            writeFileBytes(filler.c_str(), std::string(static_cast<std::size_t>(c.fillerBytes), 'f'));
        ASSERT_EQ(fileSize(filler.c_str()), c.fillerBytes > 0 ? c.fillerBytes : -1);
        HANDLE file = CreateFileA(bitmap.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(zeroFillFile(file, bitmap.c_str(), c.bytes));
        CloseHandle(file);
        EXPECT_EQ(fileSize(bitmap.c_str()), 0);
    }
    DeleteFileA(filler.c_str());
    DeleteFileA(bitmap.c_str());
}

TEST_F(BitmapFileTest, messageNamesTheFileAsTheCallerShowsIt) {
    beginJob(31);
    EXPECT_EQ(openBitmapFile(bitmapFilePath, "shown name"), 0);
    ASSERT_EQ(collectedFailures.size(), 1u);
    EXPECT_EQ(collectedFailures[0], "Failed to open shown name\r\n\r\nERROR  2");
}

TEST_F(BitmapFileTest, changesThroughTheViewReachTheFile) {
    beginJob(100);
    createBitmapFile();
    ASSERT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 1);
    for (std::uint8_t i = 0; i < 5; ++i) bitmapBase[i] = static_cast<std::uint8_t>(0x11 * (i + 1));
    closeBitmapFile();
    EXPECT_EQ(fileBytes(bitmapFileName), "\x11\x22\x33\x44\x55");
    EXPECT_TRUE(collectedFailures.empty());
}

// While the job has it mapped, no other program opens it, not even to read.
TEST_F(BitmapFileTest, mappedFileIsSharedWithNobody) {
    beginJob(100);
    createBitmapFile();
    ASSERT_EQ(openBitmapFile(bitmapFilePath, bitmapFileName), 1);
    HANDLE reader = CreateFileA(bitmapFileName, GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    closeBitmapFile();
}

// Written zero by zero, the file holds its whole size on the disk before it is
// mapped: extended by its last byte alone it would be sparse under Wine, and a
// disk that then fills would fault in the sieve instead of failing here.
TEST_F(BitmapFileTest, newFileTakesItsWholeSizeOnTheDisk) {
    beginJob(100000000);
    createBitmapFile();
    HANDLE file = CreateFileA(bitmapFileName, GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILE_STANDARD_INFO info{};
    EXPECT_TRUE(GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info));
    CloseHandle(file);
    EXPECT_EQ(info.EndOfFile.QuadPart, 3333335);
    EXPECT_GE(info.AllocationSize.QuadPart, 3333335);
}
