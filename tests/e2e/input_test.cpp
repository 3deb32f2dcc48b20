// Bad input through the real dialog: limits pasted as text (a paste is not
// filtered as typing is) and report names that the system treats in special
// ways. Each row is one run of the program: the row's job, the boxes, titles
// and files it must leave, and then a small job in the same process, which
// must still work as if nothing had happened.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "convert/number_text.h"
#include "tests/e2e/program_fixture.h"
#include "tests/support/fault_place.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/program_width.h"
#include "tests/support/test_time.h"

namespace {
// The caption of every failure box.
const char* const failureCaption = "Kestrovan";

// How a row's job must end.
enum class Ending {
    Finished,     // result box, " - Dokončeno"
    ViewRefused,  // the bitmap cannot fit one view: refused, ~data.tmp left empty
    ViewFailed,   // the view is asked for and the system refuses it
    ViewFailedOrRefused,  // at the edge of the address range: either of the two
    DiskFull,     // the disk has too little room: refused before a zero is written
};

// One row: what is pasted into the two boxes, and what the program must do.
struct InputCase {
    const char* name;
    std::string limitText;
    std::string outputName;
    std::int64_t limit;        // the limit the job must work with
    std::string failure;       // the failure box's text; empty when none
    Ending ending;
    std::string reportFile;    // the folder file that holds the report; empty when none
    bool systemDecides;        // the system may take the name or refuse it with its own code
    bool onSmallDisk = false;  // runs on the small disk (tests/support/fault_place.h)
};

// The failure box of a bitmap that cannot be mapped: not enough memory (8).
const std::string viewFailure = "Failed to map ~data.tmp\r\n\r\nERROR  8";
// The failure box of a bitmap the disk has too little room for: the file is
// left empty, which the mapping refuses (1006).
const std::string diskFullFailure = "Failed to create file mapping for ~data.tmp\r\n\r\nERROR  1006";

// The largest limit whose bitmap, (limit + 29) / 30 + 1 bytes, fits the user
// address space of a 32-bit process at its widest: 0x10000 to 0xFFFEFFFF, a
// large-address-aware program on 64-bit Windows. Under Wine the top of the
// range moves a little from one process to the next, and on a 32-bit system
// it ends at 0x7FFEFFFF; the program refuses any bitmap beyond its own range
// before it asks the system, so beyond this one every process refuses.
constexpr std::int64_t largestViewLimit = 30 * (std::int64_t{0xFFFE0000} - 1);

// The same for the 64-bit program: the user range of 64-bit Windows (and
// Wine), 0x10000 to 0x7FFFFFFEFFFF, some 128 TiB.
constexpr std::int64_t largestViewLimit64 = 30 * (std::int64_t{0x7FFFFFFE0000} - 1);

// The largest limit whose bitmap is below 4 GiB: 2^32 - 1 bytes. From the
// next limit on, the bitmap's size no longer fits SIZE_T, the length that
// MapViewOfFile takes, whose low 32 bits would ask for a view of a few bytes
// or, at 0, of the whole file.
constexpr std::int64_t lastLimitBelowFourGiB = 30 * ((std::int64_t{1} << 32) - 2);

// Whether this process's range holds a bitmap of the given limit, as a
// program beside it would see it (the test program is large-address-aware).
bool rangeHolds(std::int64_t limit) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::int64_t bytes =
        static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress) -
                                  reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress)) + 1;
    return (limit + 29) / 30 + 1 <= bytes;
}

// Wine's edit control takes a time that grows with the square of the text
// (about 13 s for 100 000 characters), so a paste gets a bound of its own.
constexpr DWORD pasteTimeout = 60000;

InputCase limitCase(const char* name, std::string text, std::int64_t limit,
                    Ending ending = Ending::Finished, std::string failure = "") {
    std::string report = ending == Ending::Finished ? "Out.txt" : "";
    return {name, std::move(text), "Out.txt", limit, std::move(failure), ending, report, false};
}

// Reports with the small limit 1000. The failure box names the report as
// typed; without one, the report must be in the folder when inFolder is set.
InputCase nameCase(const char* name, std::string outputName, DWORD errorCode,
                   bool inFolder = false) {
    std::string failure;
    if (errorCode)
        failure = "Failed to open " + outputName + "\r\n\r\nERROR  " + std::to_string(errorCode);
    std::string report = inFolder ? outputName : "";
    return {name, "1000", std::move(outputName), 1000, failure, Ending::Finished, report, false};
}

