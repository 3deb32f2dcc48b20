// Where a job's time goes under Wine: the steps of one job, each timed on
// its own, in the worker's order (engine/computation_job.cpp), on an
// idle-priority worker beside the waiting first thread, as Start runs them.
// Beside them the whole job as Start launches it, the pair search once more
// with a sink that makes no request (the search and the making of its lines
// alone), and the floor of the same lines' requests (line_floor.h): what one
// line's requests cost in the job against the floor's. Medians of the rounds;
// last, the whole job against the floor plus the steps it must take besides
// its requests, the measure of what the job adds that no step explains. The
// whole job is timed on its own after the rounds, between floors: two runs
// of either, back to back, differ by up to 10 % on a shared machine, so a
// 1 % needs more of them than of the steps, which are a thirtieth of it.
//   job_steps_benchmark.exe [--rounds N] [--pairs JOBS] [limit ...]
//   (default: 5 rounds, then 15 jobs, at 10^8 and 10^9)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <windows.h>

#include "bench/wine/engine_job.h"
#include "bench/wine/line_floor.h"
#include "convert/fpu_precision.h"
#include "convert/quiet_call.h"
#include "engine/bitmap_file.h"
#include "engine/job_files.h"
#include "engine/job_start.h"
#include "engine/report_file.h"
#include "engine/shared_state.h"
#include "engine/sieve.h"
#include "engine/twin_pairs.h"
#include "engine/wheel_bitmap.h"

