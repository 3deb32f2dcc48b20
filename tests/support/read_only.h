// Whether this account can write a file marked read-only. Windows refuses it
// (ERROR_ACCESS_DENIED) to every ordinary account; Wine run as root does not,
// since the file system stops nothing root does. The cases of a read-only
// file are therefore proven only as an ordinary account, as scripts/test.sh
// runs the tests; run as root they fail with readOnlyNotEnforced.
#pragma once

#include <string>
#include <windows.h>

inline bool readOnlyFilesAreWritable() {
    char folder[MAX_PATH];
    char probe[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "ro", 0, probe)) return false;
    SetFileAttributesA(probe, FILE_ATTRIBUTE_READONLY);
    HANDLE file = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool writable = file != INVALID_HANDLE_VALUE;
    if (writable) CloseHandle(file);
    SetFileAttributesA(probe, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(probe);
    return writable;
}

inline const char* const readOnlyNotEnforced =
    "this account writes read-only files (Wine run as root does): run the tests as an "
    "ordinary account, as scripts/test.sh does";
