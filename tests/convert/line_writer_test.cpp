#include <gtest/gtest.h>

#include <string>

#include "convert/line_writer.h"
#include "tests/support/seam_guard.h"

namespace {
// A scratch file of the test's own in the temporary folder.
struct ScratchFile {
    char path[MAX_PATH] = {};
    ScratchFile() {
        char folder[MAX_PATH] = {};
        GetTempPathA(sizeof folder, folder);
        GetTempFileNameA(folder, "lw", 0, path);
    }
    ~ScratchFile() { DeleteFileA(path); }
    HANDLE open(DWORD access) const {
        return CreateFileA(path, access, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string content() const {
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        char bytes[256] = {};
        DWORD read = 0;
        ReadFile(file, bytes, sizeof bytes, &read, nullptr);
        CloseHandle(file);
        return std::string(bytes, read);
    }
};

// The error mode of the process, read without changing it.
UINT currentErrorMode() {
    UINT mode = SetErrorMode(0);
    SetErrorMode(mode);
    return mode;
}

// The mode the last write request ran under, noted by a stand-in of WriteFile.
UINT modeDuringWrite = 0;

BOOL WINAPI writeNotingErrorMode(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                                 LPOVERLAPPED overlapped) {
    modeDuringWrite = currentErrorMode();
    return WriteFile(file, bytes, count, written, overlapped);
}

// What writeLine gives for a line whose requests both went out whole.
constexpr DWORD lineWhole = ERROR_SUCCESS;

// The code WriteFile itself gives for a request on file (Windows and Wine differ).
DWORD requestCode(HANDLE file, const void* bytes) {
    DWORD written = 0;
    SetLastError(ERROR_SUCCESS);
    WriteFile(file, bytes, 2, &written, nullptr);
    return GetLastError();
}
}  // namespace

TEST(WriteLine, writesTheTextThenCrLf) {
    ScratchFile scratch;
    HANDLE file = scratch.open(GENERIC_WRITE);
    EXPECT_EQ(writeLine(file, "3 5"), lineWhole);
    EXPECT_EQ(writeLine(file, ""), lineWhole);
    EXPECT_EQ(writeLine(file, "99999587 99999589"), lineWhole);
    // No buffer: the lines are in the file before it is closed.
    EXPECT_EQ(scratch.content(), "3 5\r\n\r\n99999587 99999589\r\n");
    CloseHandle(file);
}

// The code is the failed request's own, whatever the last error was before.
TEST(WriteLine, handleThatCannotBeWrittenGivesItsRequestsCode) {
    ScratchFile scratch;
    HANDLE file = scratch.open(GENERIC_READ);
    const DWORD expectedCode = requestCode(file, "\r\n");
    ASSERT_NE(expectedCode, lineWhole);
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_EQ(writeLine(file, "3 5"), expectedCode);
    EXPECT_EQ(writeLine(file, ""), expectedCode);
    CloseHandle(file);
    EXPECT_EQ(scratch.content(), "");
}

TEST(WriteLine, lineEndIsStillWrittenAfterTheTextFailed) {
    // Text in a page that cannot be read makes only the first request fail.
    auto* page = static_cast<char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_NOACCESS));
    ASSERT_NE(page, nullptr);
    ScratchFile scratch;
    HANDLE file = scratch.open(GENERIC_WRITE);
    EXPECT_EQ(writeLine(file, std::string_view(page, 16)), requestCode(file, page));
    EXPECT_EQ(writeLine(file, "5 7"), lineWhole);
    CloseHandle(file);
    VirtualFree(page, 0, MEM_RELEASE);
    EXPECT_EQ(scratch.content(), "\r\n5 7\r\n");
}

// A byte pipe in non-blocking mode takes what fits in its buffer and calls
// that a success: the system's own short write, with no full disk needed.
TEST(WriteLine, writeThatTakesFewerBytesThanAskedFails) {
    const std::string name = "\\\\.\\pipe\\line-writer-" + std::to_string(GetCurrentProcessId());
    HANDLE writeEnd = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                       PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(writeEnd, INVALID_HANDLE_VALUE);
    HANDLE readEnd = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(readEnd, INVALID_HANDLE_VALUE);
    const std::string text(100000, '7');
    EXPECT_NE(writeLine(writeEnd, text), lineWhole);
    DWORD taken = 0;
    ASSERT_TRUE(PeekNamedPipe(readEnd, nullptr, 0, nullptr, &taken, nullptr));
    EXPECT_LT(taken, text.size() + 2) << "the pipe took the whole line";
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

// A report on a drive without a medium fails quietly instead of holding the
// worker in the system's critical-error box; the caller's mode comes back.
TEST(WriteLine, eachRequestRunsWithTheErrorBoxesOff) {
    const UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    ScratchFile scratch;
    HANDLE file = scratch.open(GENERIC_WRITE);
    UINT callersMode = SetErrorMode(0);
    {
        SeamGuard<decltype(&WriteFile)> noting{writeFileSeam, writeNotingErrorMode};
        EXPECT_EQ(writeLine(file, "3 5"), lineWhole);
    }
    EXPECT_EQ(modeDuringWrite & quiet, quiet);
    EXPECT_EQ(currentErrorMode(), 0u);
    SetErrorMode(callersMode);
    CloseHandle(file);
}
