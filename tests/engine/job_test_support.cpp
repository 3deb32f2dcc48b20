// The scratch folder and file helpers of the engine's Win32 tests.
#include "tests/engine/job_test_support.h"

#include "engine/failure_message.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/support/fault_place.h"
#include "tests/support/scratch_folder.h"

// Gives each test a folder of its own as the current directory, so that the relative names used by
// the file helpers and by a job resolve there. SetUp remembers the directory it leaves and
// TearDown returns to it before deleting. A job is prepared in whatever folder is current at that
// moment, then handed to a worker. Failure texts gather in one shared list, which SetUp empties.
std::vector<std::string> collectedFailures;

void collectFailure(const std::string& text) {
    collectedFailures.push_back(text);
}

namespace {
// Removes every file of the folder (read-only ones too) and the folder itself.
void removeFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string path = folder + "\\" + found.cFileName;
            // In a do-while, continue still evaluates the condition, so the search moves on. This
            // passes over "." and "..", but a real subfolder would stay too and make
            // RemoveDirectoryA fail.
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // DeleteFileA refuses a file marked read-only.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}
}  // namespace

void ScratchFolderTest::SetUp() {
    std::string made = makeScratchFolder("job-");
    // A path as long as the array is refused too, since the terminator needs the last place.
    ASSERT_FALSE(made.empty() || made.size() >= sizeof folder) << made;
    made.copy(folder, made.size());
    folder[made.size()] = '\0';
    GetCurrentDirectoryA(sizeof previousFolder, previousFolder);
    ASSERT_TRUE(SetCurrentDirectoryA(folder));
    collectedFailures.clear();
}

void ScratchFolderTest::TearDown() {
    // Windows does not remove a folder that is a process's current directory, so this comes first.
    SetCurrentDirectoryA(previousFolder);
    removeFolder(folder);
    if (!smallDiskFolder.empty()) removeFolder(smallDiskFolder);
}

void ScratchFolderTest::moveToTheSmallDisk() {
    FaultPlace place = faultPlace(smallDiskPlace);
    // The skip returns from this function only; the calling test runs on unless it checks for it.
    if (!place.available) GTEST_SKIP() << place.reason;
    smallDiskFolder = makeFolderIn(place.path);
    ASSERT_FALSE(smallDiskFolder.empty()) << "no folder could be made on " << place.path;
    ASSERT_TRUE(SetCurrentDirectoryA(smallDiskFolder.c_str()));
}

std::string fileBytes(const char* name) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    std::string bytes;
    if (file == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Keeps only what was read; a missing file, an empty one and a failed read all give "".
    bytes.resize(read);
    return bytes;
}

void writeFileBytes(const char* name, const std::string& bytes) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

std::int64_t fileSize(const char* name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) return -1;
    // Widened before the shift, or the high half would be lost: high 1 and low 5 give 4294967301.
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

bool openableExclusively(const char* name) {
    // Sharing 0 fails while another handle has the file open for reading or writing; a missing
    // file also gives false.
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void setUpJob(std::int64_t jobLimit, const char* typedOutput) {
    prepareJobFiles(typedOutput);
    beginJob(jobLimit);
}

bool startJobWorker(std::int64_t jobLimit, const char* typedOutput, LPTHREAD_START_ROUTINE entry) {
    setUpJob(jobLimit, typedOutput);
    // True means launched, not finished; the caller must still wait for the worker's end.
    return launchWorker(entry);
}
