// The caches the Windows build reads from the system's list of processors,
// against canned answers of that list: which entries count, the smallest of
// several cores, an answer that needs a second try, and none at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <vector>

#include "engine/cache_sizes.h"
#include "engine/seams.h"
#include "tests/support/seam_guard.h"

namespace {
constexpr std::size_t KiB = 1024;

// The value-initialised entry is zero in all fields not set here. Level, type and size are what
// the cases vary, while the processor mask and the line size stay the same in all of them.
SYSTEM_LOGICAL_PROCESSOR_INFORMATION cacheEntry(BYTE level, PROCESSOR_CACHE_TYPE type,
                                                std::size_t size) {
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION entry{};
    entry.ProcessorMask = 1;
    entry.Relationship = RelationCache;
    entry.Cache.Level = level;
    entry.Cache.Type = type;
    entry.Cache.Size = static_cast<DWORD>(size);
    entry.Cache.LineSize = 64;
    return entry;
}

// An entry with no cache data: its union stays zero, so a reader that ignored Relationship would
// find level 0 and size 0 here.
SYSTEM_LOGICAL_PROCESSOR_INFORMATION coreEntry() {
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION entry{};
    entry.ProcessorMask = 1;
    entry.Relationship = RelationProcessorCore;
    return entry;
}

// The canned answer, and how many times the size it names falls one entry
// short of the entries the next call gives.
std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> answer;
int shortAnswers = 0;
// When false, each call fails with a code other than ERROR_INSUFFICIENT_BUFFER and leaves the byte
// count untouched, so a larger buffer is no remedy.
bool answersAtAll = true;

// Follows the system call's contract: a buffer too small fails and names a size, one large enough
// is filled and the bytes used are reported.
BOOL WINAPI cannedInformation(PSYSTEM_LOGICAL_PROCESSOR_INFORMATION buffer, PDWORD bytes) {
    if (!answersAtAll) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // sizeof does not evaluate answer[0], so an empty list is fine: needed is 0 and the call
    // succeeds without touching the buffer.
    const DWORD needed = static_cast<DWORD>(answer.size() * sizeof answer[0]);
    if (*bytes < needed) {
        *bytes = needed - (shortAnswers > 0 ? static_cast<DWORD>(sizeof answer[0]) : 0);
        // Counts down on refusals only. With nine entries and shortAnswers 1, a call with no room
        // names eight, a call with eight names nine, and a call with nine succeeds.
        if (shortAnswers > 0) --shortAnswers;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    for (std::size_t i = 0; i < answer.size(); ++i) buffer[i] = answer[i];
    *bytes = needed;
    return TRUE;
}
}  // namespace

TEST(CacheSizesOnWindows, takeTheSmallestDataOrUnifiedCacheOfEachLevel) {
    using Entries = std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION>;
    struct Case {
        const char* machine;
        Entries entries;
        int shortAnswers;
        CacheSizes expected;
    };
    const Entries twoCores = {
        coreEntry(),
        cacheEntry(1, CacheData, 32 * KiB), cacheEntry(1, CacheInstruction, 64 * KiB),
        cacheEntry(2, CacheUnified, 512 * KiB),
        coreEntry(),
        cacheEntry(1, CacheData, 32 * KiB), cacheEntry(1, CacheInstruction, 64 * KiB),
        cacheEntry(2, CacheUnified, 512 * KiB),
        cacheEntry(3, CacheUnified, 32 * 1024 * KiB),
    };
    // Each level's minimum stands alone: the hybrid case takes 32 KiB from one core and 1280 KiB
    // from the other. In the never-ending case, endless retries would at last get the list, so the
    // expected zeros show that the reader gives up.
    const Case cases[] = {
        {"two cores, level 2 unified", twoCores, 0, {32 * KiB, 512 * KiB}},
        {"a list that grows between the calls", twoCores, 1, {32 * KiB, 512 * KiB}},
        {"a list that grows twice", twoCores, 2, {32 * KiB, 512 * KiB}},
        {"a list that never stops growing", twoCores, 100, {0, 0}},
        {"hybrid: the small cores have the smaller caches",
         {cacheEntry(1, CacheData, 48 * KiB), cacheEntry(2, CacheUnified, 1280 * KiB),
          cacheEntry(1, CacheData, 32 * KiB), cacheEntry(2, CacheUnified, 2048 * KiB)},
         0, {32 * KiB, 1280 * KiB}},
        {"level 2 as a data cache, level 1 unified, an instruction-only level 2",
         {cacheEntry(1, CacheUnified, 16 * KiB), cacheEntry(2, CacheInstruction, 64 * KiB),
          cacheEntry(2, CacheData, 256 * KiB)},
         0, {16 * KiB, 256 * KiB}},
        {"a cache of size 0 tells nothing",
         {cacheEntry(1, CacheData, 0), cacheEntry(1, CacheData, 64 * KiB),
          cacheEntry(2, CacheUnified, 0)},
         0, {64 * KiB, 0}},
        {"only level 3", {cacheEntry(3, CacheUnified, 8 * 1024 * KiB)}, 0, {0, 0}},
        {"no entries", {}, 0, {0, 0}},
    };
    SeamGuard<decltype(readProcessorInformationSeam)> canned{readProcessorInformationSeam,
                                                            cannedInformation};
    // The test ends with this flag false, so a repeated run in the same process needs it set
    // again.
    answersAtAll = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        answer = c.entries;
        // Set anew for each case, since a reader that gives up leaves part of the count unused.
        shortAnswers = c.shortAnswers;
        CacheSizes sizes = readCacheSizes();
        EXPECT_EQ(sizes.level1Data, c.expected.level1Data);
        EXPECT_EQ(sizes.level2, c.expected.level2);
    }

    // A system that tells nothing of its processors.
    answersAtAll = false;
    CacheSizes none = readCacheSizes();
    EXPECT_EQ(none.level1Data, 0u);
    EXPECT_EQ(none.level2, 0u);
}
