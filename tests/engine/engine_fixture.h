// The state an engine test starts from, as Start leaves it for a job: a
// zero-filled bitmap of exactly the size the limit needs (so that the
// sanitized build catches any read or write outside it), the shared globals
// reset, and the report collected in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/job_start.h"
#include "engine/shared_state.h"
#include "engine/seams.h"
#include "engine/twin_pairs.h"
#include "engine/wheel_bitmap.h"

// The bitmap of the running test.
inline std::vector<std::uint8_t> testBitmap;
// The report lines handed out so far, in order.
inline std::vector<std::string> reportedLines;

inline void collectLine(const char* text, std::size_t length) {
    reportedLines.emplace_back(text, length);
}

inline void startJob(std::int64_t forLimit) {
    beginJob(forLimit);
    testBitmap.assign(static_cast<std::size_t>(bitmapByteCount(forLimit)), 0);
    bitmapBase = testBitmap.data();
    pairCount = 0;
    reportedLines.clear();
}

// Everything a job leaves: the bitmap, the report lines, the cursors, the count and the phase.
struct JobOutcome {
    std::vector<std::uint8_t> bitmap;
    std::vector<std::string> lines;
    std::int64_t sieveCursor;
    std::int64_t pairCursor;
    std::int64_t pairCount;
    std::int16_t jobState;
};

inline JobOutcome currentOutcome() {
    return JobOutcome{testBitmap, reportedLines, sieveCursor.load(), pairCursor.load(),
                      pairCount.load(), jobState.load()};
}

// Equal outcomes; otherwise names the first field that differs (and for
// the bitmap its first differing byte) rather than printing megabytes.
inline testing::AssertionResult sameOutcome(const JobOutcome& expected, const JobOutcome& actual) {
    if (expected.bitmap.size() != actual.bitmap.size())
        return testing::AssertionFailure() << "bitmap sizes " << expected.bitmap.size() << " and "
                                           << actual.bitmap.size();
    for (std::size_t k = 0; k < expected.bitmap.size(); ++k)
        if (expected.bitmap[k] != actual.bitmap[k])
            return testing::AssertionFailure() << "byte " << k << ": expected " << int{expected.bitmap[k]}
                                               << ", got " << int{actual.bitmap[k]};
    if (expected.lines != actual.lines)
        return testing::AssertionFailure() << expected.lines.size() << " lines expected, got "
                                           << actual.lines.size() << " (or different ones)";
    if (expected.sieveCursor != actual.sieveCursor || expected.pairCursor != actual.pairCursor ||
        expected.pairCount != actual.pairCount || expected.jobState != actual.jobState)
        return testing::AssertionFailure()
               << "sieveCursor " << expected.sieveCursor << "/" << actual.sieveCursor << ", pairCursor "
               << expected.pairCursor << "/" << actual.pairCursor << ", pairCount " << expected.pairCount
               << "/" << actual.pairCount << ", jobState " << expected.jobState << "/" << actual.jobState;
    return testing::AssertionSuccess();
}

inline bool isPrimeByTrialDivision(std::int64_t n) {
    if (n < 2)
        return false;
    for (std::int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

// Segment sizes that a test forces through segmentSizesSeam (with a
// SeamGuard) in place of those of the machine's caches.
inline SegmentSizes forcedSizes = fallbackSegmentSizes;
inline SegmentSizes forcedSegmentSizes() { return forcedSizes; }

inline void PrintTo(const SegmentSizes& sizes, std::ostream* out) {
    *out << "small " << sizes.small << ", large up to " << sizes.largestLarge;
}

// Restores the globals that point into a test's data.
class EngineTest : public testing::Test {
protected:
    void TearDown() override {
        resetJobState();
        bitmapBase = nullptr;
    }
};
