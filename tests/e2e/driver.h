// Drives the real twinprimes.exe from a separate test process, as a user
// would: a fresh working folder per run, the program started in it, its
// windows found by process, its controls read, typed into and pressed by
// window messages, its message boxes read and answered. Every wait is bounded,
// so that a fault fails a test instead of hanging it, and a run that is left
// behind is ended by force. Every message that drives the program reports
// whether it arrived: a message lost on a loaded machine must fail the test
// where it was lost, not show up later as a wrong job.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/test_time.h"

// The dialog's fixed title, to which the program appends its status texts.
extern const char* const appTitle;

// Bounds of the waits, in milliseconds; in a test each is cut to what is
// left of the test's own time (tests/support/test_time.h).
constexpr DWORD dialogTimeout = 20000;   // from launch until the dialog is up
constexpr DWORD boxTimeout = 20000;      // until an expected box appears
constexpr DWORD jobTimeout = 180000;     // until a job of the tests has ended
constexpr DWORD exitTimeout = 10000;     // from closing until the process ends
// How long one message to the program may take to be answered. Generous: a
// program busy with a long text, on a loaded machine, answers late, and the
// system drops a sent message whose wait has run out.
constexpr DWORD messageTimeout = 60000;

// The period of the dialog's progress timer (ms), which runs from Start to
// the conclusion: each tick follows the job, and the tick after the worker's
// end concludes it (title, result box). The program's own value.
constexpr DWORD progressTimerPeriod = 50;

// How many progress-timer periods a test lets pass after the sentinel before
// it asserts that nothing more happened: a tick due by then has been made
// (the system makes a timer message only when the queue is empty) and handled.
constexpr DWORD settlingTimerPeriods = 2;

// One run of the program: its working folder, its process and its dialog.
struct ProgramRun {
    std::string program;            // the program's full path; empty: programPath()
    std::string folder;             // working folder, no trailing backslash
    PROCESS_INFORMATION process{};  // all zero until launched
    HWND dialog = nullptr;          // the main dialog, once it is up
};

// The build tree's twinprimes.exe, by its path as this process sees it.
std::string programPath();

// A new empty folder under the temporary folder, unique to this call.
std::string makeTestFolder();

// Removes the folder with everything in it, read-only files included.
void removeTestFolder(const std::string& folder);

// The full path of a file in the run's folder.
std::string pathInFolder(const ProgramRun& run, const std::string& name);

// Starts the program with the run's folder as its current directory, on the
// named desktop (null: the desktop of this process).
bool launchProgram(ProgramRun& run, const char* desktop = nullptr);

// Waits for the visible top-level window titled appTitle of the run's
// process and keeps it as run.dialog.
bool waitForDialog(ProgramRun& run, DWORD timeoutMs);

// The visible top-level windows of a process, in z-order.
std::vector<HWND> visibleTopWindows(DWORD processId);

// A visible top-level window of the process with this class and caption
// (either may be null for any); null when there is none.
HWND findTopWindow(DWORD processId, const char* className, const char* caption);

// Polls findTopWindow every pollMs until it finds one or the time is up.
HWND waitForTopWindow(DWORD processId, const char* className, const char* caption,
                      DWORD timeoutMs, DWORD pollMs = defaultPollMs);

// The window's own text and its class name. The text is fetched by
// WM_GETTEXT, which also reaches a control of another process.
std::string windowText(HWND window);
std::string windowClass(HWND window);

// Replaces the text of a control at once, as pasting would; false when the
// control did not take the message in time.
[[nodiscard]] bool pasteText(HWND control, const std::string& text);

// The selection of an edit box, its start and end as EM_GETSEL gives them;
// false when the box did not answer within messageTimeout.
[[nodiscard]] bool editSelection(HWND edit, DWORD& start, DWORD& end);

// Types the characters one by one (WM_CHAR), so that the control's own
// filtering applies; false as soon as one of them was not taken in time.
[[nodiscard]] bool typeText(HWND control, const std::string& text);

