// Finds by experiment the largest limit whose backing file a 32-bit process
// can map in one view: the engine refuses only views larger than the whole
// user address space, and below that the system maps a view only where the
// address space has that much room in one piece, which depends on where the
// loaded libraries lie. So the edge is searched, not computed: a binary
// search on the limit, first in this process with the job's own calls for the
// backing file, then in the real twinprimes.exe through its dialog (Start,
// then Stop at once: the failure box, or none), each edge confirmed at ±1.
// Prints the figures; a measuring tool like the benchmarks, not a test.
//
// The 64-bit program's room, some 128 TiB, is far beyond any disk: its jobs
// are bounded by the disk, and a search by real jobs would fill it. There
// the probe prints the largest limit of the user address range and checks,
// in this process and in the program, that the limit one above it is
// refused before anything is written («ERROR  8», ~data.tmp empty).
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/controls.h"
#include "engine/bitmap_file.h"
#include "engine/failure_message.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"
#include "tests/e2e/driver.h"
#include "tests/support/program_width.h"
#include "tests/support/seam_guard.h"

namespace {
// A limit whose view maps in any process of this size, and one the engine
// refuses before asking the system: the search lies between them.
constexpr std::int64_t surelyMapped = 10000000000;
constexpr std::int64_t surelyRefused = 100000000000;

// The last failure message of the job's calls in this process.
std::string lastFailure;

void keepFailure(const std::string& text) { lastFailure = text; }

// Whether the backing file of a job at the limit maps in this process.
bool mapsHere(std::int64_t jobLimit) {
    beginJob(jobLimit);
    lastFailure.clear();
    createBitmapFile();
    bool mapped = openBitmapFile(bitmapFilePath, bitmapFileName) != 0;
    if (mapped) closeBitmapFile();
    DeleteFileA(bitmapFilePath);
    return mapped;
}

// The largest limit for which maps holds, given that it holds at low and not at high.
std::int64_t largestMapped(std::int64_t low, std::int64_t high,
                           const std::function<bool(std::int64_t)>& maps) {
    while (high - low > 1) {
        std::int64_t middle = low + (high - low) / 2;
        (maps(middle) ? low : high) = middle;
    }
    return low;
}

void report(const char* where, std::int64_t edge, bool edgeMaps, bool nextMaps,
            const std::string& nextMessage) {
    std::printf("%s: largest limit that maps %lld (a view of %lld bytes)\n", where,
                static_cast<long long>(edge), static_cast<long long>(bitmapByteCount(edge)));
    std::printf("  confirmed: %lld %s, %lld %s", static_cast<long long>(edge),
                edgeMaps ? "maps" : "DOES NOT MAP", static_cast<long long>(edge + 1),
                nextMaps ? "MAPS\n" : "fails with: ");
    if (!nextMaps) {
        std::string shown = nextMessage;
        for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "\\r\\n");
        std::printf("\"%s\"\n", shown.c_str());
    }
}

// The largest limit whose bitmap fits the user address range, the engine's
// own bound: (limit + 29) / 30 + 1 bytes of it.
std::int64_t largestLimitOfTheRange() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    auto range = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress) -
                                           reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress)) + 1;
    return 30 * (range - 1);
}

// In the 64-bit program: the limit one above the range's is refused, with
// ~data.tmp left empty, by a job whose failure is its message.
void reportTheRange(const char* where, const std::string& refusal, long long bitmapBytes) {
    const std::int64_t edge = largestLimitOfTheRange();
    std::printf("%s: largest limit of the user address range %lld (a view of %lld bytes)\n", where,
                static_cast<long long>(edge), static_cast<long long>(bitmapByteCount(edge)));
    std::string shown = refusal;
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.replace(at, 2, "\\r\\n");
    std::printf("  %lld fails with: \"%s\", ~data.tmp %lld bytes\n", static_cast<long long>(edge + 1),
                shown.c_str(), bitmapBytes);
}

