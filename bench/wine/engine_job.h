// What the engine-level benchmarks share: a scratch folder to run in, and
// one whole job started as Start starts it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes a fresh folder under the temporary folder, enters it and returns its name.
std::string enterScratchFolder();

// Removes the job's files and the folder, after leaving it.
void leaveScratchFolder(const std::string& folder, const std::string& reportName);

// Runs one job for jobLimit, its report named reportName, on a worker
// launched as Start launches it, and returns its seconds from launch to the
// worker's last act.
double timeJob(std::int64_t jobLimit, const std::string& reportName);

// Reads the arguments [--rounds N] [--pairs N] [limit ...] of a benchmark of
// rounds: rounds, and pairs where the benchmark takes them (not null), are
// left as they are unless given; without limits, 10^8 and 10^9.
std::vector<long long> readRoundsAndLimits(int argc, char** argv, int& rounds,
                                           int* pairs = nullptr);