// A report name that one system opens and another refuses. Either the report
// is written (into the folder when inFolder is set), or the job shows one
// failure box that names it as typed with the system's own code, and still
// its full count.
InputCase systemCase(const char* name, std::string outputName, bool inFolder) {
    InputCase row = nameCase(name, std::move(outputName), 0, inFolder);
    row.systemDecides = true;
    return row;
}

// The rows of the largest limits, each program's own. The 32-bit program
// refuses every bitmap beyond its range at once; the 64-bit program's range
// holds bitmaps of gigabytes, which fit its room but no small disk: they run
// on the small disk, where the full-disk ending comes before a zero is
// written, and so does its widest view (whose file the small disk's tmpfs
// takes, sparse, so that the system is asked for the view).
std::vector<InputCase> largeLimitCases() {
    if (sixtyFourBitProgram) {
        std::vector<InputCase> rows{
            limitCase("LargestViewLimit", std::to_string(largestViewLimit64), largestViewLimit64,
                      Ending::ViewFailedOrRefused, viewFailure),
            limitCase("FirstRefusedLimit", std::to_string(largestViewLimit64 + 1),
                      largestViewLimit64 + 1, Ending::ViewRefused, viewFailure),
            // A bitmap of 2^32 - 1 and of 2^32 bytes, and one of 3.3 GB: the
            // program takes them and sizes their file; the disk refuses them.
            limitCase("LastLimitBelowFourGiB", std::to_string(lastLimitBelowFourGiB),
                      lastLimitBelowFourGiB, Ending::DiskFull, diskFullFailure),
            limitCase("FirstLimitOfFourGiB", std::to_string(lastLimitBelowFourGiB + 1),
                      lastLimitBelowFourGiB + 1, Ending::DiskFull, diskFullFailure),
            limitCase("TenToTheEleven", "100000000000", 100000000000, Ending::DiskFull,
                      diskFullFailure),
        };
        for (InputCase& row : rows) row.onSmallDisk = true;
        return rows;
    }
    return {
        // A view of the widest range: the system is asked for it and has no
        // such hole, or the program's range is narrower and it refuses first.
        limitCase("LargestViewLimit", std::to_string(largestViewLimit), largestViewLimit,
                  Ending::ViewFailedOrRefused, viewFailure),
        limitCase("FirstRefusedLimit", std::to_string(largestViewLimit + 1),
                  largestViewLimit + 1, Ending::ViewRefused, viewFailure),
        // Beyond any 32-bit range, on either side of 4 GiB: refused before
        // the system is asked, at once, with ~data.tmp left empty.
        limitCase("LastLimitBelowFourGiB", std::to_string(lastLimitBelowFourGiB),
                  lastLimitBelowFourGiB, Ending::ViewRefused, viewFailure),
        limitCase("FirstLimitOfFourGiB", std::to_string(lastLimitBelowFourGiB + 1),
                  lastLimitBelowFourGiB + 1, Ending::ViewRefused, viewFailure),
        // A view of 3.3 GB: beyond a 2 GiB range the engine refuses it, within
        // a 4 GiB one the system does, as no piece of the range is so large.
        limitCase("TenToTheEleven", "100000000000", 100000000000,
                  rangeHolds(100000000000) ? Ending::ViewFailed : Ending::ViewRefused,
                  viewFailure),
    };
}

