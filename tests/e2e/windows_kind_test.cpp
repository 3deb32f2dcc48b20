// The kind of Windows the tests run on. The test command runs them twice:
// in a 32-bit system, and in a 64-bit one, where every 32-bit program runs
// under WoW64; TWINPRIMES_WINDOWS_KIND names the session's kind (win32 or
// win64). A run that claims one kind and gets the other proves nothing of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <windows.h>

namespace {
bool runsUnderWow64() {
    BOOL wow64 = FALSE;
    EXPECT_TRUE(IsWow64Process(GetCurrentProcess(), &wow64)) << GetLastError();
    return wow64 != FALSE;
}

bool systemIs64Bit() {
    SYSTEM_INFO native;
    GetNativeSystemInfo(&native);
    return native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
}

std::uint64_t userRangeBytes() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return std::uint64_t{reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress)} -
           reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress) + 1;
}

// A 32-bit program runs under WoW64 exactly on a 64-bit system, and there a
// large-address-aware one, as the program and this test are, has the whole
// 4 GiB less the two guard pieces of 64 KiB. What a 32-bit system gives it
// (2 GiB, 3 GiB when booted with a wider user space, 4 GiB under Wine) the
// program reads from the system, so no range is asserted there. A 64-bit
// program (the 64-bit tree) runs only on a 64-bit system, never under WoW64.
TEST(WindowsKind, isTheSessionsKindWithItsAddressRange) {
    const bool wow64 = runsUnderWow64();
    const bool sixtyFourBitProgram = sizeof(void*) == 8;
    const bool sixtyFourBitSystem = wow64 || sixtyFourBitProgram;
    EXPECT_FALSE(wow64 && sixtyFourBitProgram);
    EXPECT_EQ(sixtyFourBitSystem, systemIs64Bit());
    char folder[MAX_PATH];
    EXPECT_EQ(GetSystemWow64DirectoryA(folder, sizeof folder) != 0, sixtyFourBitSystem);
    if (wow64) {
        EXPECT_EQ(userRangeBytes(), std::uint64_t{0xFFFE0000});
    }
    const char* claimed = std::getenv("TWINPRIMES_WINDOWS_KIND");
    if (claimed != nullptr) {
        EXPECT_EQ(claimed, std::string(sixtyFourBitSystem ? "win64" : "win32"));
    }
    std::cout << "this run: "
              << (sixtyFourBitProgram ? "64-bit Windows, the 64-bit program"
                  : wow64             ? "64-bit Windows, the program under WoW64"
                                      : "32-bit Windows")
              << ", user range 0x" << std::hex << userRangeBytes() << "\n";
}
}  // namespace
