// One integer at a time: every integer goes through isMarked and
// markComposite, every bound is computed with the shared arithmetic, and
// the halt flag is read after each block and each tail step.
#include "tests/engine/simple_sieve.h"

#include <string>

#include "convert/arithmetic.h"
#include "convert/number_text.h"
#include "engine/shared_state.h"
#include "engine/twin_pairs.h"
#include "engine/wheel_bitmap.h"
#include "tests/support/wheel_bits.h"

namespace {
// The sink of the running simple search.
ReportLineSink simpleSink = nullptr;

void writeSimplePair(std::int64_t p) {
    std::string line = formatPlain(static_cast<long double>(p)) + " " +
                       formatPlain(static_cast<long double>(p + 2));
    simpleSink(line.data(), line.size());
    pairCount.store(pairCount.load() + 1);
}

// The block loop begins with the pair 29 31, so the four smaller ones are tested here; 3 and 5 are
// no wheel candidates and would read as marked.
void writeSimpleFixedList(std::int64_t bound) {
    const std::int64_t smaller[4] = {3, 5, 11, 17};
    pairCount.store(0);
    for (std::int64_t p : smaller)
        if (p + 2 <= bound)
            writeSimplePair(p);
}

// One block of the main loop: the three twin places in order.
void simplePairBlock(std::int64_t b) {
    // The only places where two candidates lie 2 apart: block 30 tests 29 31, 41 43 and 47 49.
    const std::int64_t smaller[3] = {b - 1, b + 11, b + 17};
    for (std::int64_t p : smaller)
        if (isMarked(p) == 0 && isMarked(p + 2) == 0)
            writeSimplePair(p);
}
}  // namespace

void simpleRunSieve(std::int64_t haltAfterBlock) {
    // These lie in byte 0, which the loop below never visits; 29 already belongs to block 30.
    const std::int64_t smallPrimes[6] = {7, 11, 13, 17, 19, 23};
    for (std::int64_t p : smallPrimes)
        strikeMultiples(p);
    // Limit 100 gives 10 + 29 = 39, so only block 30 runs; limit 0 gives 29 and no block runs.
    const std::int64_t blockBound = toInt64(squareRoot(static_cast<long double>(limit)) + 29);
    sieveCursor.store(30);
    while (sieveCursor.load() <= blockBound) {
        const std::int64_t b = sieveCursor.load();
        for (const ExpectedWheelBit& candidate : expectedWheelBits) {
            const std::int64_t n = b + offsetInByte(candidate);
            // A composite's smallest factor lies in an earlier byte, so its multiples are already
            // struck.
            if (isMarked(n) == 0)
                strikeMultiples(n);
        }
        if (b / 30 == haltAfterBlock)
            haltFlag.store(1);
        // Returns before the cursor moves on: a halt after block 1 leaves it at 30.
        if (haltFlag.load() != 0)
            return;
        sieveCursor.store(b + 30);
    }
    setJobState(Pairing);
}

void simpleWriteTwinPairs(ReportLineSink sink) {
    simpleSink = sink;
    const std::int64_t bound = limit;
    writeSimpleFixedList(bound);
    if (bound >= 30) {
        const std::int64_t blocks = intQuotient(static_cast<long double>(bound), 30);
        // Bound 100 makes 3 blocks: bases 30 and 60 run here, ending with 77 79, so no place needs
        // a bound test.
        for (pairCursor.store(30); pairCursor.load() <= 30 * blocks - 30; pairCursor.store(pairCursor.load() + 30)) {
            simplePairBlock(pairCursor.load());
            if (haltFlag.load() != 0)
                return;
        }
        // For bound 100 this goes on from 89. The bound must cover p + 2, since composites above
        // the limit stay unmarked.
        for (pairCursor.store(30 * blocks - 1); pairCursor.load() <= bound - 2; pairCursor.store(pairCursor.load() + 2)) {
            const std::int64_t p = pairCursor.load();
            if (isMarked(p) == 0 && isMarked(p + 2) == 0)
                writeSimplePair(p);
            if (haltFlag.load() != 0)
                return;
        }
    }
    setJobState(Finished);
}
