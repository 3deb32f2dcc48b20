// Runs one test program in a desktop of its own and returns its exit code:
//   own_desktop_run.exe PROGRAM [ARGUMENTS...]
// The foreground window and the keyboard focus belong to a desktop. Test
// programs that run side by side in one desktop take them from each other:
// any window another program shows becomes the foreground window, and the
// test that had just set the focus finds none after its Tab. A program in a
// desktop of its own, with every program it starts, has them to itself.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
// Where Wine looks up the size of a desktop by its name; a desktop with a
// size there gets a virtual screen of its own, so no window manager is needed.
const wchar_t desktopSizes[] = L"Software\\Wine\\Explorer\\Desktops";
const wchar_t desktopSize[] = L"1024x768";

// The command line after the launcher's own name, as it was given.
std::wstring commandLineOfProgram() {
    const wchar_t* rest = GetCommandLineW();
    bool quoted = false;
    for (; *rest && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest) {
        if (*rest == L'"') quoted = !quoted;
    }
    while (*rest == L' ' || *rest == L'\t') ++rest;
    return rest;
}

// Sets or removes the size of the named desktop.
void recordDesktopSize(const std::wstring& name, bool present) {
    HKEY sizes = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, desktopSizes, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &sizes, nullptr) != ERROR_SUCCESS)
        return;
    if (present) {
        RegSetValueExW(sizes, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(desktopSize),
                       sizeof desktopSize);
    } else {
        RegDeleteValueW(sizes, name.c_str());
    }
    RegCloseKey(sizes);
}

// Starts the program in the desktop, with this process's standard handles,
// and waits for it; its exit code, or 125 when it could not be started.
DWORD runInDesktop(std::wstring& desktopName, std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktopName.data();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "own_desktop_run: cannot start the program (error %lu)\n",
                     GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 125;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}
}  // namespace

int main() {
    std::wstring commandLine = commandLineOfProgram();
    if (commandLine.empty()) {
        std::fprintf(stderr, "usage: own_desktop_run PROGRAM [ARGUMENTS...]\n");
        return 125;
    }
    std::wstring name = L"twinprimes-test-" + std::to_wstring(GetCurrentProcessId());
    recordDesktopSize(name, true);
    HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (!desktop) {
        std::fprintf(stderr, "own_desktop_run: cannot create a desktop (error %lu)\n",
                     GetLastError());
        recordDesktopSize(name, false);
        return 125;
    }
    DWORD exitCode = runInDesktop(name, commandLine);
    CloseDesktop(desktop);
    recordDesktopSize(name, false);
    return static_cast<int>(exitCode);
}
