/*
 * Finds the largest reservable piece by bisecting over page counts with trial reservations, and
 * separately inverts the bitmap size formula.
 */
#include "tests/scale/address_room.h"

namespace {
constexpr std::int64_t pageSize = 4096;

bool reserves(HANDLE process, std::int64_t byteCount) {
    void* piece = VirtualAllocEx(process, nullptr, static_cast<SIZE_T>(byteCount), MEM_RESERVE,
                                 PAGE_NOACCESS);
    // MEM_RELEASE requires size 0; a piece left reserved would shrink the room later probes see.
    if (piece) VirtualFreeEx(process, piece, 0, MEM_RELEASE);
    return piece != nullptr;
}
}  // namespace

std::int64_t largestReservable(HANDLE process) {
    // In pages: one page always fits, the whole 4 GiB never does.
    std::int64_t fits = 1, doesNot = (std::int64_t{1} << 32) / pageSize;
    // Neither bound itself is probed; 2^20 pages narrow to neighbours in at most 20 probes.
    while (doesNot - fits > 1) {
        std::int64_t middle = fits + (doesNot - fits) / 2;
        (reserves(process, middle * pageSize) ? fits : doesNot) = middle;
    }
    return fits * pageSize;
}

std::int64_t largestLimitWithBitmapOf(std::int64_t byteCount) {
    // For 2 bytes this gives 30: (30 + 29) / 30 + 1 = 2, while 31 gives 3.
    return 30 * (byteCount - 1);
}
