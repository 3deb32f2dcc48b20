// Load on the Start/Stop rhythm of one running program. Many jobs of random
// limits, each stopped after a random pause: never two workers at once, each
// conclusion's title true to the phase the job reached, each report the start
// of the full one (the whole of it when the job finished), and the process
// still ending with 0 when closed. And Start pressed over and over while a job
// runs must leave that one job alone.
//
// The cycles come from TWINPRIMES_CYCLES (20 when unset) and the random
// choices from TWINPRIMES_SEED (the clock when unset); the seed is printed,
// so that a failing run can be repeated.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "convert/number_text.h"
#include "tests/e2e/program_fixture.h"
#include "tests/support/plain_sieve.h"
#include "tests/support/test_time.h"

namespace {
// The limits a cycle draws from: from jobs that end before any Stop to jobs
// whose sieve outlasts every pause.
const std::int64_t cycleLimits[] = {1000000, 10000000, 100000000, 1000000000, 10000000000};

// The longest pause between Start and Stop, in milliseconds.
constexpr int longestPause = 300;

// A concluded job's worker has made its last store; only its return from the
// thread may still be under way, for at most this long (ms).
constexpr DWORD workerExitGrace = 500;

// Start clicks while one job runs, and the pause between two of them.
constexpr int repeatedStarts = 50;
constexpr DWORD repeatedStartInterval = 20;

// A limit whose job lasts well beyond the repeated clicks.
constexpr std::int64_t repeatedStartLimit = 1000000000;

// The pairs up to that limit.
constexpr std::int64_t repeatedStartPairs = 3424506;

// A number from the environment, or fallback when it is unset or not a number.
std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

// The twin-pair report up to bound, as referenceReport gives it, by a
// segmented sieve of the odd numbers: the whole range never needs a flag per
// integer at once.
std::string segmentedReference(std::int64_t bound) {
    std::string report;
    if (bound < 5) return report;
    std::int64_t root = 1;
    while ((root + 1) * (root + 1) <= bound) ++root;
    std::vector<bool> small = primesUpTo(root);
    constexpr std::int64_t segmentOdds = 1 << 20;
    std::vector<char> composite(segmentOdds);
    std::int64_t previous = 0;
    for (std::int64_t low = 3; low <= bound; low += 2 * segmentOdds) {
        std::int64_t high = std::min(bound, low + 2 * segmentOdds - 2);
        std::fill(composite.begin(), composite.end(), 0);
        for (std::int64_t p = 3; p <= root && p * p <= high; p += 2) {
            if (!small[static_cast<std::size_t>(p)]) continue;
            std::int64_t first = std::max(p * p, (low + p - 1) / p * p);
            if (first % 2 == 0) first += p;
            for (std::int64_t m = first; m <= high; m += 2 * p)
                composite[static_cast<std::size_t>((m - low) / 2)] = 1;
        }
        for (std::int64_t n = low; n <= high; n += 2) {
            if (composite[static_cast<std::size_t>((n - low) / 2)]) continue;
            if (n - previous == 2)
                report += std::to_string(previous) + " " + std::to_string(n) + "\r\n";
            previous = n;
        }
    }
    return report;
}

// The reference report up to the largest bound asked for so far: every
// smaller one is a start of it.
const std::string& referenceUpTo(std::int64_t bound) {
    static std::string cached;
    static std::int64_t cachedBound = 0;
    if (bound > cachedBound) {
        cachedBound = std::max(bound, 2 * cachedBound);
        cached = segmentedReference(cachedBound);
    }
    return cached;
}

// Whether report holds every pair up to limit and nothing more.
bool isFullReport(const std::string& report, std::int64_t limit) {
    const std::string& reference = referenceUpTo(limit);
    if (!isReportPrefix(report, reference)) return false;
    if (report.size() == reference.size()) return true;
    std::int64_t nextSmaller = std::strtoll(reference.c_str() + report.size(), nullptr, 10);
    return nextSmaller + 2 > limit;
}

std::int64_t lineCount(const std::string& report) {
    return std::count(report.begin(), report.end(), '\n');
}

// The count line of a result box.
std::string countLine(const std::string& boxText) {
    return boxText.substr(0, boxText.find("\r\n"));
}

std::string expectedCountLine(std::int64_t pairs) {
    return "Celkové množství dvojic je: " + formatGroupedCount(pairs);
}

// How many jobs ended in each way.
struct Conclusions {
    int stoppedSieving = 0;
    int stoppedPairing = 0;
    int finished = 0;
};

class LoadTest : public ProgramTest {
protected:
    // One look at the workers, keeping the most seen at once.
    void sampleWorkers() {
        maxWorkers = std::max(maxWorkers, liveWorkers().size());
    }

