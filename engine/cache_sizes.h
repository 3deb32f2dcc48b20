// The data caches of the machine the sieve runs on, as the system tells
// them, so that the sieve's segments fit the caches it has rather than the
// ones of the machine it was tuned on.
#pragma once

#include <cstddef>

// The smallest level-1 data cache and the smallest level-2 cache that any
// core reports, in bytes (a thread may move to any core); 0 for a level the
// system tells nothing of.
struct CacheSizes {
    std::size_t level1Data = 0;
    std::size_t level2 = 0;
};

// Reads them: GetLogicalProcessorInformation on Windows, the kernel's
// cache folders (or sysconf) on Linux.
CacheSizes readCacheSizes();
