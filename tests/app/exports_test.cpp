// The two exports called in-process: the version they report is the one the
// test reads itself from the system directory's COMCTL32.DLL, and no name
// handed in, however odd, makes GETSYSFILEVER read or write past a buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include <commctrl.h>

#include <oleauto.h>
#include <psapi.h>

#include "app/exports.h"

namespace {
std::string systemDirectory() {
    char directory[MAX_PATH] = {};
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    std::string text(directory, length);
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

// The file version as major + minor / 100, read without the program's code.
double versionOfSystemFile(const char* name) {
    std::string path = systemDirectory() + name;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (!size || !GetFileVersionInfoA(path.c_str(), 0, size, info.data())) return 0;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize)) return 0;
    return HIWORD(fixed->dwFileVersionMS) + LOWORD(fixed->dwFileVersionMS) / 100.0;
}

// A BSTR of ANSI bytes, as a caller of GETSYSFILEVER makes it; the callee frees it.
BSTR ansiName(const std::string& bytes) {
    return SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
}

SIZE_T workingSetBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// A name that leads to COMCTL32.DLL and gives a path of exactly `length`
// characters: "." components and a doubled separator vanish once the path
// is resolved.
std::string comctlNameWithPathLength(std::size_t length) {
    std::string name = "COMCTL32.DLL";
    std::size_t padding = length - systemDirectory().size() - name.size();
    std::string prefix = padding % 2 ? "\\" : "";
    while (prefix.size() < padding) prefix += ".\\";
    return prefix + name;
}
}  // namespace

TEST(Exports, initComctl32ReportsTheCommonControlsVersion) {
    double expected = versionOfSystemFile("COMCTL32.DLL");
    EXPECT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(INITCOMCTL32(0), expected);
    EXPECT_DOUBLE_EQ(INITCOMCTL32(ICC_PROGRESS_CLASS), expected);
    EXPECT_DOUBLE_EQ(GETSYSFILEVER(ansiName("COMCTL32.DLL")), expected);
}

TEST(Exports, systemFileVersionOfOddNames) {
    double comctl = versionOfSystemFile("COMCTL32.DLL");
    struct NameCase {
        const char* what;
        BSTR name;
        double version;
    };
    const NameCase cases[] = {
        {"no such file", ansiName("no_such_file_here.dll"), 0},
        {"null", nullptr, 0},
        {"empty", ansiName(""), 0},
        {"terminator counted in the length", ansiName(std::string("COMCTL32.DLL", 13)), comctl},
        {"path of 259 characters", ansiName(comctlNameWithPathLength(259)), comctl},
        // The name ends at its first zero, not at its byte length.
        {"path of 259 characters, terminator counted", ansiName(comctlNameWithPathLength(259) + '\0'), comctl},
        // Cut at 259 characters it would name COMCTL32.DLL: refused whole instead.
        {"path of 260 characters, cut a system file", ansiName(comctlNameWithPathLength(259) + "x"), 0},
        // With its end zero it needs 261 bytes, one more than the buffer holds.
        {"path of 260 characters to a system file", ansiName(comctlNameWithPathLength(260)), 0},
        {"name of 5000 characters", ansiName(std::string(5000, 'n')), 0},
    };
    for (const NameCase& row : cases) EXPECT_DOUBLE_EQ(GETSYSFILEVER(row.name), row.version) << row.what;
}

TEST(Exports, repeatedCallsFreeEveryName) {
    double expected = versionOfSystemFile("VERSION.DLL");
    for (int i = 0; i < 2000; ++i) ASSERT_DOUBLE_EQ(GETSYSFILEVER(ansiName("VERSION.DLL")), expected);
    // Each name of 1 MiB that stayed allocated would keep its pages: 200 MiB.
    const std::string large(1 << 20, 'n');
    SIZE_T before = workingSetBytes();
    for (int i = 0; i < 200; ++i) ASSERT_DOUBLE_EQ(GETSYSFILEVER(ansiName(large)), 0);
    EXPECT_LT(workingSetBytes(), before + (32 << 20));
}
