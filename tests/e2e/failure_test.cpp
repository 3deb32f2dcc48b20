// The two files a job needs, each made unusable from outside: the failure
// box the worker shows (caption, text, system error code) and how the job
// ends after the box has been answered.
#include "tests/e2e/program_fixture.h"
#include "tests/support/read_only.h"

namespace {
// The caption of every failure box.
const char* const failureCaption = "Kestrovan";

// What the test leaves in the backing file's place before Start.
enum class Blocker { ReadOnlyFile, Folder, FileHeldOpen };

// One way to block the backing file, and the system error code it must give.
struct BlockedBackingFile {
    const char* name;
    Blocker blocker;
    DWORD errorCode;
};

// Access denied (5) for a read-only file and for a folder of that name,
// sharing violation (32) for a file another process holds open.
const BlockedBackingFile blockedBackingFiles[] = {
    {"ReadOnlyFile", Blocker::ReadOnlyFile, 5},
    {"Folder", Blocker::Folder, 5},
    {"FileHeldOpen", Blocker::FileHeldOpen, 32},
};

// The content of the blocking file, which must survive the job.
const std::string blockerContent = "kept";

class BackingFileFailureTest : public ProgramTest,
                               public testing::WithParamInterface<BlockedBackingFile> {
protected:
    void TearDown() override {
        if (heldFile != INVALID_HANDLE_VALUE) CloseHandle(heldFile);
        ProgramTest::TearDown();
    }

    HANDLE createBlockerFile(DWORD share) {
        HANDLE file = CreateFileA(bitmapPath().c_str(), GENERIC_READ | GENERIC_WRITE, share,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, blockerContent.data(), static_cast<DWORD>(blockerContent.size()),
                  &written, nullptr);
        return file;
    }

    std::string bitmapPath() const { return pathInFolder(run, "~data.tmp"); }

    HANDLE heldFile = INVALID_HANDLE_VALUE;
};

std::string caseName(const testing::TestParamInfo<BlockedBackingFile>& info) {
    return info.param.name;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BlockedBackingFile& blocked, std::ostream* out) {
    *out << blocked.name;
}

using ReportFailureTest = ProgramTest;

// Answers the worker's failure box, noting the job's title while the box is
// up: once it is answered the job may conclude before the title is read again.
BoxReading answerFailureBox(const ProgramRun& run, TitleLog& titles, DWORD timeoutMs) {
    if (!waitForBox(run, failureCaption, timeoutMs)) return BoxReading{};
    noteTitle(run, titles);
    BoxReading reading = answerBox(run, failureCaption, timeoutMs);
    EXPECT_TRUE(!reading.found || reading.closed) << "the failure box stayed up";
    return reading;
}
}  // namespace

TEST_P(BackingFileFailureTest, IsReportedAndInterruptsPhaseOne) {
    const BlockedBackingFile& blocked = GetParam();
    switch (blocked.blocker) {
    case Blocker::ReadOnlyFile:
        CloseHandle(createBlockerFile(0));
        ASSERT_TRUE(SetFileAttributesA(bitmapPath().c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_FALSE(readOnlyFilesAreWritable()) << readOnlyNotEnforced;
        break;
    case Blocker::Folder:
        ASSERT_TRUE(CreateDirectoryA(bitmapPath().c_str(), nullptr));
        break;
    case Blocker::FileHeldOpen:
        heldFile = createBlockerFile(0);
        ASSERT_NE(heldFile, INVALID_HANDLE_VALUE);
        break;
    }

    setLimit("1000000");
    startJob();
    BoxReading failure = answerFailureBox(run, titles, boxTimeout);
    ASSERT_TRUE(failure.found) << "no failure box";
    EXPECT_EQ(failure.text,
              "Failed to open ~data.tmp\r\n\r\nERROR  " + std::to_string(blocked.errorCode));
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
    EXPECT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    noteTitle(run, titles);
    EXPECT_TRUE(otherWindows(run).empty()) << "a second box appeared";
    EXPECT_EQ(titles.seen, (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                                     titleWith(" - Přerušeno (1)")}));
    EXPECT_EQ(fileSize(pathInFolder(run, "Out.txt")), -1) << "the report was touched";
    if (heldFile != INVALID_HANDLE_VALUE) {
        CloseHandle(heldFile);
        heldFile = INVALID_HANDLE_VALUE;
    }
    if (blocked.blocker == Blocker::Folder)
        EXPECT_NE(GetFileAttributesA(bitmapPath().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    else
        EXPECT_EQ(folderFile("~data.tmp"), blockerContent);
}

INSTANTIATE_TEST_SUITE_P(Blockers, BackingFileFailureTest, testing::ValuesIn(blockedBackingFiles),
                         caseName);

TEST_F(ReportFailureTest, ReportInAMissingFolderIsReportedAndTheJobStillFinishes) {
    setLimit("1000000");
    setOutputFile("nosuchdir\\Out.txt");
    startJob();
    BoxReading failure = answerFailureBox(run, titles, jobTimeout);
    ASSERT_TRUE(failure.found) << "no failure box";
    // 3: the system's code for a path whose folder does not exist.
    EXPECT_EQ(failure.text, "Failed to open nosuchdir\\Out.txt\r\n\r\nERROR  3");
    ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
    BoxReading result = answer("Výsledek:", boxTimeout);
    ASSERT_TRUE(result.found) << "no result box";
    EXPECT_EQ(result.text.substr(0, result.text.find("\r\n")),
              "Celkové množství dvojic je:    8 169");
    EXPECT_TRUE(waitForWorkersToEnd(jobTimeout));
    EXPECT_EQ(titles.seen, (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                                     titleWith(" - Dokončeno")}));
    EXPECT_EQ(GetFileAttributesA(pathInFolder(run, "nosuchdir").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(fileSize(pathInFolder(run, "~data.tmp")), 33335);
}
