// A new folder of a test program's own in the temporary folder, named by the
// process and a count and made at once: a name taken from a temporary file
// and freed by deleting that file could be taken by another test program in
// between.
#pragma once

#include <string>
#include <windows.h>

// The folder's full path, or an empty text when no folder could be made.
inline std::string makeScratchFolder(const std::string& prefix) {
    static unsigned made = 0;
    char temporary[MAX_PATH] = {};
    GetTempPathA(sizeof temporary, temporary);
    for (;;) {
        std::string folder = std::string(temporary) + prefix +
                             std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
}
