#include "tests/scale/address_room.h"

#include <algorithm>

#include "tests/support/program_width.h"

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

// The largest free piece of a 64-bit process's range, read from the
// system's list of its regions: a piece starts on the allocation granularity
// (64 KiB). Under Wine a reservation there is not free: it takes a byte of
// memory per page for the rest of the process's life (16 GiB for 64 TiB), so
// a 64-bit process is never asked to reserve its room.
std::int64_t largestFreePiece(HANDLE process) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::uintptr_t granularity = system.dwAllocationGranularity;
    const auto top = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress) + 1;
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
    std::int64_t largest = 0;
    MEMORY_BASIC_INFORMATION region;
    while (at < top && VirtualQueryEx(process, reinterpret_cast<void*>(at), &region, sizeof region)) {
        const auto base = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
        const std::uintptr_t end = std::min<std::uintptr_t>(base + region.RegionSize, top);
        const std::uintptr_t start = (base + granularity - 1) / granularity * granularity;
        if (region.State == MEM_FREE && end > start)
            largest = std::max<std::int64_t>(largest, static_cast<std::int64_t>(end - start) / pageSize * pageSize);
        at = base + region.RegionSize;
    }
    return largest;
}

std::int64_t largestReservable(HANDLE process) {
    if (sixtyFourBitProgram) return largestFreePiece(process);
    // In pages: one page always fits, the whole 4 GiB never does.
    std::int64_t fits = 1, doesNot = (std::int64_t{1} << 32) / pageSize;
    while (doesNot - fits > 1) {
        std::int64_t middle = fits + (doesNot - fits) / 2;
        (reserves(process, middle * pageSize) ? fits : doesNot) = middle;
    }
    return fits * pageSize;
}

std::int64_t userAddressRange() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    auto lowest = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
    auto highest = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
    return static_cast<std::int64_t>(highest - lowest) + 1;
}

std::int64_t largestLimitWithBitmapOf(std::int64_t byteCount) {
    // For 2 bytes this gives 30: (30 + 29) / 30 + 1 = 2, while 31 gives 3.
    return 30 * (byteCount - 1);
}