std::vector<InputCase> inputCases() {
    const std::int64_t int64Min = INT64_MIN;
    std::vector<InputCase> rows{
        limitCase("Empty", "", 0),
        limitCase("BlanksTabsLineFeeds", "  \t\n  ", 0),
        limitCase("LeadingCarriageReturn", "\r12", 0),
        // The largest limit without a pair.
        limitCase("Four", "4", 4),
        limitCase("TrailingLetters", "12abc", 12),
        limitCase("Exponent", "1e3", 1000),
        limitCase("HalfToEvenDown", "2.5", 2),
        limitCase("HalfToEvenUp", "3.5", 4),
        limitCase("Negative", "-5", -5),
        limitCase("HexMinusOne", "&HFFFF", -1),
        // Beyond the 64-bit range (beyond 4932 digits the value is 2^127): the
        // lowest 64-bit value, a negative limit, a job without pairs.
        limitCase("TwentyNines", std::string(20, '9'), int64Min),
        limitCase("HundredThousandDigits", "1" + std::string(99999, '0'), int64Min),
        limitCase("SeventyThousandNines", std::string(70000, '9'), int64Min),
        // 0.111… × 10^5000 × 10^-4993: only the first 18 digits count.
        limitCase("FiveThousandOnesScaledDown", std::string(5000, '1') + "e-4993", 1111111),
        limitCase("FiveThousandLeadingZeros", std::string(5000, '0') + "1000", 1000),
        limitCase("TinyFraction", "1e-9999", 0),
        // 19 digits: the 19th only adds magnitude, so 2^63 - 8.
        limitCase("Int64Max", "9223372036854775807", 9223372036854775800, Ending::ViewRefused,
                  viewFailure),
        // No name at all: the system calls the empty path not found (3).
        nameCase("EmptyName", "", 3),
        // A file name longer than the file system allows (255): name too long (206).
        nameCase("NameOf300Characters", std::string(300, 'a') + ".txt", 206),
        // A name the file system takes, but a full path beyond the 259
        // characters of the ANSI calls: the program keeps the name as typed;
        // whether the system opens such a path is its own affair.
        systemCase("PathOver259Characters", std::string(250, 'b') + ".txt", true),
        // A name with a wildcard, which no file may have: invalid name (123).
        nameCase("Wildcard", "bad?name.txt", 123),
        // As long as the box takes when typed: the failure box shows it whole.
        nameCase("NameOf30000Characters", std::string(30000, 'y'), 206),
        // A name of Czech letters, passed in Windows-1250 and kept as such.
        nameCase("CzechLetters", "Přehled dvojic.txt", 0, true),
        // The null device: every write succeeds and nothing is kept.
        nameCase("NullDevice", "NUL", 0),
        // The console device, which a GUI process has not got: a system may
        // refuse it or swallow the report.
        systemCase("Console", "CON", false),
        // The job's own folder: it cannot be opened as a file (access denied).
        nameCase("TheFolderItself", ".", 5),
        // The backing file, which the job holds open without sharing (32).
        nameCase("TheBackingFile", "~data.tmp", 32),
    };
    std::vector<InputCase> large = largeLimitCases();
    rows.insert(rows.end(), large.begin(), large.end());
    return rows;
}

// The path in the form that the wide calls take at any length.
std::wstring longPathForm(const std::string& path) {
    int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return L"\\\\?\\" + wide;
}

class BadInputTest : public ProgramTest, public testing::WithParamInterface<InputCase> {
protected:
    void SetUp() override {
        if (!GetParam().onSmallDisk) return ProgramTest::SetUp();
        FaultPlace smallDisk = faultPlace(smallDiskPlace);
        if (!smallDisk.available) GTEST_SKIP() << smallDisk.reason;
        launchIn(makeFolderIn(smallDisk.path));
    }

    // A report whose full path passes MAX_PATH is beyond the ANSI calls that
    // remove the folder, so the folder is emptied by the wide ones first.
    void TearDown() override {
        endProgram(run);
        if (run.folder.empty()) return;
        for (const std::string& name : folderEntries())
            DeleteFileW(longPathForm(pathInFolder(run, name)).c_str());
        ProgramTest::TearDown();
    }

