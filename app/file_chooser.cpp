// Fills the settings of the save-file dialog into fixed zero-filled buffers
// and shows it. Every text is cut to its buffer, so nothing the caller hands
// in can run past one.
#include "app/file_chooser.h"

#include <algorithm>
#include <commdlg.h>
#include <cstring>

#include "app/controls.h"
#include "dialogkit/dialogkit.h"

namespace {
// Sizes of the text buffers, terminating NUL included.
constexpr std::size_t textBufferSize = 260;
constexpr std::size_t extensionBufferSize = 256;

// Copies text by its length, cut so that at least `reserved` zero bytes stay
// at the end of the zero-filled buffer.
void copyCut(char* buffer, std::size_t size, const std::string& text, std::size_t reserved = 1) {
    std::memcpy(buffer, text.data(), std::min(text.size(), size - reserved));
}

// The filter in the system's form: each "|" becomes a NUL, and the list ends
// in two NULs. It is cut one byte shorter than the other texts, so that the
// second NUL is there even when the text fills the buffer.
void convertFilter(char (&buffer)[textBufferSize], const std::string& filter) {
    copyCut(buffer, textBufferSize, filter, 2);
    std::replace(buffer, buffer + textBufferSize, '|', '\0');
}

// The texts of one dialog, each in a buffer that is zero-filled before use.
struct SaveDialogTexts {
    char filter[textBufferSize];
    char directory[textBufferSize];
    char file[textBufferSize];
    char fileTitle[textBufferSize];  // filled by the dialog, not used
    char title[textBufferSize];
    char extension[extensionBufferSize];
};

void fillTexts(SaveDialogTexts& texts, const std::string& caption, const std::string& fileName,
               const std::string& initialDirectory, const std::string& filter,
               const std::string& defaultExtension) {
    convertFilter(texts.filter, filter);
    if (initialDirectory.empty()) {
        // A directory longer than the buffer leaves it empty: the system's choice.
        GetCurrentDirectoryA(textBufferSize, texts.directory);
    } else {
        copyCut(texts.directory, textBufferSize, initialDirectory);
    }
    copyCut(texts.file, textBufferSize, fileName);
    copyCut(texts.extension, extensionBufferSize, defaultExtension);
    copyCut(texts.title, textBufferSize, caption);
}

// The record of the Windows NT 4 era, 76 bytes (136 in the 64-bit program,
// its pointers being wider): the three fields that Windows 2000 appended stay
// out of it. An empty caption leaves the system's title.
void fillRecord(OPENFILENAMEA& record, HWND owner, SaveDialogTexts& texts, bool hasCaption,
                DWORD flags) {
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner;
    record.lpstrFilter = texts.filter;
    record.nFilterIndex = 1;
    record.lpstrFile = texts.file;
    record.nMaxFile = textBufferSize;
    record.lpstrFileTitle = texts.fileTitle;
    record.nMaxFileTitle = textBufferSize;
    record.lpstrInitialDir = texts.directory;
    record.lpstrTitle = hasCaption ? texts.title : nullptr;
    record.Flags = flags;
    record.lpstrDefExt = texts.extension;
}
}  // namespace

int promptSaveFile(HWND owner, const std::string& caption, std::string& fileName,
                   const std::string& initialDirectory, const std::string& filter,
                   const std::string& defaultExtension, DWORD& flags) {
    SaveDialogTexts texts = {};
    fillTexts(texts, caption, fileName, initialDirectory, filter, defaultExtension);
    OPENFILENAMEA record = {};
    fillRecord(record, owner, texts, !caption.empty(), flags);
    int confirmed = GetSaveFileNameA(&record);
    // In every case, as the buffer holds it: after a cancel the name passed in, cut.
    fileName.assign(texts.file, strnlen(texts.file, textBufferSize));
    flags = record.Flags;
    return confirmed;
}

INT_PTR browseForOutputFile(HWND dialog) {
    std::string fileName = "Out.txt";
    DWORD flags = OFN_LONGNAMES | OFN_HIDEREADONLY;
    if (promptSaveFile(dialog, "Výstupní soubor?", fileName, "",
                       "Text Files|*.txt|All Files|*.*", "txt", flags)) {
        setWindowText(GetDlgItem(dialog, IDC_TXT_OUTFILE), fileName.c_str());
    }
    return 1;
}