namespace {
enum Step {
    removeOld, createNew, zeroFill, closeNew, mapView, sieve, openReport, pairsAndRequests,
    writeBack, closeReport, closeView, pairsAlone, pairsAndPlainRequests, floorRequests, wholeJob,
    stepCount
};
constexpr const char* stepNames[stepCount] = {
    "remove ~data.tmp", "create ~data.tmp", "zero fill", "close the new file",
    "open, map and view", "sieve", "open the report", "pair search with its requests",
    "write-back", "close the report", "unmap and close ~data.tmp",
    "pair search, no requests", "pair search, the floor's requests",
    "the floor: same lines' requests", "whole job (as Start)",
};

using Seconds = double[stepCount];
long long lapStart = 0;

void lap(Seconds& seconds, Step step) {
    seconds[step] = secondsSince(lapStart);
    lapStart = counterNow();
}

// The steps of computationThread, createBitmapFile taken apart.
DWORD WINAPI timedJob(LPVOID parameter) {
    Seconds& seconds = *static_cast<Seconds*>(parameter);
    useExtendedPrecision();
    lapStart = counterNow();
    quietly([] { return DeleteFileA(bitmapFilePath); });
    lap(seconds, removeOld);
    HANDLE file = quietly([] {
        return CreateFileA(bitmapFilePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    lap(seconds, createNew);
    zeroFillFile(file, bitmapFilePath, bitmapByteCount(limit));
    lap(seconds, zeroFill);
    CloseHandle(file);
    lap(seconds, closeNew);
    if (openBitmapFile(bitmapFilePath, bitmapFileName) == 0) return 1;
    lap(seconds, mapView);
    runSieve();
    lap(seconds, sieve);
    openReportFile(reportFilePath, outputPath);
    lap(seconds, openReport);
    clearX87State();
    writeTwinPairs(writeReportLine);
    lap(seconds, pairsAndRequests);
    FlushViewOfFile(bitmapBase, static_cast<SIZE_T>(bitmapSize));
    lap(seconds, writeBack);
    closeReportFile();
    lap(seconds, closeReport);
    closeBitmapFile();
    lap(seconds, closeView);
    return 0;
}

volatile std::size_t lineBytes = 0;
void takeLineOnly(const char*, std::size_t length) { lineBytes = lineBytes + length; }

// The floor's requests as the pair search's sink, to the floor's file.
HANDLE floorFile = INVALID_HANDLE_VALUE;
void writeFloorLineToFloorFile(const char* text, std::size_t length) {
    writeFloorLine(floorFile, text, length);
}

// The pair search over the bitmap the last job left: its lines made and
// dropped, then written by the floor's requests in place of the job's. The
// search with requests begins, as the job's does, with the x87 unit in its
// initial state, which the 32-bit program's clock reading (an x87
// conversion) leaves; the search alone makes no system call.
DWORD WINAPI timedPairsAlone(LPVOID parameter) {
    Seconds& seconds = *static_cast<Seconds*>(parameter);
    useExtendedPrecision();
    if (openBitmapFile(bitmapFilePath, bitmapFileName) == 0) return 1;
    lapStart = counterNow();
    writeTwinPairs(takeLineOnly);
    lap(seconds, pairsAlone);
    floorFile = CreateFileA("Floor.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    clearX87State();
    lapStart = counterNow();
    writeTwinPairs(writeFloorLineToFloorFile);
    lap(seconds, pairsAndPlainRequests);
    CloseHandle(floorFile);
    closeBitmapFile();
    return 0;
}

// One line's requests, the job's writer (writeReportLine) against the floor's,
// on the same lines from memory, in alternate blocks so that both meet the
// same state of the system; seconds of each side. The side that goes first
// alternates too: the first block after the other file's costs more.
constexpr std::size_t linesPerBlock = 4096;
const ReportLines* comparedLines = nullptr;
double writerSeconds = 0, floorSideSeconds = 0;

DWORD WINAPI compareLineWriters(LPVOID) {
    useExtendedPrecision();
    const ReportLines& lines = *comparedLines;
    openReportFile("Writer.txt", "Writer.txt");
    floorFile = CreateFileA("Floor.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    writerSeconds = floorSideSeconds = 0;
    const char* blockText = lines.bytes.data();
    for (std::size_t block = 0; block < lines.lengths.size(); block += linesPerBlock) {
        std::size_t end = std::min(lines.lengths.size(), block + linesPerBlock);
        const int firstSide = static_cast<int>(block / linesPerBlock % 2);
        for (int turn = 0; turn < 2; ++turn) {
            const int side = turn ^ firstSide;
            const char* text = blockText;
            clearX87State();  // as the search has it; the last block's clock left it
            long long start = counterNow();
            for (std::size_t i = block; i < end; ++i) {
                if (side == 0)
                    writeReportLine(text, lines.lengths[i]);
                else
                    writeFloorLine(floorFile, text, lines.lengths[i]);
                text += lines.lengths[i] + 2;
            }
            (side == 0 ? writerSeconds : floorSideSeconds) += secondsSince(start);
            if (turn == 1) blockText = text;
        }
    }
    closeReportFile();
    CloseHandle(floorFile);
    DeleteFileA("Writer.txt");
    return 0;
}

// The steps the job must take besides its lines' requests: every step of the
// worker but the pair search with its requests, and the pair search alone.
double stepsBesideRequests(const Seconds& seconds) {
    double sum = seconds[pairsAlone];
    for (int step = removeOld; step <= closeView; ++step)
        if (step != pairsAndRequests) sum += seconds[step];
    return sum;
}

// The whole job against the floor plus the steps' median, each job against
// the mean of the floors before and after it (floors holds one more than
// jobs, timeJobsBetweenFloors' order); the line "steps at LIMIT: MS
// ms" is what scripts/bench-job.sh hands the dialog benchmark.
void printJobAgainstFloorAndSteps(long long jobLimit, const std::vector<double>& jobs,
                                  const std::vector<double>& floors, double steps) {
    std::vector<double> ratios;
    for (std::size_t job = 0; job < jobs.size(); ++job)
        ratios.push_back(jobs[job] / ((floors[job] + floors[job + 1]) / 2 + steps));
    std::printf("  whole job %.1f ms against the floor %.1f ms + the steps %.1f ms: %.4f "
                "(%.4f-%.4f), %zu jobs\n",
                1000 * median(jobs), 1000 * median(floors), 1000 * steps, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), jobs.size());
    std::printf("steps at %lld: %.1f ms\n", jobLimit, 1000 * steps);
}

// The whole job jobCount times, each between two floors of lines: floor,
// job, floor, ..., floor. Set against the mean of the floors beside it, a
// job meets the same drift of the machine's speed as they do, and every run
// follows one of the other kind (whichever goes second gains about a
// percent).
void timeJobsBetweenFloors(long long jobLimit, const ReportLines& lines, int jobCount,
                           std::vector<double>& jobs, std::vector<double>& floors) {
    floors.push_back(timeLineFloor(lines, "Floor.txt"));
    for (int job = 0; job < jobCount; ++job) {
        jobs.push_back(timeJob(jobLimit, "Out.txt"));
        floors.push_back(timeLineFloor(lines, "Floor.txt"));
    }
}

void benchmarkLimit(long long jobLimit, int rounds, int jobCount) {
    std::string folder = enterScratchFolder();
    std::vector<double> figures[stepCount];
    ReportLines lines;
    std::vector<double> writerFigures, floorSideFigures, stepFigures;
    for (int round = 0; round < rounds; ++round) {
        Seconds seconds{};
        prepareJobFiles("Out.txt");
        beginJob(jobLimit);
        runOnIdleWorker(timedJob, seconds);
        beginJob(jobLimit);
        runOnIdleWorker(timedPairsAlone, seconds);
        lines = readReportLines("Out.txt");
        comparedLines = &lines;
        runOnIdleWorker(compareLineWriters, nullptr);
        writerFigures.push_back(writerSeconds);
        floorSideFigures.push_back(floorSideSeconds);
        // Every step but the floor and the whole job, timed after the rounds.
        for (int step = removeOld; step <= pairsAndPlainRequests; ++step)
            figures[step].push_back(seconds[step]);
        stepFigures.push_back(stepsBesideRequests(seconds));
    }
    timeJobsBetweenFloors(jobLimit, lines, jobCount, figures[wholeJob], figures[floorRequests]);
    const std::size_t lineCount = lines.lengths.size();
    std::printf("%lld: %zu lines, %d rounds (the whole job: %d jobs between floors), medians\n",
                jobLimit, lineCount, rounds, jobCount);
    double sum = 0;
    for (int step = 0; step < stepCount; ++step) {
        double middle = median(figures[step]);
        if (step <= closeView) sum += middle;
        std::printf("  %-34s %10.1f ms\n", stepNames[step], 1000 * middle);
        if (step == closeView) std::printf("  %-34s %10.1f ms\n", "sum of the steps", 1000 * sum);
    }
    double jobPerLine = median(figures[pairsAndRequests]) - median(figures[pairsAlone]);
    std::printf("  one line's requests: %.0f ns in the job, %.0f ns in the floor\n",
                1e9 * jobPerLine / static_cast<double>(lineCount),
                1e9 * median(figures[floorRequests]) / static_cast<double>(lineCount));
    std::printf("  the same lines in alternate blocks: %.0f ns by the job's writer, %.0f ns by "
                "the floor's requests\n",
                1e9 * median(writerFigures) / static_cast<double>(lineCount),
                1e9 * median(floorSideFigures) / static_cast<double>(lineCount));
    printJobAgainstFloorAndSteps(jobLimit, figures[wholeJob], figures[floorRequests],
                                 median(stepFigures));
    leaveScratchFolder(folder, "Out.txt");
}
}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, jobCount = 15;
    for (long long jobLimit : readRoundsAndLimits(argc, argv, rounds, &jobCount))
        benchmarkLimit(jobLimit, rounds, jobCount);
    return 0;
}
