// The backing file of the bitmap: making it, mapping it, writing it back.
// The size is always checked against bitmapByteCount(limit) before the view
// is made, because the sieve and the pair search address every byte of it
// without checking an index. The delete, the create, the open and the
// write-back are tried again while another program holds the file for a
// moment (transient_retry.h).
#include "engine/bitmap_file.h"

#include <algorithm>
#include <string>

#include "convert/quiet_call.h"
#include "engine/failure_message.h"
#include "engine/seams.h"
#include "engine/job_files.h"
#include "engine/shared_state.h"
#include "engine/transient_retry.h"
#include "engine/wheel_bitmap.h"

HANDLE hBitmapFile = INVALID_HANDLE_VALUE;
HANDLE hBitmapMapping = nullptr;
std::uint64_t bitmapSize = 0;

namespace {
// Zeros for sizing the file, written in pieces of this size. Never written
// to; not const, since a const array of zeros would be stored in the
// executable, 64 KiB of it, where this one only takes zeroed memory.
char zeroPiece[64 * 1024];

const char* const openFailure = "Failed to open ";
const char* const mappingFailure = "Failed to create file mapping for ";
const char* const viewFailure = "Failed to map ";
const char* const writeBackFailure = "Failed to write back to file";

bool moveTo(HANDLE file, std::int64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return quietly([&] { return SetFilePointerEx(file, position, nullptr, FILE_BEGIN); }) != 0;
}

// Makes the file size bytes long: cut, or extended without writing (sparse
// where the file system allows).
bool setLength(HANDLE file, std::int64_t size) {
    return moveTo(file, size) && quietly([&] { return SetEndOfFile(file); });
}

// Writes byteCount zeros from the file's position. Every byte is written:
// a file extended by writing only its last byte is sparse on Linux file
// systems, and so under Wine, and a page of it gets its disk space only when
// the sieve first writes to it through the view; on a full disk that write
// is an unhandled page fault in the worker, where a failed write here is only
// a message.
bool writeZeros(HANDLE file, std::int64_t byteCount) {
    while (byteCount > 0) {
        auto piece = static_cast<DWORD>(std::min<std::int64_t>(byteCount, sizeof zeroPiece));
        DWORD written = 0;
        BOOL wrote = quietly([&] { return WriteFile(file, zeroPiece, piece, &written, nullptr); });
        if (!wrote || written != piece) return false;
        byteCount -= piece;
    }
    return true;
}

// Whether the volume that holds path has fewer bytes free for this account
// than byteCount. A bitmap beyond the disk is refused before a zero is
// written: a 64-bit program's view has room for terabytes, and writing until
// the disk is full would fill it for every program for minutes before the
// space is given back. Space that cannot be read refuses nothing: the writes
// still find a full disk.
bool diskHasTooLittleRoom(const char* path, std::int64_t byteCount) {
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    ULARGE_INTEGER available;
    BOOL read = quietly([&] { return diskFreeSpaceSeam(folder.c_str(), &available, nullptr, nullptr); });
    return read && available.QuadPart < static_cast<std::uint64_t>(byteCount);
}

// The file's size, or 0 when it cannot be read (a size no bitmap has).
std::uint64_t sizeOfFile(HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Whether one free piece of the address space could take a view of
// byteCount bytes now; the piece is reserved and released at once.
bool viewHasRoomNow(std::int64_t byteCount) {
    void* piece = VirtualAlloc(nullptr, static_cast<SIZE_T>(byteCount), MEM_RESERVE,
                               PAGE_NOACCESS);
    if (piece) VirtualFree(piece, 0, MEM_RELEASE);
    return piece != nullptr;
}

// A file too big for any view is left empty, and openBitmapFile refuses it
// before the system is asked. A file whose view finds no room now is only
// given its length: the system is asked for the view and refuses it with its
// own code, and no gigabytes of zeros are written that no view would reach.
// Every other file is written zero by zero, when its disk has the room.
void sizeBitmapFile(HANDLE file, std::int64_t byteCount) {
    if (!fitsOneView(byteCount)) return;
    if (viewHasRoomNow(byteCount)) {
        zeroFillFile(file, bitmapFilePath, byteCount);
    } else if (setLength(file, 0)) {
        setLength(file, byteCount);
    }
}

void closeFile() {
    CloseHandle(hBitmapFile);
    hBitmapFile = INVALID_HANDLE_VALUE;
}

void closeMapping() {
    CloseHandle(hBitmapMapping);
    hBitmapMapping = nullptr;
}

bool openFile(const char* path, const char* shownName) {
    DWORD code = ERROR_SUCCESS;
    bool opened = retryWhileTransient(isTransientFileError, code, [&] {
        hBitmapFile = createFileSeam(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     0, nullptr);
        code = GetLastError();
        return hBitmapFile != INVALID_HANDLE_VALUE;
    });
    if (opened) return true;
    showFailureSeam(failureText(openFailure, shownName, code));
    return false;
}

// A file that is not there is no failure; one that stays held past the tries
// is opened instead and emptied by the zero fill.
void deleteOldFile() {
    DWORD code = ERROR_SUCCESS;
    retryWhileTransient(isTransientFileError, code, [&] {
        return quietly([&] {
            BOOL deleted = deleteFileSeam(bitmapFilePath);
            code = GetLastError();
            return deleted != 0;
        });
    });
}

HANDLE createNewFile() {
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD code = ERROR_SUCCESS;
    retryWhileTransient(isTransientFileError, code, [&] {
        return quietly([&] {
            file = createFileSeam(bitmapFilePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            code = GetLastError();
            return file != INVALID_HANDLE_VALUE;
        });
    });
    return file;
}

bool createMapping(const char* shownName) {
    hBitmapMapping = CreateFileMappingA(hBitmapFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    DWORD code = GetLastError();
    if (hBitmapMapping) return true;
    showFailureSeam(failureText(mappingFailure, shownName, code));
    closeFile();
    return false;
}

// Refuses a view before the system is asked: a file of another size than the
// bitmap needs is stale or was not sized.
bool refuseView(const char* shownName, DWORD code) {
    showFailureSeam(failureText(viewFailure, shownName, code));
    closeMapping();
    closeFile();
    return false;
}

bool mapView(const char* shownName, std::uint64_t byteCount) {
    bitmapSize = sizeOfFile(hBitmapFile);
    if (bitmapSize != byteCount) return refuseView(shownName, ERROR_FILE_INVALID);
    void* view = MapViewOfFile(hBitmapMapping, FILE_MAP_WRITE, 0, 0,
                               static_cast<SIZE_T>(bitmapSize));
    DWORD code = GetLastError();
    bitmapBase = static_cast<std::uint8_t*>(view);
    if (view) return true;
    return refuseView(shownName, code);
}
}  // namespace

bool fitsOneView(std::int64_t byteCount) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    auto lowest = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
    auto highest = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
    return static_cast<std::uint64_t>(byteCount) <= std::uint64_t{highest - lowest} + 1;
}

bool zeroFillFile(HANDLE file, const char* path, std::int64_t byteCount) {
    if (!setLength(file, 0)) return false;
    if (diskHasTooLittleRoom(path, byteCount)) return false;
    if (writeZeros(file, byteCount)) return true;
    // What did fit is given back: the disk is left as full as it was, and the
    // empty file is refused by the mapping with its own message.
    setLength(file, 0);
    return false;
}

void createBitmapFile() {
    std::int64_t byteCount = bitmapByteCount(limit);
    deleteOldFile();
    HANDLE file = createNewFile();
    if (file == INVALID_HANDLE_VALUE) return;
    sizeBitmapFile(file, byteCount);
    quietly([&] { return CloseHandle(file); });
}

std::int16_t openBitmapFile(const char* path, const char* shownName) {
    std::int64_t byteCount = bitmapByteCount(limit);
    if (!openFile(path, shownName)) return 0;
    if (!fitsOneView(byteCount)) {
        showFailureSeam(failureText(viewFailure, shownName, ERROR_NOT_ENOUGH_MEMORY));
        closeFile();
        return 0;
    }
    if (!createMapping(shownName)) return 0;
    return mapView(shownName, static_cast<std::uint64_t>(byteCount)) ? 1 : 0;
}

void closeBitmapFile() {
    DWORD code = ERROR_SUCCESS;
    bool flushed = retryWhileTransient(isTransientFlushError, code, [&] {
        BOOL written = flushViewSeam(bitmapBase, static_cast<SIZE_T>(bitmapSize));
        code = GetLastError();
        return written != 0;
    });
    if (!flushed) showFailureSeam(failureText(writeBackFailure, "", code));
    UnmapViewOfFile(bitmapBase);
    bitmapBase = nullptr;
    closeMapping();
    closeFile();
}