    // The length of a control's text, asked without fetching the text; -1
    // when the control did not answer in time.
    long long textLength(int id) const {
        WaitingFor waiting("the length of a box's text");
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutA(control(id), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL,
                                 withinTestTime(pasteTimeout), &length))
            return -1;
        return static_cast<long long>(length);
    }

    // A file of the folder read by the wide calls, which take paths beyond MAX_PATH.
    std::string anyLengthFile(const std::string& name) const {
        HANDLE file = CreateFileW(longPathForm(pathInFolder(run, name)).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) return "";
        std::string content(GetFileSize(file, nullptr), '\0');
        DWORD got = 0;
        if (!content.empty())
            ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr);
        CloseHandle(file);
        content.resize(got);
        return content;
    }

    // Pastes as the driver does, but within pasteTimeout; the box must then
    // hold the text whole.
    void pasteWhole(int id, const std::string& text) {
        WaitingFor waiting("a paste of " + std::to_string(text.size()) + " characters taken");
        DWORD_PTR taken = 0;
        ASSERT_TRUE(SendMessageTimeoutA(control(id), WM_SETTEXT, 0,
                                        reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                                        withinTestTime(pasteTimeout), &taken))
            << "the paste was not taken in time";
        ASSERT_EQ(textLength(id), static_cast<long long>(text.size())) << "the paste was cut";
    }

    // The names in the run's folder, sorted.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA(pathInFolder(run, "*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = entry.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether the row pastes tens of thousands of characters. After such a
    // paste the dialog is slow to answer for a while (on two busy cores, over
    // 20 s for 100 000 digits), and a job without pairs, which ends at once,
    // may have left " - Počítám..." before the test could read the title.
    static bool longTexts(const InputCase& row) {
        return row.limitText.size() + row.outputName.size() > 10000;
    }

    // Pastes the row's texts and starts; the boxes must then hold them whole.
    // A long row waits, as long as for its paste, for the job to begin or to
    // have ended already.
    void startRow(const InputCase& row) {
        ASSERT_NO_FATAL_FAILURE(pasteWhole(IDC_TXT_LIMIT, row.limitText));
        ASSERT_NO_FATAL_FAILURE(pasteWhole(IDC_TXT_OUTFILE, row.outputName));
        startJob();
        if (!longTexts(row)) {
            ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
            return;
        }
        const std::vector<std::string> begunOrEnded{titleWith(" - Počítám..."), titleWith(" - Dokončeno"),
                                                    titleWith(" - Přerušeno (1)")};
        WaitingFor waiting("the job to begin or end");
        const DWORD bound = withinTestTime(pasteTimeout);
        DWORD start = GetTickCount();
        while (std::find(begunOrEnded.begin(), begunOrEnded.end(), noteTitle(run, titles)) == begunOrEnded.end()) {
            ASSERT_LT(GetTickCount() - start, bound) << "the job neither began nor ended";
            Sleep(2);  // poll interval
        }
    }

    // The titles the row's job showed: the program's, " - Počítám...", then
    // its end; a long row may have missed the middle one (see longTexts).
    void expectTitles(const InputCase& row, const std::string& end) {
        const std::vector<std::string> all{appTitle, titleWith(" - Počítám..."), titleWith(end)};
        if (longTexts(row) && titles.seen == std::vector<std::string>{appTitle, titleWith(end)})
            return;
        EXPECT_EQ(titles.seen, all);
    }

    // The failure box, when the row expects one. An unexpected one holds the
    // worker, and the job then never ends.
    void expectFailureBox(const InputCase& row) {
        if (row.systemDecides) return expectOpenedOrRefused(row);
        if (row.failure.empty()) return;
        BoxReading failure = answer(failureCaption, boxTimeout);
        ASSERT_TRUE(failure.found) << "no failure box";
        EXPECT_EQ(failure.text, row.failure);
    }

    // A name the system decides on: either the job finishes without a box,
    // or its one failure box names the report as typed, with a code that is
    // the system's own, passed on unchanged. A refused report leaves no file.
    void expectOpenedOrRefused(const InputCase& row) {
        HWND box = nullptr;
        WaitingFor waiting("a failure box or the job's end");
        const DWORD bound = withinTestTime(jobTimeout);
        DWORD start = GetTickCount();
        while (!(box = waitForBox(run, failureCaption, 0))) {
            if (noteTitle(run, titles) == titleWith(" - Dokončeno")) return;
            ASSERT_LT(GetTickCount() - start, bound) << "neither a failure box nor the end";
            Sleep(2);  // poll interval
        }
        BoxReading failure = answer(failureCaption, boxTimeout);
        refused = true;
        std::string opening = "Failed to open " + row.outputName + "\r\n\r\nERROR ";
        ASSERT_EQ(failure.text.substr(0, opening.size()), opening);
        // A blank before the code, which is never negative, then its digits.
        std::string shownCode = failure.text.substr(opening.size());
        DWORD code = std::strtoul(shownCode.c_str(), nullptr, 10);
        EXPECT_EQ(shownCode, " " + std::to_string(code));
        char meaning[512] = {};
        EXPECT_NE(code, 0u);
        EXPECT_NE(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, meaning, sizeof meaning, nullptr),
                  0u)
            << "not a code of the system: " << code;
    }

    // The result box of a finished job, whose count must be pairs.
    void expectResult(std::int64_t pairs) {
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
        BoxReading result = answer("Výsledek:", boxTimeout);
        ASSERT_TRUE(result.found) << "no result box";
        EXPECT_EQ(result.text.substr(0, result.text.find("\r\n")),
                  "Celkové množství dvojic je: " + formatGroupedCount(pairs));
    }

    // Once the worker has ended and the dialog has settled nothing more may appear.
    void expectQuietEnd() {
        ASSERT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
        noteTitle(run, titles);
        EXPECT_TRUE(otherWindows(run).empty()) << "another box is up";
    }

    // The files of a finished job of the row's limit.
    void expectFinishedFiles(const InputCase& row) {
        std::int64_t reach = std::max<std::int64_t>(row.limit, 0);
        std::vector<bool> primes = primesUpTo(reach);
        std::vector<std::string> expectedNames{"~data.tmp"};
        if (!row.reportFile.empty() && !refused) {
            expectedNames.push_back(row.reportFile);
            EXPECT_TRUE(anyLengthFile(row.reportFile) == referenceReport(primes, row.limit))
                << "the report differs from the reference";
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(folderEntries(), expectedNames);
        // A negative limit still gets its one byte.
        std::string bitmap = row.limit < 0 ? std::string(1, '\0') : referenceBitmap(primes, row.limit);
        EXPECT_TRUE(folderFile("~data.tmp") == bitmap) << "the bitmap differs from the reference";
    }

    // A refused view leaves no report and the backing file empty, or at
    // its full size when the system was asked for the view.
    void expectFailedViewFiles(const InputCase& row) {
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"~data.tmp"});
        long long size = fileSize(pathInFolder(run, "~data.tmp"));
        if (row.ending == Ending::ViewFailedOrRefused)
            EXPECT_TRUE(size == 0 || size == bitmapFileSize(row.limit)) << size;
        else
            EXPECT_EQ(size, row.ending == Ending::ViewFailed ? bitmapFileSize(row.limit) : 0);
    }

    // A small job after the row's one, in the same process, must run exactly.
    void expectNextJobExact() {
        ASSERT_NO_FATAL_FAILURE(pasteWhole(IDC_TXT_LIMIT, "100"));
        ASSERT_NO_FATAL_FAILURE(pasteWhole(IDC_TXT_OUTFILE, "Next.txt"));
        startJob();
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles));
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Dokončeno"), jobTimeout, titles));
        BoxReading result = answer("Výsledek:", boxTimeout);
        ASSERT_TRUE(result.found) << "no result box for the next job";
        EXPECT_EQ(result.text.substr(0, result.text.find("\r\n")),
                  "Celkové množství dvojic je:     8");
        expectQuietEnd();
        std::vector<bool> primes = primesUpTo(100);
        EXPECT_EQ(folderFile("Next.txt"), referenceReport(primes, 100));
        EXPECT_TRUE(folderFile("~data.tmp") == referenceBitmap(primes, 100));
    }

    // Set when the system refused a name of a row it decides on.
    bool refused = false;
};

