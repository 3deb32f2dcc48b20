// Times the real program as a user runs it: twinprimes.exe is started, the
// limit typed, Start pressed, and the seconds that the result box shows (the
// job's own clock, from its first step to its last) are taken. Right after
// each job the floor of its requests (line_floor.h) is timed on the lines of
// the report, and each job is set against the mean of the floors before and
// after it (the first job against the one after it), so that it meets the
// same load and the same drift of the machine's speed as they do; the median
// of those ratios is what counts, since single runs under Wine vary by tens
// of percent on a shared machine. Given the steps the job must take besides its
// requests at a limit (--steps LIMIT:MS, the median job_steps_benchmark
// printed in the same run), each job is set against its floor plus those
// steps as well.
//   dialog_benchmark.exe [--pairs N] [--steps LIMIT:MS ...] [limit ...]
//   (default: 15 pairs at 100000000 1000000000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

#include "app/controls.h"
#include "bench/wine/line_floor.h"
#include "tests/e2e/driver.h"

namespace {
constexpr DWORD longestJob = 600000;  // ms; a job at 10^10 takes about 100 s
constexpr const char* resultCaption = "Výsledek:";
// How often the result box is looked for while a job runs. Each look asks
// the system for the program's windows and their texts, and the dialog's
// thread and the Wine server answer it; at the tests' 2 ms that kept both
// busy beside the worker. The box's seconds are the job's own clock, so a
// box found later reads the same.
constexpr DWORD boxPollMs = 100;

struct PairTimes {
    double jobSeconds;
    double floorSeconds;
};

// The seconds of the box's second line («1.703s, (…/s).»); -1 when absent.
double shownSeconds(const std::string& text) {
    std::size_t lineStart = text.find('\n');
    if (lineStart == std::string::npos) return -1;
    return std::strtod(text.c_str() + lineStart + 1, nullptr);
}

// Presses Start, waits for the result box, reads it and closes it. The box
// is gone only once the dialog's own wait for it has ended, so the next
// Start is never refused as coming while this job is still being shown.
bool runJob(const ProgramRun& run, std::string& boxText) {
    if (!clickButton(run, IDC_BTN_START)) return false;
    HWND box = waitForBox(run, resultCaption, longestJob, boxPollMs);
    if (!box) return false;
    boxText = boxMessage(box);
    return pressOk(box) && waitForBoxToClose(box, longestJob);
}

// Each job against the mean of the floors before and after it (the first
// job: the one after it) plus stepSeconds.
std::vector<double> ratiosToFloor(const std::vector<PairTimes>& pairs, double stepSeconds = 0) {
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        double floorBefore = pairs[pair == 0 ? 0 : pair - 1].floorSeconds;
        double floorBeside = (floorBefore + pairs[pair].floorSeconds) / 2;
        ratios.push_back(pairs[pair].jobSeconds / (floorBeside + stepSeconds));
    }
    return ratios;
}

// The steps besides the requests at each limit, in seconds, from --steps.
std::map<long long, double> stepSecondsAt;

std::vector<double> secondsOf(const std::vector<PairTimes>& pairs, double PairTimes::*field) {
    std::vector<double> seconds;
    for (const PairTimes& pair : pairs) seconds.push_back(pair.*field);
    return seconds;
}

// The median of the ratios and their spread, the lowest and the highest.
void printRatios(const char* name, const std::vector<double>& ratios) {
    std::printf("  %s %.3f (%.3f-%.3f)", name, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

void printRow(long long jobLimit, const std::string& pairsText,
              const std::vector<PairTimes>& pairs) {
    for (const PairTimes& pair : pairs)
        std::printf("  job %.3f s  floor %.3f s\n", pair.jobSeconds, pair.floorSeconds);
    std::printf("%lld: %s pairs, %zu runs; medians: job %.3f s, floor %.3f s\n", jobLimit,
                pairsText.c_str(), pairs.size(), median(secondsOf(pairs, &PairTimes::jobSeconds)),
                median(secondsOf(pairs, &PairTimes::floorSeconds)));
    printRatios("job / floor:", ratiosToFloor(pairs));
    auto steps = stepSecondsAt.find(jobLimit);
    if (steps != stepSecondsAt.end()) {
        std::printf("\n  the steps besides the requests %.1f ms;", 1000 * steps->second);
        printRatios("job / (floor + steps):", ratiosToFloor(pairs, steps->second));
    }
    std::printf("\n");
}

// The grouped count of the box's first line, without its padding.
std::string shownPairs(const std::string& text) {
    std::size_t colon = text.find(':');
    std::size_t end = text.find('\r');
    if (colon == std::string::npos || end == std::string::npos || end < colon) return "?";
    std::string count = text.substr(colon + 1, end - colon - 1);
    count.erase(0, count.find_first_not_of(' '));
    return count;
}

// One program for all pairs of a limit, in a folder of its own.
bool benchmarkLimit(long long jobLimit, int pairCount) {
    ProgramRun run;
    run.folder = makeTestFolder();
    bool ok = launchProgram(run) && waitForDialog(run, dialogTimeout);
    ok = ok && pasteText(GetDlgItem(run.dialog, IDC_TXT_LIMIT), std::to_string(jobLimit));
    std::vector<PairTimes> pairs;
    std::string boxText;
    std::string report = pathInFolder(run, "Out.txt"), floor = pathInFolder(run, "Floor.txt");
    for (int pair = 0; ok && pair < pairCount; ++pair) {
        ok = runJob(run, boxText) && shownSeconds(boxText) > 0;
        if (!ok) break;
        pairs.push_back({shownSeconds(boxText), timeLineFloor(readReportLines(report), floor)});
    }
    DWORD exitCode = 0;
    if (!closeProgram(run, exitTimeout, exitCode)) endProgram(run);
    removeTestFolder(run.folder);
    if (!ok) {
        std::fprintf(stderr, "dialog benchmark: no result box at %lld\n", jobLimit);
        return false;
    }
    printRow(jobLimit, shownPairs(boxText), pairs);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int pairCount = 15;
    std::vector<long long> limits;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
            pairCount = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc) {
            char* milliseconds = nullptr;
            long long stepLimit = std::strtoll(argv[++i], &milliseconds, 10);
            if (*milliseconds == ':')
                stepSecondsAt[stepLimit] = std::strtod(milliseconds + 1, nullptr) / 1000;
        } else {
            limits.push_back(std::strtoll(argv[i], nullptr, 10));
        }
    }
    if (limits.empty()) limits = {100000000, 1000000000};

    SYSTEM_INFO system;
    GetSystemInfo(&system);
    std::printf("The program through its dialog (the seconds of its result box) against the\n"
                "floor of its requests right after each job; %lu cores; each job against\n"
                "the mean of the floors before and after it, median (lowest-highest).\n",
                static_cast<unsigned long>(system.dwNumberOfProcessors));
    bool allRan = true;
    for (long long jobLimit : limits) allRan = benchmarkLimit(jobLimit, pairCount) && allRan;
    return allRan ? 0 : 1;
}