// Clicks a button of the dialog by posting its command, never blocking on a
// box the click may open; false when the command could not be posted.
[[nodiscard]] bool clickButton(const ProgramRun& run, int buttonId);

// The position of a progress bar of the dialog; -1 when it does not answer.
int barPosition(const ProgramRun& run, int barId);

// The distinct titles of the dialog in the order seen.
struct TitleLog {
    std::vector<std::string> seen;
};

// Reads the title once and logs it when it differs from the last one seen.
std::string noteTitle(const ProgramRun& run, TitleLog& log);

// Polls the title (logging each new one) until it equals title.
bool waitForTitle(const ProgramRun& run, const std::string& title, DWORD timeoutMs,
                  TitleLog& log);

// A message box of the run's process: found or not, with its text.
struct BoxReading {
    bool found = false;
    std::string text;      // Windows-1250 bytes
    bool closed = false;   // OK was pressed and the box is gone
};

// Waits for a visible "#32770" window of the process with the caption,
// looking every pollMs.
HWND waitForBox(const ProgramRun& run, const char* caption, DWORD timeoutMs, DWORD pollMs = defaultPollMs);

// Reads a message box's text (its static control 0xFFFF).
std::string boxMessage(HWND box);

// Presses the OK button of a box or dialog; false when it could not be posted.
[[nodiscard]] bool pressOk(HWND box);

// Waits until the box is no longer a visible window.
[[nodiscard]] bool waitForBoxToClose(HWND box, DWORD timeoutMs);

// Waits for a box with the caption, reads it, presses OK and waits (with the
// same bound) until the box is gone.
BoxReading answerBox(const ProgramRun& run, const char* caption, DWORD timeoutMs);

// The run's visible top-level windows apart from its main dialog.
std::vector<HWND> otherWindows(const ProgramRun& run);

// The sentinel: posts a change of the edit box's text limit and waits until
// the box shows it, then puts the limit back. The program's UI thread takes
// posted messages in order, so once it shows, every message posted to that
// thread before it (clicks, keys, commands) has been handled. It proves
// nothing about a timer message still to come, nor about a worker thread.
// The box must belong to the program's UI thread (the dialog's, or a modal
// dialog's on that thread); false when the change did not show in time.
[[nodiscard]] bool waitForSentinel(HWND editBox, DWORD timeoutMs = messageTimeout);

// The sentinel through the dialog's limit box, then settlingTimerPeriods
// periods of the progress timer: everything sent to the program before has
// been handled, and a conclusion that a tick would bring has come. Proves
// nothing about a worker still running: wait for its end first.
[[nodiscard]] bool waitForDialogToSettle(const ProgramRun& run, DWORD timeoutMs = messageTimeout);

// Closes the dialog as its close box does and waits for the process to end;
// false when it did not end in time (it is then ended by force).
bool closeProgram(ProgramRun& run, DWORD timeoutMs, DWORD& exitCode);

// Ends the process by force if it still runs and releases its handles.
void endProgram(ProgramRun& run);

// The ids of the process's threads that are alive now.
std::vector<DWORD> liveThreads(DWORD processId);

// The live threads of the process that are not in the baseline list.
std::vector<DWORD> threadsBeyond(DWORD processId, const std::vector<DWORD>& baseline);

// Waits until none of the process's threads outside the baseline is alive.
bool waitForThreadsBeyond(DWORD processId, const std::vector<DWORD>& baseline,
                          DWORD timeoutMs);

// A dialog-unit rectangle in pixels of a dialog with the program's font
// ("MS Sans Serif" 8).
RECT dialogUnitsToPixels(RECT units);

// A window's rectangle in the client coordinates of the dialog.
RECT rectInDialog(HWND dialog, HWND window);

// The whole content of a file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& content);

// The size of a file in bytes; -1 when there is no such file.
long long fileSize(const std::string& path);
