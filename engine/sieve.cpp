// The sieve, fast yet observably the simple block-by-block one: that sieve
// strikes the primes block by block and looks at the halt flag after each
// block; this one strikes them in batches of whole blocks, each batch over the
// whole bitmap segment by segment (so that the segment stays in the cache
// while all primes of the batch strike it), and looks at the flag after each
// batch. After the batch that ends with block j the bitmap is what the
// block-by-block order leaves after block j: every prime up to 30j + 28
// struck, nothing above the limit marked. Primes above the square root of the
// limit mark nothing, so only those up to it are struck, each from its square
// on. The first batch lays the multiples of its fourteen smallest primes as
// patterns, all of them, below the squares too: those lower ones have a
// smaller prime factor, struck by the same batch or presieved.
#include "engine/sieve.h"

#include <algorithm>
#include <vector>

#include "convert/arithmetic.h"
#include "engine/presieve.h"
#include "engine/prime_strike.h"
#include "engine/shared_state.h"
#include "engine/sieve_batches.h"
#include "engine/seams.h"
#include "engine/sieving_primes.h"
#include "engine/wheel_bitmap.h"
#include "engine/wheel_layout.h"

// Read at the first sieve and kept: the caches do not change while the
// program runs, and reading them costs a few hundred file reads on Linux
// (under Wine too), more than a sieve of a small limit takes.
SegmentSizes segmentSizesOfThisMachine() {
    static const SegmentSizes sizes = segmentSizesFor(readCacheSizes());
    return sizes;
}

namespace {
// The first prime that is struck rather than presieved.
constexpr std::uint32_t firstStruckPrime = 59;

std::size_t presieveLength(std::int64_t firstByte, std::int64_t byteCount, std::size_t segment) {
    return static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(segment), byteCount - firstByte));
}

// The bytes that may hold integers above the limit are the byte of the
// limit and the one after it; their bits above the limit are cleared.
void trimAboveLimit(std::int64_t bound, std::int64_t byteCount) {
    for (std::int64_t k = wheelByteOf(bound); k < byteCount; ++k) {
        // bound - 30k, formed without 30k, which may overflow where 30(k - 1) does not.
        std::int64_t headroom = (bound - 30 * (k - 1)) - 30;
        bitmapBase[k] &= wheelBitsUpTo(headroom);
    }
}

void presieveBitmap(std::int64_t byteCount, std::size_t segment) {
    PresievePatterns<presieveGroupCount> patterns;
    buildPresievePatterns(patterns, static_cast<std::size_t>(byteCount), segment);
    for (std::int64_t first = 0; first < byteCount; first += static_cast<std::int64_t>(segment))
        presieveSegment(patterns, bitmapBase + first, first, presieveLength(first, byteCount, segment));
    clearPresievedPrimes(bitmapBase);
}

// The first batch's patterns, when it lays them; null in every other batch.
using FirstBatchPatterns = PresievePatterns<firstBatchGroupCount>;

// Strikes primes [first, end) over the large segment of length bytes from
// byte firstByte, one small segment of smallBytes after the other, each
// given the patterns first if there are any.
void strikeSmallSegments(SievingPrime* first, SievingPrime* end, std::int64_t firstByte,
                         std::size_t length, std::size_t smallBytes, const FirstBatchPatterns* patterns) {
    for (std::size_t offset = 0; offset < length; offset += smallBytes) {
        std::int64_t part = firstByte + static_cast<std::int64_t>(offset);
        std::size_t partLength = std::min(smallBytes, length - offset);
        if (patterns != nullptr)
            addFirstBatchPatterns(*patterns, bitmapBase + part, part, partLength);
        for (SievingPrime* prime = first; prime != end; ++prime)
            strikeSegment(*prime, bitmapBase + part, part, partLength);
    }
}

// Brings the segment into the cache before it is struck, a read of each
// cache line in order: the first strikes would otherwise wait for memory one
// scattered line at a time, where an ordered read lets the processor fetch
// the lines ahead (about 3 % of the sieve at 10^10). The first batch needs
// none: its patterns go through each segment in order anyway.
void fetchSegment(const std::uint8_t* segment, std::size_t length) {
    constexpr std::size_t cacheLine = 64;
    std::uint8_t any = 0;
    for (std::size_t offset = 0; offset < length; offset += cacheLine)
        any |= segment[offset];
    // Kept, so that the reads are made.
    volatile std::uint8_t sink = any;
    static_cast<void>(sink);
}

