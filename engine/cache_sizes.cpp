// Cores may differ (a hybrid processor's small cores have smaller caches),
// so the smallest of each level is kept.
#include "engine/cache_sizes.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <vector>

#include "engine/seams.h"
#else
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

namespace {
void keepSmallest(std::size_t& kept, std::size_t size) {
    if (size != 0 && (kept == 0 || size < kept))
        kept = size;
}

#ifdef _WIN32
using ProcessorEntry = SYSTEM_LOGICAL_PROCESSOR_INFORMATION;

// The system's list of processors and their caches; empty when it tells
// none. The list is asked for once for its size and once for its entries;
// it may grow in between (a processor brought online), so a call that finds
// the buffer too short again is made again with the size it names, a few
// times at most.
std::vector<ProcessorEntry> logicalProcessorInformation() {
    DWORD bytes = 0;
    for (int tries = 0; tries < 4; ++tries) {
        std::vector<ProcessorEntry> entries((bytes + sizeof(ProcessorEntry) - 1) /
                                            sizeof(ProcessorEntry));
        bytes = static_cast<DWORD>(entries.size() * sizeof(ProcessorEntry));
        if (readProcessorInformationSeam(entries.data(), &bytes)) {
            entries.resize(std::min<std::size_t>(entries.size(), bytes / sizeof(ProcessorEntry)));
            return entries;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    }
    return {};
}
#else
// One line of a file of the kernel's cache folders, without its line end.
std::string firstLine(const std::string& path) {
    char line[64] = {};
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return "";
    if (std::fgets(line, sizeof line, file) == nullptr)
        line[0] = 0;
    std::fclose(file);
    line[std::strcspn(line, "\n")] = 0;
    return line;
}

// "48K" or "1024K" (the kernel's form), "2M", or plain bytes; 0 if unreadable.
std::size_t parseCacheSize(const std::string& text) {
    // For "48K" strtoull gives 48 and leaves end at the K, so the result is 49152.
    char* end = nullptr;
    unsigned long long size = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    if (*end == 'K')
        size *= 1024;
    else if (*end == 'M')
        size *= 1024 * 1024;
    return static_cast<std::size_t>(size);
}

// Every cache of every core the kernel lists; false when it lists none.
bool readKernelCacheFolders(CacheSizes& sizes) {
    bool any = false;
    // No processor count is asked for: the first number whose index0/level is missing or empty
    // ends the walk.
    for (int cpu = 0;; ++cpu) {
        const std::string caches = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache/index";
        if (firstLine(caches + "0/level").empty())
            return any;
        for (int index = 0;; ++index) {
            const std::string folder = caches + std::to_string(index) + "/";
            const std::string level = firstLine(folder + "level"), type = firstLine(folder + "type");
            if (level.empty())
                break;
            const std::size_t size = parseCacheSize(firstLine(folder + "size"));
            if (level == "1" && (type == "Data" || type == "Unified"))
                keepSmallest(sizes.level1Data, size);
            else if (level == "2" && (type == "Data" || type == "Unified"))
                keepSmallest(sizes.level2, size);
            // Set for a cache of any level or type, even if its size was unreadable;
            // readCacheSizes then does not ask sysconf.
            any = true;
        }
    }
}

// sysconf may return -1, which the cast would turn into a huge size; 0 makes keepSmallest ignore
// it.
std::size_t sysconfSize(int name) {
    long size = sysconf(name);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}
#endif
}  // namespace

CacheSizes readCacheSizes() {
    CacheSizes sizes;
#ifdef _WIN32
    for (const SYSTEM_LOGICAL_PROCESSOR_INFORMATION& entry : logicalProcessorInformation()) {
        // The Cache member belongs to a union and is valid only for RelationCache entries, so this
        // test comes first.
        if (entry.Relationship != RelationCache)
            continue;
        const CACHE_DESCRIPTOR& cache = entry.Cache;
        if (cache.Type != CacheData && cache.Type != CacheUnified)
            continue;
        if (cache.Level == 1)
            keepSmallest(sizes.level1Data, cache.Size);
        else if (cache.Level == 2)
            keepSmallest(sizes.level2, cache.Size);
    }
#else
    if (!readKernelCacheFolders(sizes)) {
        keepSmallest(sizes.level1Data, sysconfSize(_SC_LEVEL1_DCACHE_SIZE));
        keepSmallest(sizes.level2, sysconfSize(_SC_LEVEL2_CACHE_SIZE));
    }
#endif
    return sizes;
}
