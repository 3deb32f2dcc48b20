// The backing file of the bitmap: its size and zero fill for every limit, the
// replacement of an old file, and the failures that must end with a message
// and nothing left open, never with a view shorter than the bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/bitmap_file.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "tests/engine/job_test_support.h"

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
    EXPECT_TRUE(zeroFillFile(stale, 3));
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

// Each failure shows its one message, returns 0 and leaves no handle: the
// file can be opened with no sharing right afterwards.
TEST_F(BitmapFileTest, fileThatCannotBeMappedWholeFailsWithItsMessage) {
    const struct {
        const char* what;
        std::int64_t limit;
        void (*prepare)();
        const char* message;  // null: the view's message with the system's own code
        std::int64_t bytesLeft;
    } cases[] = {
        {"sizing failed: empty file", 31, [] { writeFileBytes(bitmapFileName, ""); },
         "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006", 0},
        {"shorter than the bitmap", 31,
         [] { writeFileBytes(bitmapFileName, std::string(2, '\0')); },
         "Failed to map ~data.tmp\r\n\r\nERROR  1006", 2},
        {"longer than the bitmap", 31, [] { writeFileBytes(bitmapFileName, std::string(4, '\0')); },
         "Failed to map ~data.tmp\r\n\r\nERROR  1006", 4},
        // Within the address space, so the system is asked and refuses; its
        // code is its own.
        {"2 GB: asked for, refused by the system", 60000000000, createBitmapFile, nullptr,
         2000000001},
        // Beyond any 32-bit address space: refused before the file is sized.
        {"3.3 GB: beyond the address space", 100000000000, createBitmapFile,
         "Failed to map ~data.tmp\r\n\r\nERROR  8", 0},
        {"2^32 bytes: cut to 32 bits it would map the whole file", 128849018821,
         createBitmapFile, "Failed to map ~data.tmp\r\n\r\nERROR  8", 0},
        {"INT64_MAX", INT64_MAX, createBitmapFile, "Failed to map ~data.tmp\r\n\r\nERROR  8", 0},
    };
    for (const auto& c : cases) {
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
