// Names the files of the next job. A name that the system cannot resolve (an
// empty one, for instance) is kept as typed, so that the job's open fails on
// it and the user is told, instead of the job silently using some other file.
#include "engine/job_files.h"

#include <cstdlib>
#include <cstring>
#include <windows.h>

const char* const bitmapFileName = "~data.tmp";
char* outputPath = nullptr;
char* reportFilePath = nullptr;
char* bitmapFilePath = nullptr;

namespace {
char* copyOfText(const char* text) {
    std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

// The full path of name in the current directory, or the name itself. Asks
// for the length first, so that paths longer than MAX_PATH stay whole.
char* resolvedPath(const char* name) {
    DWORD needed = GetFullPathNameA(name, 0, nullptr, nullptr);
    auto* path = needed ? static_cast<char*>(std::malloc(needed)) : nullptr;
    if (!path) return copyOfText(name);
    DWORD length = GetFullPathNameA(name, needed, path, nullptr);
    if (length == 0 || length >= needed) {
        std::free(path);
        return copyOfText(name);
    }
    return path;
}

void replaceText(char*& slot, char* text) {
    std::free(slot);
    slot = text;
}
}  // namespace

void prepareJobFiles(const char* typedOutputPath) {
    replaceText(outputPath, copyOfText(typedOutputPath));
    replaceText(reportFilePath, resolvedPath(typedOutputPath));
    replaceText(bitmapFilePath, resolvedPath(bitmapFileName));
}
