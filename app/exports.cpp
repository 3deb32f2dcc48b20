// The two exported functions: common-controls set-up and a version lookup of
// a system file. GETSYSFILEVER takes its argument from outside the program,
// so it trusts nothing in it: every length is checked before anything is
// copied, and a path that would not fit whole gives 0 instead of being cut,
// since a cut name may well name another file.
#include "app/exports.h"

#include <commctrl.h>
#include <cstring>
#include <vector>

namespace {
// Size of the path buffer, terminating NUL included.
constexpr std::size_t pathBufferSize = MAX_PATH;

// The version as major + minor / 100: one division of the whole number of
// hundredths, so the result is the double nearest to it.
double versionNumber(DWORD fileVersionMS) {
    unsigned hundredths = 100u * HIWORD(fileVersionMS) + LOWORD(fileVersionMS);
    return static_cast<double>(hundredths) / 100.0;
}

// The bytes of the name up to its first NUL, never past its byte length.
std::size_t nameLength(BSTR name) {
    if (!name) return 0;
    const char* bytes = reinterpret_cast<const char*>(name);
    const void* nul = std::memchr(bytes, 0, SysStringByteLen(name));
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes)
               : SysStringByteLen(name);
}

// Fills path with "<system directory>\<name>"; false when the directory
// cannot be read or the whole path does not fit.
bool systemFilePath(BSTR name, char (&path)[pathBufferSize]) {
    std::size_t length = nameLength(name);
    if (length == 0) return false;
    UINT used = GetSystemDirectoryA(path, pathBufferSize);
    if (used == 0 || used >= pathBufferSize) return false;
    if (path[used - 1] != '\\') path[used++] = '\\';
    if (length >= pathBufferSize - used) return false;
    std::memcpy(path + used, name, length);
    path[used + length] = '\0';
    return true;
}

// The version of the file at path from its fixed file information, or 0.
double fileVersion(const char* path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return 0;
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data())) return 0;
    void* block = nullptr;
    UINT blockSize = 0;
    if (!VerQueryValueA(info.data(), "\\", &block, &blockSize)) return 0;
    if (!block || blockSize < sizeof(VS_FIXEDFILEINFO)) return 0;
    return versionNumber(static_cast<const VS_FIXEDFILEINFO*>(block)->dwFileVersionMS);
}

using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
}  // namespace

extern "C" double __stdcall GETSYSFILEVER(BSTR name) {
    char path[pathBufferSize] = {};
    double version = systemFilePath(name, path) ? fileVersion(path) : 0;
    SysFreeString(name);
    return version;
}

extern "C" double __stdcall INITCOMCTL32(DWORD classes) {
    HMODULE library = LoadLibraryA("COMCTL32.DLL");
    if (!library) return 0;
    auto initEx = reinterpret_cast<InitCommonControlsExFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    if (initEx) {
        INITCOMMONCONTROLSEX request{static_cast<DWORD>(sizeof(INITCOMMONCONTROLSEX)),
                                     classes ? classes : 0xFF};
        initEx(&request);
    } else {
        // The fallback of older libraries; calling it here also keeps the
        // executable's static import of COMCTL32, so that FreeLibrary below
        // leaves the library loaded.
        InitCommonControls();
    }
    FreeLibrary(library);
    return GETSYSFILEVER(SysAllocStringByteLen("COMCTL32.DLL", 12));
}