// Strikes the primes of one batch (ascending) over the bitmap, a large
// segment of step bytes at a time from the one that holds the smallest
// square (from the first with patterns): first the small primes, in small
// segments, then the large ones, which are then put in the order of their
// places in the wheel for the next segment (the batch's order of striking
// changes no bit).
void strikeBatch(SievingPrime* first, SievingPrime* end, std::int64_t byteCount, std::int64_t step,
                 std::size_t smallBytes, std::vector<SievingPrime>& scratch, const FirstBatchPatterns* patterns) {
    if (first == end && patterns == nullptr)
        return;
    SievingPrime* large = std::find_if(
        first, end, [](const SievingPrime& prime) { return primeOf(prime) >= largeSegmentFrom; });
    std::int64_t start = patterns != nullptr ? 0 : first->nextByte - first->nextByte % step;
    for (std::int64_t firstByte = start; firstByte < byteCount; firstByte += step) {
        std::size_t length = static_cast<std::size_t>(std::min(step, byteCount - firstByte));
        if (patterns == nullptr)
            fetchSegment(bitmapBase + firstByte, length);
        strikeSmallSegments(first, large, firstByte, length, smallBytes, patterns);
        for (SievingPrime* prime = large; prime != end; ++prime)
            strikeSegment(*prime, bitmapBase + firstByte, firstByte, length);
        orderByWheelPlace(large, end, scratch);
    }
}

// Publishes the batch's progress; true when the sieve must stop here.
bool batchEndsInHalt(std::int64_t lastBlock) {
    sieveCursor.store(30 * lastBlock, std::memory_order_relaxed);
    if (afterSieveBatchSeam != nullptr)
        afterSieveBatchSeam();
    return haltRequested();
}

std::vector<SievingPrime> sievingPrimesAtSquares(const std::vector<std::uint32_t>& primes) {
    std::vector<SievingPrime> states;
    states.reserve(primes.size());
    for (std::uint32_t p : primes)
        states.push_back(sievingPrimeAtSquare(p));
    return states;
}

// Every batch in turn, the presieve first; false when halted after one.
bool sieveAllBatches(std::int64_t bound, std::int64_t lastBlock) {
    const SegmentSizes sizes = segmentSizesSeam();
    const std::int64_t byteCount = bitmapByteCount(bound);
    presieveBitmap(byteCount, sizes.small);
    trimAboveLimit(bound, byteCount);
    if (batchEndsInHalt(1))
        return false;
    std::int64_t root = integerSquareRoot(bound);
    std::vector<std::uint32_t> primes =
        primesBetween(firstStruckPrime, static_cast<std::uint32_t>(std::max<std::int64_t>(root, 1)));
    std::vector<SievingPrime> states = sievingPrimesAtSquares(primes);
    const std::int64_t largeSegment =
        static_cast<std::int64_t>(largeSegmentBytesFor(lastBlock, sizes.largestLarge));
    std::vector<SievingPrime> scratch;
    std::size_t done = 0;
    for (const SieveBatch& batch : planSieveBatches(primes, lastBlock, sizes)) {
        FirstBatchPatterns patterns;
        const bool laysPatterns = done == 0 && batch.primeEnd >= firstBatchPatternPrimes;
        if (laysPatterns) {
            buildFirstBatchPatterns(patterns, static_cast<std::size_t>(byteCount), sizes.small);
            done = firstBatchPatternPrimes;
        }
        strikeBatch(states.data() + done, states.data() + batch.primeEnd, byteCount, largeSegment,
                    sizes.small, scratch, laysPatterns ? &patterns : nullptr);
        if (laysPatterns)
            clearFirstBatchPatternPrimes(bitmapBase);
        trimAboveLimit(bound, byteCount);
        done = batch.primeEnd;
        if (batchEndsInHalt(batch.lastBlock))
            return false;
    }
    return true;
}
}  // namespace

void runSieve() {
    const std::int64_t bound = limit;
    // The block bound of the block-by-block order: blocks 1 to lastBlock are processed.
    const std::int64_t lastBlock = toInt64(squareRoot(static_cast<long double>(bound)) + 29) / 30;
    if (lastBlock >= 1 && !sieveAllBatches(bound, lastBlock))
        return;
    sieveCursor.store(30 * (std::max<std::int64_t>(lastBlock, 0) + 1), std::memory_order_relaxed);
    setJobState(Pairing);
}