void probeThisProcess() {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    std::string scratch = std::string(folder) + "twinprimes-probe-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(scratch.c_str(), nullptr);
    SetCurrentDirectoryA(scratch.c_str());
    SeamGuard<FailureMessageSink> failures{showFailureSeam, keepFailure};
    prepareJobFiles("Out.txt");
    if (sixtyFourBitProgram) {
        beginJob(largestLimitOfTheRange() + 1);
        lastFailure.clear();
        createBitmapFile();
        bool mapped = openBitmapFile(bitmapFilePath, bitmapFileName) != 0;
        if (mapped) closeBitmapFile();
        WIN32_FILE_ATTRIBUTE_DATA file{};
        GetFileAttributesExA(bitmapFilePath, GetFileExInfoStandard, &file);
        reportTheRange("this process", mapped ? "nothing: it MAPS" : lastFailure,
                       static_cast<long long>(file.nFileSizeLow) + (static_cast<long long>(file.nFileSizeHigh) << 32));
        DeleteFileA(bitmapFilePath);
    } else {
        std::int64_t edge = largestMapped(surelyMapped, surelyRefused, mapsHere);
        bool edgeMaps = mapsHere(edge);
        bool nextMaps = mapsHere(edge + 1);
        report("this process", edge, edgeMaps, nextMaps, lastFailure);
    }
    SetCurrentDirectoryA(folder);
    RemoveDirectoryA(scratch.c_str());
}

// A message to the program that did not arrive would make a wrong figure:
// the probe ends instead.
void mustArrive(bool arrived, const char* what) {
    if (arrived) return;
    std::printf("twinprimes.exe: %s did not arrive\n", what);
    std::exit(1);
}

// One job of the running program at the limit, stopped at once; the failure
// box's text, or empty when none came (the view was mapped).
std::string programJobFailure(const ProgramRun& run, const std::vector<DWORD>& baseline,
                              std::int64_t jobLimit) {
    mustArrive(pasteText(GetDlgItem(run.dialog, IDC_TXT_LIMIT), std::to_string(jobLimit)),
               "the limit");
    TitleLog titles;
    // A Start that comes while the last worker is still ending is refused.
    for (DWORD began = GetTickCount(); GetTickCount() - began < dialogTimeout;) {
        mustArrive(clickButton(run, IDC_BTN_START), "Start");
        if (waitForTitle(run, std::string(appTitle) + " - Počítám...", 200, titles)) break;
    }
    mustArrive(clickButton(run, IDC_BTN_STOP), "Stop");
    std::string failure;
    for (DWORD began = GetTickCount(); GetTickCount() - began < jobTimeout; Sleep(10)) {
        if (HWND box = findTopWindow(run.process.dwProcessId, "#32770", "Kestrovan")) {
            failure = boxMessage(box);
            mustArrive(pressOk(box), "OK");
        }
        if (threadsBeyond(run.process.dwProcessId, baseline).empty()) break;
    }
    // The dialog concludes the job on its next tick; until then its title
    // still shows it running, which the next Start must not be taken for.
    waitForTitle(run, std::string(appTitle) + " - Přerušeno (1)", jobTimeout, titles);
    return failure;
}

void probeTheProgram() {
    ProgramRun run;
    run.folder = makeTestFolder();
    if (!launchProgram(run) || !waitForDialog(run, dialogTimeout)) {
        std::printf("twinprimes.exe: did not start\n");
        return;
    }
    const std::vector<DWORD> baseline = liveThreads(run.process.dwProcessId);
    if (sixtyFourBitProgram) {
        std::string refusal = programJobFailure(run, baseline, largestLimitOfTheRange() + 1);
        reportTheRange("twinprimes.exe", refusal.empty() ? "nothing: it MAPS" : refusal,
                       fileSize(run.folder + "\\~data.tmp"));
        endProgram(run);
        removeTestFolder(run.folder);
        return;
    }
    std::string lastMessage;
    auto maps = [&](std::int64_t jobLimit) {
        lastMessage = programJobFailure(run, baseline, jobLimit);
        return lastMessage.empty();
    };
    std::int64_t edge = largestMapped(surelyMapped, surelyRefused, maps);
    bool edgeMaps = maps(edge);
    bool nextMaps = maps(edge + 1);
    report("twinprimes.exe", edge, edgeMaps, nextMaps, lastMessage);
    endProgram(run);
    removeTestFolder(run.folder);
}
}  // namespace

int main() {
    probeThisProcess();
    probeTheProgram();
    return 0;
}