std::string caseName(const testing::TestParamInfo<InputCase>& info) {
    return info.param.name;
}

// Names the row in test listings instead of dumping up to 100 000 characters.
void PrintTo(const InputCase& row, std::ostream* out) {
    *out << row.name;
}

// The pairs of a finished job, from the reference.
std::int64_t referencePairs(std::int64_t limit) {
    if (limit < 5) return 0;
    std::string report = referenceReport(primesUpTo(limit), limit);
    return std::count(report.begin(), report.end(), '\n');
}
}  // namespace

TEST_P(BadInputTest, EndsAsExpectedAndTheNextJobStillWorks) {
    const InputCase& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(startRow(row));
    ASSERT_NO_FATAL_FAILURE(expectFailureBox(row));
    if (row.ending == Ending::Finished) {
        ASSERT_NO_FATAL_FAILURE(expectResult(referencePairs(row.limit)));
        ASSERT_NO_FATAL_FAILURE(expectQuietEnd());
        expectFinishedFiles(row);
        expectTitles(row, " - Dokončeno");
    } else {
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Přerušeno (1)"), jobTimeout, titles));
        ASSERT_NO_FATAL_FAILURE(expectQuietEnd());
        expectFailedViewFiles(row);
        expectTitles(row, " - Přerušeno (1)");
    }

    ASSERT_NO_FATAL_FAILURE(expectNextJobExact());
    DWORD exitCode = STILL_ACTIVE;
    ASSERT_TRUE(closeProgram(run, exitTimeout, exitCode)) << "the process did not end";
    EXPECT_EQ(exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputTest, testing::ValuesIn(inputCases()), caseName);
