// test_time_probe.exe --twinprimes_time_limit=SECONDS cut|stuck (Windows
// tree): one stand-in test under the tests' clock, so that ctest can see what
// the clock does to a test that would outlast its limit. "cut" waits far
// longer than the limit through withinTestTime, which must end the wait at
// the test's deadline and say what it waited for; "stuck" waits where no
// bound reaches, which the watchdog must name before it ends the program.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/support/test_time.h"

int main(int argc, char** argv) {
    takeTestTimeLimit(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    testStarts(std::string("TestTimeProbe.") + mode);
    if (std::strcmp(mode, "cut") == 0) {
        WaitingFor waiting("a wait ten minutes long");
        Sleep(withinTestTime(600000));
    } else if (std::strcmp(mode, "stuck") == 0) {
        WaitingFor waiting("a call that never returns");
        Sleep(INFINITE);
    } else {
        std::fprintf(stderr, "usage: test_time_probe --twinprimes_time_limit=SECONDS cut|stuck\n");
        return 2;
    }
    testEnds();
    std::printf("test_time_probe: the %s test ended\n", mode);
    return 0;
}
