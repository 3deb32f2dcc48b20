// The ways of making the floor's requests (line_floor.h), each timed on the
// lines of one real report, in turn, round after round: the fastest is the
// floor that the job benchmarks use.
//   floor_ways_benchmark.exe [--rounds N] [limit ...]   (default: 7 rounds at 10^8 and 10^9)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/wine/engine_job.h"
#include "bench/wine/line_floor.h"

namespace {
struct Way {
    FloorWay way;
    FloorOpening opening;
    std::vector<double> seconds;
};

const char* openingName(FloorOpening opening) {
    return opening == FloorOpening::asTheReport ? "over the last file" : "a fresh file";
}

void benchmarkLimit(long long jobLimit, int rounds) {
    std::string folder = enterScratchFolder();
    timeJob(jobLimit, "Out.txt");
    ReportLines lines = readReportLines("Out.txt");
    std::vector<Way> ways = {
        {FloorWay::lineWriter, FloorOpening::asTheReport, {}},
        {FloorWay::plainRequests, FloorOpening::asTheReport, {}},
        {FloorWay::plainRequests, FloorOpening::freshFile, {}},
        {FloorWay::threadMode, FloorOpening::asTheReport, {}},
        {FloorWay::systemRequests, FloorOpening::asTheReport, {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (Way& way : ways)
            way.seconds.push_back(timeLineFloor(lines, "Floor.txt", way.way, way.opening));
    std::printf("%lld: %zu lines, %d rounds; median (lowest-highest), per line\n", jobLimit,
                lines.lengths.size(), rounds);
    for (const Way& way : ways) {
        double middle = median(way.seconds);
        std::printf("  %-30s %-19s %8.3f s (%.3f-%.3f)  %6.0f ns\n", floorWayName(way.way),
                    openingName(way.opening), middle,
                    *std::min_element(way.seconds.begin(), way.seconds.end()),
                    *std::max_element(way.seconds.begin(), way.seconds.end()),
                    1e9 * middle / static_cast<double>(lines.lengths.size()));
    }
    leaveScratchFolder(folder, "Out.txt");
}
}  // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    for (long long jobLimit : readRoundsAndLimits(argc, argv, rounds)) benchmarkLimit(jobLimit, rounds);
    return 0;
}