    // Pauses for ms, looking at the workers and the pair bar meanwhile.
    void watchFor(DWORD ms) {
        DWORD start = GetTickCount();
        do {
            sampleWorkers();
            if (barPosition(run, IDC_PRG_PAIRS) > 0) pairBarMoved = true;
            Sleep(2);  // between two looks; the pause itself is the cycle's random one
        } while (GetTickCount() - start < ms);
    }

    // Polls the title until it leaves " - Počítám...", looking at the workers.
    std::string waitForConclusion() {
        WaitingFor waiting("the job's conclusion");
        const DWORD bound = withinTestTime(jobTimeout);
        DWORD start = GetTickCount();
        std::string title = noteTitle(run, titles);
        while (title == titleWith(" - Počítám...") && GetTickCount() - start < bound) {
            sampleWorkers();
            Sleep(2);  // poll interval
            title = noteTitle(run, titles);
        }
        return title;
    }

    // At a conclusion the job's worker must be gone, or about to be: a
    // conclusion before the worker's end would let the next Start run a
    // second worker beside it.
    bool workerGoneAtConclusion() {
        DWORD start = GetTickCount();
        while (!liveWorkers().empty()) {
            if (GetTickCount() - start > workerExitGrace) return false;
            Sleep(1);  // poll interval
        }
        longestExitLag = std::max(longestExitLag, GetTickCount() - start);
        return true;
    }

    // Starts a job, which must be accepted at once: the last one has been
    // concluded, so its worker has ended.
    void startAccepted() {
        firstTitleOfJob = titles.seen.size();
        startJob();
        ASSERT_TRUE(waitForTitle(run, titleWith(" - Počítám..."), boxTimeout, titles))
            << "Start was not accepted";
        pairBarMoved = false;
    }

    // The titles since the last Start.
    std::vector<std::string> titlesOfJob() const {
        return {titles.seen.begin() + static_cast<std::ptrdiff_t>(firstTitleOfJob),
                titles.seen.end()};
    }

    // The conclusion's title, box and report against the phase reached. The
    // report is final, since the worker is gone.
    void checkConclusion(const std::string& concluded, std::int64_t limit) {
        ASSERT_TRUE(workerGoneAtConclusion()) << "concluded while the worker still ran";
        if (concluded == titleWith(" - Dokončeno")) {
            BoxReading result = answer("Výsledek:", boxTimeout);
            ASSERT_TRUE(result.found) << "no result box";
            std::string report = folderFile("Out.txt");
            EXPECT_EQ(countLine(result.text), expectedCountLine(lineCount(report)));
            EXPECT_TRUE(isFullReport(report, limit)) << "the report is not the full one";
            EXPECT_EQ(barPosition(run, IDC_PRG_SIEVE), 100);
            EXPECT_EQ(barPosition(run, IDC_PRG_PAIRS), 100);
            ++conclusions.finished;
            return;
        }
        bool sieving = concluded == titleWith(" - Přerušeno (1)");
        ASSERT_TRUE(sieving || concluded == titleWith(" - Přerušeno (2)")) << concluded;
        // A job stopped in the sieve never moved the pair bar.
        if (sieving) {
            EXPECT_FALSE(pairBarMoved) << "the pair search ran, yet the sieve was reported";
            EXPECT_EQ(barPosition(run, IDC_PRG_PAIRS), 0);
        }
        std::string report = folderFile("Out.txt");
        // The pairs below 30 and those of the first block come before the
        // search's first look at the flag: «3 5» to «41 43».
        EXPECT_GE(lineCount(report), 6) << "the report lost its first lines";
        std::int64_t last = lastLargerMember(report);
        EXPECT_LE(last, limit) << "a pair beyond the limit";
        EXPECT_TRUE(isReportPrefix(report, referenceUpTo(last)))
            << "the report is not the start of the full one (" << report.size() << " bytes)";
        ++(sieving ? conclusions.stoppedSieving : conclusions.stoppedPairing);
    }

