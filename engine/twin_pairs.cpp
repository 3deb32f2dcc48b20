// The pair search, fast yet observably the simple block-by-block one: the
// same lines in the same order, each handed out the moment its pair is found,
// and the same cursors. The simple search tests the three twin places of each
// block one integer at a time and looks at the halt flag after every block;
// this one tests eight bytes at once, and looks at the flag after every block
// that had a pair and after every chunk of blocks, leaving pairCursor at the
// base of the last block whose pairs are all written: what the simple search
// leaves when it sees the flag after that block.
#include "engine/twin_pairs.h"

#include <algorithm>
#include <cstring>

#include "engine/checks.h"
#include "engine/pair_text.h"
#include "engine/shared_state.h"
#include "engine/wheel_bitmap.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "a word's lowest byte must be the byte at its lowest address");

namespace {
// Blocks between two looks at the halt flag when they hold no pair; also how
// often the progress cursor moves.
constexpr std::int64_t chunkBlocks = 4096;

// Twin places of eight bytes: bit 2 of a byte stands for (30k - 1, 30k + 1),
// bit 4 for (30k + 11, 30k + 13), bit 6 for (30k + 17, 30k + 19); each pair is
// free when its bit and the bit above it are both clear.
constexpr std::uint64_t twinLowBits = 0x5454545454545454;

// The smaller member of each twin place, relative to 30k, by its low bit.
constexpr int twinOffset[8] = {0, 0, -1, 0, 11, 0, 17, 0};

// The digits the lines share, kept from one line to the next, and the sink
// of the running search; the worker's alone.
PairTextCache lineText;
ReportLineSink lineSink = nullptr;

void reportPair(std::int64_t smaller, std::int64_t& count) {
    char line[pairLineCapacity];
    lineSink(line, formatPairLine(lineText, smaller, line));
    pairCount.store(++count, std::memory_order_relaxed);
}

// The twin pairs below 30, which have no place in the wheel: (3, 5), (5, 7),
// (11, 13), (17, 19), each written when its larger member is within bound.
void writeFixedPairs(std::int64_t bound, std::int64_t& count) {
    static constexpr std::int64_t smallerMembers[4] = {3, 5, 11, 17};
    for (std::int64_t smaller : smallerMembers)
        if (smaller + 2 <= bound)
            reportPair(smaller, count);
}

// The smaller member of the pair whose low bit is bit of word: word holds
// bytes first .. first + 7 (bit / 8 is the byte, bit % 8 the place).
std::int64_t smallerMemberAt(std::int64_t first, int bit) {
    return 30 * (first + bit / 8) + twinOffset[bit % 8];
}

// The free twin places of eight bytes.
std::uint64_t freePlaces(std::uint64_t word) { return ~word & (~word >> 1) & twinLowBits; }

std::uint64_t wordAt(std::int64_t k) {
    std::uint64_t word;
    std::memcpy(&word, bitmapBase + k, sizeof word);
    return word;
}

// Words looked at together: the places of a group are first listed without
// a branch per place, then written in one loop, so that the scan mispredicts
// about once per group rather than once or twice per pair.
constexpr int groupWords = 64;

// A word holds at most three places per byte.
constexpr int placesPerWord = 24;

// A list of the places of a group, each as its bit number from the group's
// first byte on (8 per byte), in ascending order; one more entry than places
// for a spent word's write past the last one.
struct GroupPlaces {
    std::uint16_t bits[groupWords * placesPerWord + 1];
    int count = 0;
};

// A word with no place left: bit 63 is never a place, and is what an empty
// word's lowest set bit then reads as.
constexpr std::uint64_t spentWord = std::uint64_t{1} << 63;

// Appends the places of the group's word at wordIndex. Two entries are
// written whatever the word holds, and the count moves on by those that are
// places; a word with more than two, one in some twenty, takes the loop.
inline void listWordPlaces(std::uint64_t places, int wordIndex, GroupPlaces& list) {
    const int base = 64 * wordIndex;
    for (int round = 0; round < 2; ++round) {
        list.bits[list.count] = static_cast<std::uint16_t>(base + __builtin_ctzll(places | spentWord));
        list.count += places != 0;
        places &= places - 1;
    }
    for (; places != 0; places &= places - 1)
        list.bits[list.count++] = static_cast<std::uint16_t>(base + __builtin_ctzll(places));
}

// Writes the pairs of the listed places of the group from byte first on;
// true when halted. After a halt is seen, the rest of that byte's pairs are
// still written and pairCursor is left at the byte's block base.
bool reportListedPairs(std::int64_t first, const GroupPlaces& list, std::int64_t& count) {
    for (int i = 0; i < list.count; ++i) {
        reportPair(smallerMemberAt(first, list.bits[i]), count);
        if (haltRequested()) {
            const int byte = list.bits[i] / 8;
            while (++i < list.count && list.bits[i] / 8 == byte)
                reportPair(smallerMemberAt(first, list.bits[i]), count);
            pairCursor.store(30 * (first + byte), std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

// Bytes [k, end) of the main loop; true when halted.
bool scanChunk(std::int64_t k, std::int64_t end, std::int64_t& count) {
    TWINPRIMES_ASSERT(k >= 1 && end <= bitmapByteCount(limit));
    GroupPlaces list;
    // Deliberate hot loop: a group of words at a time.
    while (k + 8 <= end) {
        const int words = static_cast<int>(std::min<std::int64_t>(groupWords, (end - k) / 8));
        list.count = 0;
        for (int j = 0; j < words; ++j)
            listWordPlaces(freePlaces(wordAt(k + 8 * j)), j, list);
        if (reportListedPairs(k, list, count))
            return true;
        k += 8 * words;
    }
    // The last bytes, fewer than eight, as the low bytes of a word.
    std::uint64_t word = ~std::uint64_t{0};
    if (k < end)
        std::memcpy(&word, bitmapBase + k, static_cast<std::size_t>(end - k));
    list.count = 0;
    listWordPlaces(freePlaces(word), 0, list);
    return reportListedPairs(k, list, count);
}

// The main loop, blocks 1 to lastBlock; true when halted.
bool scanBlocks(std::int64_t lastBlock, std::int64_t& count) {
    pairCursor.store(30, std::memory_order_relaxed);
    for (std::int64_t k = 1; k <= lastBlock;) {
        std::int64_t end = std::min(lastBlock + 1, k + chunkBlocks);
        if (scanChunk(k, end, count))
            return true;
        pairCursor.store(30 * (end - 1), std::memory_order_relaxed);
        if (haltRequested())
            return true;
        k = end;
    }
    return false;
}

// The tail, the odd p from 30K - 1 up to bound - 2, one integer at a time:
// at most fifteen steps, with a look at the flag after each. True when halted.
bool walkTail(std::int64_t bound, std::int64_t blocks, std::int64_t& count) {
    std::int64_t p = 30 * blocks - 1;
    pairCursor.store(p, std::memory_order_relaxed);
    for (; p <= bound - 2; pairCursor.store(p += 2, std::memory_order_relaxed)) {
        if (isMarked(p) == 0 && isMarked(p + 2) == 0)
            reportPair(p, count);
        if (haltRequested())
            return true;
    }
    return false;
}
}  // namespace

void writeTwinPairs(ReportLineSink sink) {
    lineSink = sink;
    const std::int64_t bound = limit;
    std::int64_t count = 0;
    pairCount.store(0, std::memory_order_relaxed);
    writeFixedPairs(bound, count);
    if (bound >= 30) {
        const std::int64_t blocks = bound / 30;
        if (scanBlocks(blocks - 1, count))
            return;
        pairCursor.store(30 * blocks, std::memory_order_relaxed);
        if (walkTail(bound, blocks, count))
            return;
    }
    setJobState(Finished);
}
