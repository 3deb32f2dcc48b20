// The procedures that stand in for the user: they reach the program only
// through its process handle, its windows and the files of its folder, as
// another program on the same desktop would. Messages to the program's
// windows go by SendMessageTimeout or PostMessage, so that a program that
// hangs or shows a modal box cannot stall the test. A send waits for the
// program however busy it is, within messageTimeout: a send that gives up
// early (SMTO_ABORTIFHUNG gives up at once on a program that has not taken a
// message for 5 s, as after pasting 100 000 digits) is dropped by the system,
// and the program then never sees that paste or keystroke.
#include "tests/e2e/driver.h"

#include <tlhelp32.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/controls.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_time.h"

const char* const appTitle = "Prvočísla lišící se o 2 - Ukázkový program";

namespace {
// The text limit the sentinel sets for a moment in an edit box.
constexpr DWORD_PTR sentinelLimit = 12345;

// Sends a message with a bound on the wait; false when it was not answered.
bool sendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    WaitingFor waiting("the answer to message " + std::to_string(message) + " from window " +
                       std::to_string(reinterpret_cast<std::uintptr_t>(window)));
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL,
                               withinTestTime(messageTimeout), &result) != 0;
}

// The text may change between two requests, so no length asked beforehand
// is trusted: a text that fills the buffer is fetched again with a larger one.
bool fetchWindowText(HWND window, std::string& text) {
    for (std::size_t capacity = 1024;; capacity *= 4) {
        std::string buffer(capacity, '\0');
        DWORD_PTR copied = 0;
        if (!sendBounded(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer.data()),
                         copied))
            return false;
        if (copied + 1 < capacity) {
            buffer.resize(std::min<std::size_t>(copied, buffer.find('\0')));
            text = buffer;
            return true;
        }
    }
}

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collectVisibleWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) search->found.push_back(window);
    return TRUE;
}

bool isDotEntry(const char* name) {
    return lstrcmpA(name, ".") == 0 || lstrcmpA(name, "..") == 0;
}

void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (isDotEntry(entry.cFileName)) continue;
            std::string path = folder + "\\" + entry.cFileName;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
            else DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// A job object that ends every program it holds once this test process is
// gone, even when the test process is killed from outside; made once.
HANDLE programsJob() {
    static HANDLE job = nullptr;
    if (job) return job;
    job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

INT_PTR CALLBACK passiveDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// An empty hidden dialog with the program's font, made once: its dialog units
// are the program's, measured in this process because MapDialogRect does not
// reach a dialog of another process.
HWND referenceDialog() {
    static HWND dialog = nullptr;
    if (dialog) return dialog;
    // DLGTEMPLATE, then the menu, class and title (each an empty string), then
    // the point size and the font name: all WORDs, DWORD-aligned at the start.
    alignas(DWORD) WORD layout[64] = {};
    auto* header = reinterpret_cast<DLGTEMPLATE*>(layout);
    header->style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    header->cx = 100;
    header->cy = 100;
    WORD* tail = reinterpret_cast<WORD*>(header + 1);
    tail += 3;          // no menu, default class, empty title
    *tail++ = 8;        // point size
    for (const char* name = "MS Sans Serif"; *name; ++name) *tail++ = static_cast<WORD>(*name);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), header, nullptr,
                                        passiveDialogProc, 0);
    return dialog;
}
}  // namespace

std::string programPath() {
    // The build gives the path with its drive (under Wine, the Z: drive that
    // holds the Linux root) and forward slashes.
    std::string path = TWINPRIMES_PROGRAM_PATH;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string makeTestFolder() {
    return makeScratchFolder("twinprimes-e2e-");
}

void removeTestFolder(const std::string& folder) {
    // No folder was made: an empty path would name the drive's root.
    if (folder.empty()) return;
    // A file may stay busy for a moment after its process has ended.
    for (int attempt = 0; attempt < 50; ++attempt) {
        removeTree(folder);
        if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
        Sleep(100);
    }
}

std::string pathInFolder(const ProgramRun& run, const std::string& name) {
    return run.folder + "\\" + name;
}

bool launchProgram(ProgramRun& run, const char* desktop) {
    WaitingFor waiting("the system to start the program");
    std::string path = run.program.empty() ? programPath() : run.program;
    std::string commandLine = "\"" + path + "\"";
    std::string desktopName = desktop ? desktop : "";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (desktop) startup.lpDesktop = desktopName.data();
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, run.folder.c_str(), &startup, &run.process))
        return false;
    AssignProcessToJobObject(programsJob(), run.process.hProcess);
    ResumeThread(run.process.hThread);
    return true;
}