    // Closes the program, which must end with 0.
    void expectCleanExit() {
        DWORD exitCode = STILL_ACTIVE;
        ASSERT_TRUE(closeProgram(run, exitTimeout, exitCode)) << "the process did not end";
        EXPECT_EQ(exitCode, 0u);
    }

    std::size_t maxWorkers = 0;
    DWORD longestExitLag = 0;
    bool pairBarMoved = false;
    std::size_t firstTitleOfJob = 0;
    Conclusions conclusions;
};
}  // namespace

TEST_F(LoadTest, StartStopCyclesWithRandomPauses) {
    const std::uint64_t cycles = environmentNumber("TWINPRIMES_CYCLES", 20);
    const std::uint64_t seed = environmentNumber("TWINPRIMES_SEED", GetTickCount());
    std::printf("[ load     ] %llu cycles, seed %llu (TWINPRIMES_SEED repeats the run)\n",
                static_cast<unsigned long long>(cycles), static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> pickLimit(0, std::size(cycleLimits) - 1);
    std::uniform_int_distribution<DWORD> pickPause(0, longestPause);

    for (std::uint64_t cycle = 1; cycle <= cycles; ++cycle) {
        std::int64_t limit = cycleLimits[pickLimit(random)];
        DWORD pause = pickPause(random);
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ", limit " + std::to_string(limit) +
                     ", pause " + std::to_string(pause) + " ms");
        setLimit(std::to_string(limit));
        ASSERT_NO_FATAL_FAILURE(startAccepted());
        watchFor(pause);
        click(IDC_BTN_STOP);
        std::string concluded = waitForConclusion();
        ASSERT_NO_FATAL_FAILURE(checkConclusion(concluded, limit));
        EXPECT_EQ(titlesOfJob(), (std::vector<std::string>{titleWith(" - Počítám..."), concluded}));
        ASSERT_LE(maxWorkers, 1u) << "two workers ran at once";
    }

    std::printf("[ load     ] stopped in the sieve %d, in the pair search %d, finished %d; "
                "most workers at once %zu; worker gone %lu ms after its conclusion at most\n",
                conclusions.stoppedSieving, conclusions.stoppedPairing, conclusions.finished,
                maxWorkers, static_cast<unsigned long>(longestExitLag));
    ASSERT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    EXPECT_TRUE(otherWindows(run).empty()) << "a box is still up";
    expectCleanExit();
}

TEST_F(LoadTest, StartPressedOverAndOverLeavesTheRunningJobAlone) {
    setLimit(std::to_string(repeatedStartLimit));
    ASSERT_NO_FATAL_FAILURE(startAccepted());
    // Start handled: the worker it launched is alive.
    ASSERT_TRUE(waitForMessagesTaken()) << "Start was not taken";
    std::vector<DWORD> worker = liveWorkers();
    ASSERT_EQ(worker.size(), 1u) << "no single worker";
    for (int click = 1; click <= repeatedStarts; ++click) {
        // The pace of a user pressing again and again.
        Sleep(repeatedStartInterval);
        EXPECT_TRUE(clickButton(run, IDC_BTN_START)) << "click " << click << " was not posted";
        // The click handled: a job it started would show by now.
        ASSERT_TRUE(waitForMessagesTaken()) << "click " << click << " was not taken";
        ASSERT_EQ(noteTitle(run, titles), titleWith(" - Počítám...")) << "click " << click;
        EXPECT_EQ(liveWorkers(), worker) << "click " << click;
    }

    ASSERT_EQ(waitForConclusion(), titleWith(" - Dokončeno"));
    BoxReading result = answer("Výsledek:", boxTimeout);
    ASSERT_TRUE(result.found) << "no result box";
    EXPECT_EQ(countLine(result.text), expectedCountLine(repeatedStartPairs));
    // No click may have been kept for later: no second job, no second box.
    ASSERT_TRUE(waitUntilQuiet(jobTimeout)) << "the worker did not end or the dialog hung";
    noteTitle(run, titles);
    EXPECT_TRUE(otherWindows(run).empty()) << "another box is up";
    EXPECT_EQ(titles.seen, (std::vector<std::string>{appTitle, titleWith(" - Počítám..."),
                                                     titleWith(" - Dokončeno")}));
    EXPECT_EQ(lineCount(folderFile("Out.txt")), repeatedStartPairs);
    EXPECT_LE(maxWorkers, 1u);
    expectCleanExit();
}
