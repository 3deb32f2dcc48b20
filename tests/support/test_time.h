// The time each test has (Windows tree). ctest ends a test at its limit
// without a word, so a wait that outlasts the limit hides where the test
// stood. Here every wait of the tests is cut to what is left of the test's
// time, less a reserve for ending the program and the test program, and then
// fails with the assertion that says what it waited for; and should a test
// stall anywhere else (inside a system call), a watchdog names the wait it
// was in and ends the test program before ctest would.
#pragma once

#include <windows.h>

#include <string>

// The test main's part: takes the test's limit from the argument
// --twinprimes_time_limit=SECONDS (removed from argv; ctest passes it to
// each test, cmake/project-targets.cmake) and, when there is one, starts the
// watchdog; then each test's start and end are told.
void takeTestTimeLimit(int& argc, char** argv);
void testStarts(const std::string& name);
void testEnds();

// A wait's bound cut to what is left of the running test's time; the bound
// itself where no test runs (a program without a limit: the long checks,
// the run command's headless job).
DWORD withinTestTime(DWORD timeoutMs);

class WaitingFor;

// The tests' pause between two looks at something they await.
constexpr DWORD defaultPollMs = 2;

// Looks at ready every pollMs until it holds or the bound, cut to what is
// left of the test's time, has passed; named as what while it polls.
template <typename Ready>
bool pollUntil(const std::string& what, Ready ready, DWORD timeoutMs, DWORD pollMs = defaultPollMs);

// Names what the test waits for while it lives: the watchdog prints it, and
// so does its end when the wait ran into the test's deadline.
class WaitingFor {
public:
    explicit WaitingFor(std::string what);
    ~WaitingFor();
    WaitingFor(const WaitingFor&) = delete;
    WaitingFor& operator=(const WaitingFor&) = delete;

    // What is awaited, and for how long so far.
    std::string description() const;
    // The wait this one runs inside; null for the outermost.
    const WaitingFor* outer() const { return outer_; }
    // Its bound, or the bound of a wait inside it, was cut to the deadline.
    void boundWasCut() const { cut_ = true; }

private:
    std::string what_;
    DWORD since_;
    const WaitingFor* outer_ = nullptr;
    mutable bool cut_ = false;
};

template <typename Ready>
bool pollUntil(const std::string& what, Ready ready, DWORD timeoutMs, DWORD pollMs) {
    WaitingFor waiting(what);
    timeoutMs = withinTestTime(timeoutMs);
    DWORD start = GetTickCount();
    do {
        if (ready()) return true;
        Sleep(pollMs);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}
