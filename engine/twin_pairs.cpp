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
void discardLine(const char*, std::size_t) {}

// Blocks between two looks at the halt flag when they hold no pair; also how
// often the progress cursor moves.
constexpr std::int64_t chunkBlocks = 4096;

// Twin places of eight bytes: bit 2 of a byte stands for (30k - 1, 30k + 1),
// bit 4 for (30k + 11, 30k + 13), bit 6 for (30k + 17, 30k + 19); each pair is
// free when its bit and the bit above it are both clear.
constexpr std::uint64_t twinLowBits = 0x5454545454545454;

// The smaller member of each twin place, relative to 30k, by its low bit.
constexpr int twinOffset[8] = {0, 0, -1, 0, 11, 0, 17, 0};

// The digits the lines share, kept from one line to the next; the worker's alone.
PairTextCache lineText;

void reportPair(std::int64_t smaller, std::int64_t& count) {
    char line[pairLineCapacity];
    reportLine(line, formatPairLine(lineText, smaller, line));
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

// After a halt seen at the pair of bit, whose places were left in places:
// the rest of that byte's pairs, and pairCursor at the byte's block base.
void finishByteAfterHalt(std::int64_t first, std::uint64_t places, int bit, std::int64_t& count) {
    std::uint64_t restOfByte = places & (std::uint64_t{0xFF} << (bit & ~7)) & (places - 1);
    for (; restOfByte != 0; restOfByte &= restOfByte - 1)
        reportPair(smallerMemberAt(first, __builtin_ctzll(restOfByte)), count);
    pairCursor.store(30 * (first + bit / 8), std::memory_order_relaxed);
}

// Writes the pairs of the free twin places of a word of bytes from first on;
// true when halted. After a halt is seen, the rest of that byte's pairs are
// still written and pairCursor is left at the byte's block base. Short, with
// the halt's rare work apart, so that it is inlined in the scan.
inline bool reportWordPairs(std::int64_t first, std::uint64_t places, std::int64_t& count) {
    for (; places != 0; places &= places - 1) {
        int bit = __builtin_ctzll(places);
        reportPair(smallerMemberAt(first, bit), count);
        if (haltRequested()) {
            finishByteAfterHalt(first, places, bit, count);
            return true;
        }
    }
    return false;
}

// The free twin places of eight bytes.
std::uint64_t freePlaces(std::uint64_t word) { return ~word & (~word >> 1) & twinLowBits; }

std::uint64_t wordAt(std::int64_t k) {
    std::uint64_t word;
    std::memcpy(&word, bitmapBase + k, sizeof word);
    return word;
}

// Words looked at together: which of them hold a free place is found without
// a branch, so that the scan branches about once per word that holds a pair
// rather than once per word (at 10^10 two words in five hold none).
constexpr int groupWords = 64;
constexpr std::int64_t groupBytes = 8 * groupWords;

// Bit j set when the word of bytes from first + 8j holds a free place.
std::uint64_t wordsWithPlaces(std::int64_t first) {
    std::uint64_t words = 0;
    for (int j = 0; j < groupWords; ++j)
        words |= std::uint64_t{freePlaces(wordAt(first + 8 * j)) != 0} << j;
    return words;
}

// Bytes [k, end) of the main loop; true when halted.
bool scanChunk(std::int64_t k, std::int64_t end, std::int64_t& count) {
    TWINPRIMES_ASSERT(k >= 1 && end <= bitmapByteCount(limit));
    // Deliberate hot loop: a group of words at a time, one branch per word with a pair.
    for (; k + groupBytes <= end; k += groupBytes)
        for (std::uint64_t words = wordsWithPlaces(k); words != 0; words &= words - 1) {
            std::int64_t first = k + 8 * __builtin_ctzll(words);
            if (reportWordPairs(first, freePlaces(wordAt(first)), count))
                return true;
        }
    for (; k + 8 <= end; k += 8)
        if (reportWordPairs(k, freePlaces(wordAt(k)), count))
            return true;
    // The last bytes, fewer than eight, as the low bytes of a word.
    std::uint64_t word = ~std::uint64_t{0};
    if (k < end)
        std::memcpy(&word, bitmapBase + k, static_cast<std::size_t>(end - k));
    return reportWordPairs(k, freePlaces(word), count);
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

ReportLineSink reportLine = discardLine;

void writeTwinPairs() {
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