bool waitForDialog(ProgramRun& run, DWORD timeoutMs) {
    run.dialog = waitForTopWindow(run.process.dwProcessId, nullptr, appTitle, timeoutMs);
    return run.dialog != nullptr;
}

std::vector<HWND> visibleTopWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(collectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findTopWindow(DWORD processId, const char* className, const char* caption) {
    for (HWND window : visibleTopWindows(processId)) {
        if (className && lstrcmpiA(windowClass(window).c_str(), className) != 0) continue;
        if (caption && windowText(window) != caption) continue;
        return window;
    }
    return nullptr;
}

HWND waitForTopWindow(DWORD processId, const char* className, const char* caption,
                      DWORD timeoutMs, DWORD pollMs) {
    HWND window = nullptr;
    pollUntil(std::string("a window «") + (caption ? caption : "any") + "» of class " +
                  (className ? className : "any"),
              [&] { return (window = findTopWindow(processId, className, caption)) != nullptr; },
              timeoutMs, pollMs);
    return window;
}

std::string windowText(HWND window) {
    std::string text;
    fetchWindowText(window, text);
    return text;
}

std::string windowClass(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool editSelection(HWND edit, DWORD& start, DWORD& end) {
    DWORD_PTR packed = 0;
    if (!sendBounded(edit, EM_GETSEL, 0, 0, packed)) return false;
    start = LOWORD(packed);
    end = HIWORD(packed);
    return true;
}

bool pasteText(HWND control, const std::string& text) {
    DWORD_PTR taken = 0;
    return sendBounded(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), taken) &&
           taken == TRUE;
}

bool typeText(HWND control, const std::string& text) {
    DWORD_PTR ignored = 0;
    for (char character : text) {
        if (!sendBounded(control, WM_CHAR, static_cast<unsigned char>(character), 1, ignored))
            return false;
    }
    return true;
}

bool clickButton(const ProgramRun& run, int buttonId) {
    HWND button = GetDlgItem(run.dialog, buttonId);
    return PostMessageA(run.dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != 0;
}

int barPosition(const ProgramRun& run, int barId) {
    DWORD_PTR position = 0;
    if (!sendBounded(GetDlgItem(run.dialog, barId), PBM_GETPOS, 0, 0, position)) return -1;
    return static_cast<int>(position);
}

std::string noteTitle(const ProgramRun& run, TitleLog& log) {
    std::string title;
    // An unanswered request says nothing about the title: it is not logged.
    if (!fetchWindowText(run.dialog, title)) return log.seen.empty() ? "" : log.seen.back();
    if (log.seen.empty() || log.seen.back() != title) log.seen.push_back(title);
    return title;
}

bool waitForTitle(const ProgramRun& run, const std::string& title, DWORD timeoutMs,
                  TitleLog& log) {
    return pollUntil("the title «" + title + "»", [&] { return noteTitle(run, log) == title; },
                     timeoutMs);
}

HWND waitForBox(const ProgramRun& run, const char* caption, DWORD timeoutMs, DWORD pollMs) {
    return waitForTopWindow(run.process.dwProcessId, "#32770", caption, timeoutMs, pollMs);
}

std::string boxMessage(HWND box) {
    return windowText(GetDlgItem(box, 0xFFFF));
}

bool pressOk(HWND box) {
    return PostMessageA(box, WM_COMMAND, IDOK, 0) != 0;
}

bool waitForBoxToClose(HWND box, DWORD timeoutMs) {
    return pollUntil("a box to close", [box] { return !IsWindow(box) || !IsWindowVisible(box); },
                     timeoutMs);
}

BoxReading answerBox(const ProgramRun& run, const char* caption, DWORD timeoutMs) {
    BoxReading reading;
    HWND box = waitForBox(run, caption, timeoutMs);
    if (!box) return reading;
    reading.found = true;
    reading.text = boxMessage(box);
    reading.closed = pressOk(box) && waitForBoxToClose(box, timeoutMs);
    return reading;
}

std::vector<HWND> otherWindows(const ProgramRun& run) {
    std::vector<HWND> windows = visibleTopWindows(run.process.dwProcessId);
    windows.erase(std::remove(windows.begin(), windows.end(), run.dialog), windows.end());
    return windows;
}

bool waitForSentinel(HWND editBox, DWORD timeoutMs) {
    WaitingFor waiting("the sentinel");
    timeoutMs = withinTestTime(timeoutMs);
    DWORD_PTR original = 0;
    if (!sendBounded(editBox, EM_GETLIMITTEXT, 0, 0, original)) return false;
    // Any limit other than the present one; no text of the tests is typed
    // while it stands.
    const DWORD_PTR marker = original == sentinelLimit ? sentinelLimit + 1 : sentinelLimit;
    if (!PostMessageA(editBox, EM_SETLIMITTEXT, marker, 0)) return false;
    DWORD start = GetTickCount();
    for (;;) {
        DWORD_PTR shown = 0;
        if (!sendBounded(editBox, EM_GETLIMITTEXT, 0, 0, shown)) return false;
        if (shown == marker) break;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(defaultPollMs);
    }
    DWORD_PTR ignored = 0;
    return sendBounded(editBox, EM_SETLIMITTEXT, original, 0, ignored);
}

bool waitForDialogToSettle(const ProgramRun& run, DWORD timeoutMs) {
    WaitingFor waiting("the dialog to settle");
    if (!waitForSentinel(GetDlgItem(run.dialog, IDC_TXT_LIMIT), timeoutMs)) return false;
    Sleep(settlingTimerPeriods * progressTimerPeriod);
    return true;
}

bool closeProgram(ProgramRun& run, DWORD timeoutMs, DWORD& exitCode) {
    WaitingFor waiting("the program's end after its close");
    PostMessageA(run.dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    bool ended =
        WaitForSingleObject(run.process.hProcess, withinTestTime(timeoutMs)) == WAIT_OBJECT_0;
    exitCode = STILL_ACTIVE;
    if (ended) GetExitCodeProcess(run.process.hProcess, &exitCode);
    else endProgram(run);
    return ended;
}

void endProgram(ProgramRun& run) {
    if (!run.process.hProcess) return;
    if (WaitForSingleObject(run.process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(run.process.hProcess, 1);
        WaitForSingleObject(run.process.hProcess, exitTimeout);
    }
    CloseHandle(run.process.hThread);
    CloseHandle(run.process.hProcess);
    run.process = PROCESS_INFORMATION{};
}

std::vector<DWORD> liveThreads(DWORD processId) {
    std::vector<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return threads;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == processId) threads.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

std::vector<DWORD> threadsBeyond(DWORD processId, const std::vector<DWORD>& baseline) {
    std::vector<DWORD> extra;
    for (DWORD thread : liveThreads(processId))
        if (std::find(baseline.begin(), baseline.end(), thread) == baseline.end())
            extra.push_back(thread);
    return extra;
}

bool waitForThreadsBeyond(DWORD processId, const std::vector<DWORD>& baseline,
                          DWORD timeoutMs) {
    return pollUntil("the end of the program's workers",
                     [&] { return threadsBeyond(processId, baseline).empty(); }, timeoutMs, 10);
}

RECT dialogUnitsToPixels(RECT units) {
    MapDialogRect(referenceDialog(), &units);
    return units;
}

RECT rectInDialog(HWND dialog, HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

bool readWholeFile(const std::string& path, std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    content.assign(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    BOOL read = content.empty() ||
                ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr);
    CloseHandle(file);
    content.resize(got);
    return read != 0;
}

long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
