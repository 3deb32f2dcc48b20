// Prints the caches this build reads, «level1Data level2» in bytes, so that a
// test can compare the Windows build's reading under Wine with the native
// build's reading of the kernel on the same machine.
#include <cstdio>

#include "engine/cache_sizes.h"

int main() {
    CacheSizes sizes = readCacheSizes();
    std::printf("%zu %zu\n", sizes.level1Data, sizes.level2);
    return 0;
}
