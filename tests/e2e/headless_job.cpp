// Runs one job of a twinprimes.exe with nobody at the screen, for the run
// command on a machine without a display and for the test of the unpacked
// package: starts the program named in the current folder, types the limit,
// presses Start with the default report name, waits for the result box,
// prints its text and the report's line count, saves a picture of the dialog
// and its box, presses OK and closes the program. The program's path may be
// relative to the current folder, so that no caller needs to know how the
// system names its folders (Wine's Z: drive, say).
//   headless_job PROGRAM LIMIT PICTURE.bmp
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/controls.h"
#include "tests/e2e/driver.h"

namespace {
constexpr DWORD mainJobTimeout = 600000;

// The smallest rectangle that holds both windows, with a small margin.
RECT unionOfWindows(HWND first, HWND second) {
    RECT a{}, b{}, both{};
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    UnionRect(&both, &a, &b);
    InflateRect(&both, 8, 8);
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&both, &both, &screen);
    return both;
}

// Writes the pixels of a screen rectangle as a 24-bit BMP file.
bool saveScreenPicture(const RECT& area, const char* path) {
    int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    SelectObject(memory, previous);

    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::string pixels(rowBytes * static_cast<DWORD>(height), '\0');
    GetDIBits(memory, picture, 0, static_cast<UINT>(height), &pixels[0],
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(&info, sizeof info, 1, file);
    std::fwrite(pixels.data(), 1, pixels.size(), file);
    return std::fclose(file) == 0;
}

long long countLines(const std::string& path) {
    std::string content;
    if (!readWholeFile(path, content)) return -1;
    long long lines = 0;
    for (char c : content) lines += c == '\n';
    return lines;
}

int fail(ProgramRun& run, const char* what) {
    std::fprintf(stderr, "headless run: %s\n", what);
    endProgram(run);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: headless_job PROGRAM LIMIT PICTURE.bmp\n");
        return 2;
    }
    char folder[MAX_PATH] = {}, program[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    GetFullPathNameA(argv[1], sizeof program, program, nullptr);
    ProgramRun run;
    run.program = program;
    run.folder = folder;
    if (!launchProgram(run) || !waitForDialog(run, dialogTimeout))
        return fail(run, "the dialog did not appear");

    if (!pasteText(GetDlgItem(run.dialog, IDC_TXT_LIMIT), argv[2]))
        return fail(run, "the limit could not be set");
    if (!clickButton(run, IDC_BTN_START)) return fail(run, "Start could not be clicked");
    HWND box = waitForBox(run, "Výsledek:", mainJobTimeout);
    if (!box) return fail(run, "no result box");
    std::string result = boxMessage(box);
    Sleep(500);  // let the box and the dialog finish drawing
    bool saved = saveScreenPicture(unionOfWindows(run.dialog, box), argv[3]);
    if (!pressOk(box) || !waitForBoxToClose(box, boxTimeout))
        return fail(run, "the result box stayed up");

    std::printf("%s\n", result.c_str());
    std::printf("Out.txt: %lld lines\n", countLines(pathInFolder(run, "Out.txt")));
    DWORD exitCode = 1;
    if (!closeProgram(run, exitTimeout, exitCode)) return fail(run, "the program did not end");
    std::printf("exit code: %lu\n", static_cast<unsigned long>(exitCode));
    return saved && exitCode == 0 ? 0 : 1;
}
