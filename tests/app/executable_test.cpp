// The built twinprimes.exe as a file: a GUI program of the tree's own form
// (a 32-bit x86 PE32, or an x86-64 PE32+ in the 64-bit tree) whose export
// table names exactly GETSYSFILEVER (ordinal 1) and INITCOMCTL32 (ordinal 2),
// which imports InitCommonControls from COMCTL32 (so that INITCOMCTL32's
// FreeLibrary leaves the library loaded), and whose only resource is the
// icon group 301 with its one 32 x 32 16-colour image (no manifest, no
// version block). Windows loads it as it loads its own programs: at a random
// base (relocations kept, DYNAMICBASE) with data that cannot be run (NX), and
// from Windows 7 on: it imports no function that came later; and it is
// large-address-aware (the 64-bit one with a random base anywhere in its
// space, HIGH_ENTROPY_VA). As it ships, it has no debug sections and no symbol
// table, only a link to the twinprimes.exe.debug that keeps them, and its
// time stamps are those of the build's fixed date. The headers are read from
// the file's bytes. The package test runs these tests again on the program
// it unpacks from the ZIP, named by TWINPRIMES_EXECUTABLE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

#include "app/controls.h"

namespace {
// The program's path as this process sees it, given by the build with its
// drive (under Wine, the Z: drive) and forward slashes, or by
// TWINPRIMES_EXECUTABLE.
std::string programPath() {
    const char* given = std::getenv("TWINPRIMES_EXECUTABLE");
    std::string path = given != nullptr && *given != '\0' ? given : TWINPRIMES_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The headers of the tree's own form, as windows.h defines them for the
// test program, which is built for the same processor as the program.
using NtHeaders = IMAGE_NT_HEADERS;
using ThunkData = IMAGE_THUNK_DATA;
constexpr bool sixtyFourBit = sizeof(void*) == 8;

// The file's bytes, and the translation of its addresses into file offsets.
struct PeFile {
    std::vector<char> bytes;
    const NtHeaders* headers = nullptr;

    explicit PeFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return;
        auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
        std::size_t offset = static_cast<std::size_t>(dos->e_lfanew);
        if (offset + sizeof(NtHeaders) <= bytes.size())
            headers = reinterpret_cast<const NtHeaders*>(bytes.data() + offset);
    }

    // What lies at a relative virtual address, or null outside every section.
    template <typename T>
    const T* at(DWORD address) const {
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
        for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
            DWORD start = section->VirtualAddress;
            if (address < start || address >= start + section->SizeOfRawData) continue;
            std::size_t offset = section->PointerToRawData + (address - start);
            if (offset + sizeof(T) > bytes.size()) return nullptr;
            return reinterpret_cast<const T*>(bytes.data() + offset);
        }
        return nullptr;
    }

    const IMAGE_DATA_DIRECTORY& directory(int entry) const {
        return headers->OptionalHeader.DataDirectory[entry];
    }

    // The sections' names, a long one ("/n") read from the string table that
    // follows the symbol table.
    std::vector<std::string> sectionNames() const {
        std::vector<std::string> names;
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
        std::size_t strings = headers->FileHeader.PointerToSymbolTable +
                              std::size_t{18} * headers->FileHeader.NumberOfSymbols;
        for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
            std::string name(reinterpret_cast<const char*>(section->Name),
                             strnlen(reinterpret_cast<const char*>(section->Name), 8));
            if (name.size() > 1 && name[0] == '/') {
                std::size_t at = strings + std::stoul(name.substr(1));
                name = at < bytes.size() ? std::string(bytes.data() + at, strnlen(bytes.data() + at, bytes.size() - at))
                                         : "(name outside the file)";
            }
            names.push_back(name);
        }
        return names;
    }

    const IMAGE_SECTION_HEADER* section(const std::string& name) const {
        std::vector<std::string> names = sectionNames();
        auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end()) return nullptr;
        return IMAGE_FIRST_SECTION(headers) + (found - names.begin());
    }
};

// The names a DLL's import descriptor asks for.
std::vector<std::string> importedNames(const PeFile& file, const IMAGE_IMPORT_DESCRIPTOR& dll) {
    std::vector<std::string> names;
    DWORD thunks = dll.OriginalFirstThunk ? dll.OriginalFirstThunk : dll.FirstThunk;
    for (auto* thunk = file.at<ThunkData>(thunks); thunk && thunk->u1.AddressOfData;
         ++thunk) {
        if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) continue;
        // Not by ordinal: an address inside the image, 32 bits in either form.
        auto* byName =
            file.at<IMAGE_IMPORT_BY_NAME>(static_cast<DWORD>(thunk->u1.AddressOfData));
        if (byName) names.push_back(reinterpret_cast<const char*>(byName->Name));
    }
    return names;
}

std::string resourceId(LPCSTR id) {
    return IS_INTRESOURCE(id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(id)) : id;
}

BOOL CALLBACK collectType(HMODULE, LPSTR type, LONG_PTR list) {
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(resourceId(type));
    return TRUE;
}

BOOL CALLBACK collectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(resourceId(name));
    return TRUE;
}

// The icon group's header and its entries, as they lie in the resource.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

class Executable : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(file.headers, nullptr) << "cannot read " << programPath(); }
    PeFile file{programPath()};
};
}  // namespace

TEST_F(Executable, isAWindowsGuiProgramOfTheTreesProcessor) {
    EXPECT_EQ(file.headers->FileHeader.Machine,
              sixtyFourBit ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
    // PE32 (0x10B) or PE32+ (0x20B): the layout every other test reads.
    EXPECT_EQ(file.headers->OptionalHeader.Magic, sixtyFourBit ? 0x20B : 0x10B);
    EXPECT_EQ(file.headers->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// Without the flag 64-bit Windows gives the program 2 GiB of address space
// (instead of 4 GiB to the 32-bit one, 128 TiB to the 64-bit one), and every
// bitmap that would map above it is refused.
TEST_F(Executable, isLargeAddressAware) {
    EXPECT_TRUE(file.headers->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

// Without relocations the loader cannot move the image, and DYNAMICBASE alone
// would then be ignored: the image would always sit at its preferred base.
TEST_F(Executable, movesToARandomBaseAndKeepsItsDataFromRunning) {
    WORD flags = file.headers->OptionalHeader.DllCharacteristics;
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
    if (sixtyFourBit) {
        EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA);
    }
    EXPECT_FALSE(file.headers->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
    const IMAGE_DATA_DIRECTORY& relocations = file.directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
    ASSERT_GT(relocations.Size, sizeof(IMAGE_BASE_RELOCATION)) << "no base relocations";
    auto* block = file.at<IMAGE_BASE_RELOCATION>(relocations.VirtualAddress);
    ASSERT_NE(block, nullptr) << "the relocation directory lies outside every section";
    EXPECT_GT(block->SizeOfBlock, sizeof(IMAGE_BASE_RELOCATION)) << "an empty relocation block";
}

// Functions a runtime or a newer header may pull in that Windows 7 does not
// have, each with the first client version that has it: the loader of an
// older system refuses to start a program that imports one.
TEST_F(Executable, importsNothingThatWindows7Lacks) {
    const char* const laterFunctions[] = {
        "GetSystemTimePreciseAsFileTime",  // Windows 8
        "CreateFile2",                     // Windows 8
        "GetCurrentThreadStackLimits",     // Windows 8
        "WaitOnAddress",                   // Windows 8
        "WakeByAddressSingle",             // Windows 8
        "WakeByAddressAll",                // Windows 8
        "SetThreadDescription",            // Windows 10, version 1607
        "GetThreadDescription",            // Windows 10, version 1607
        "GetDpiForWindow",                 // Windows 10, version 1607
    };
    auto* dll = file.at<IMAGE_IMPORT_DESCRIPTOR>(file.directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    ASSERT_NE(dll, nullptr);
    std::size_t namesSeen = 0;
    for (; dll->Name; ++dll) {
        const char* dllName = file.at<char>(dll->Name);
        for (const std::string& name : importedNames(file, *dll)) {
            ++namesSeen;
            for (const char* later : laterFunctions)
                EXPECT_NE(name, later) << "imported from " << (dllName ? dllName : "?");
        }
    }
    EXPECT_GT(namesSeen, 0u) << "the import table was not read";
}

TEST_F(Executable, exportsExactlyTheTwoNamesWithOrdinalsOneAndTwo) {
    auto* exports = file.at<IMAGE_EXPORT_DIRECTORY>(file.directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    ASSERT_NE(exports, nullptr) << "no export directory";
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
    ASSERT_EQ(exports->NumberOfNames, 2u);
    auto* names = file.at<DWORD>(exports->AddressOfNames);
    auto* ordinals = file.at<WORD>(exports->AddressOfNameOrdinals);
    ASSERT_TRUE(names && ordinals);
    const char* expected[] = {"GETSYSFILEVER", "INITCOMCTL32"};
    for (DWORD i = 0; i < 2; ++i) {
        const char* name = file.at<char>(names[i]);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(exports->Base + ordinals[i], i + 1) << name;
    }
}

TEST_F(Executable, importsInitCommonControlsFromComctl32) {
    auto* dll = file.at<IMAGE_IMPORT_DESCRIPTOR>(file.directory(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    ASSERT_NE(dll, nullptr);
    std::vector<std::string> fromComctl32;
    for (; dll->Name; ++dll) {
        const char* dllName = file.at<char>(dll->Name);
        if (dllName && lstrcmpiA(dllName, "comctl32.dll") == 0) fromComctl32 = importedNames(file, *dll);
    }
    EXPECT_NE(std::find(fromComctl32.begin(), fromComctl32.end(), "InitCommonControls"),
              fromComctl32.end());
}

TEST_F(Executable, onlyResourceIsTheIconGroupWithOneSmallImage) {
    HMODULE module = LoadLibraryExA(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    std::vector<std::string> types, groups, icons;
    EnumResourceTypesA(module, collectType, reinterpret_cast<LONG_PTR>(&types));
    EnumResourceNamesA(module, RT_GROUP_ICON, collectName, reinterpret_cast<LONG_PTR>(&groups));
    EnumResourceNamesA(module, RT_ICON, collectName, reinterpret_cast<LONG_PTR>(&icons));
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"#14", "#3"}));  // RT_GROUP_ICON, RT_ICON
    EXPECT_EQ(groups, std::vector<std::string>{"#" + std::to_string(IDI_MAIN)});
    EXPECT_EQ(icons.size(), 1u);

    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDI_MAIN), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    auto* group = static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->count, 1);
    EXPECT_EQ(group->entries[0].width, 32);
    EXPECT_EQ(group->entries[0].height, 32);
    EXPECT_EQ(group->entries[0].colourCount, 16);
    EXPECT_EQ(group->entries[0].bitCount, 4);
    // The group's one entry names the one image there is.
    EXPECT_EQ(icons, std::vector<std::string>{"#" + std::to_string(group->entries[0].id)});
    FreeLibrary(module);
}

// Debug information and symbols of the runtime and of our code would be half
// of the download, of no use to the user; they are kept in
// twinprimes.exe.debug, which the program names in its .gnu_debuglink.
TEST_F(Executable, shipsWithoutDebugSectionsOrSymbolsAndLinksToThem) {
    std::vector<std::string> names = file.sectionNames();
    for (const std::string& name : names)
        EXPECT_NE(name.rfind(".debug", 0), 0u) << "a debug section: " << name;
    EXPECT_EQ(file.headers->FileHeader.NumberOfSymbols, 0u);
    const IMAGE_SECTION_HEADER* link = file.section(".gnu_debuglink");
    ASSERT_NE(link, nullptr) << "no link to the debug information";
    ASSERT_LE(link->PointerToRawData + 21u, file.bytes.size());
    EXPECT_STREQ(file.bytes.data() + link->PointerToRawData, "twinprimes.exe.debug");
}

// Two builds of one commit give the same bytes: the header's and the export
// table's time stamps are the build's fixed date (the commit's time), which
// the build gives the test, not the moment of the link.
TEST_F(Executable, timeStampsAreTheBuildsFixedDate) {
    EXPECT_EQ(file.headers->FileHeader.TimeDateStamp, static_cast<DWORD>(TWINPRIMES_SOURCE_DATE));
    const IMAGE_DATA_DIRECTORY& exports = file.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    auto* table = file.at<IMAGE_EXPORT_DIRECTORY>(exports.VirtualAddress);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->TimeDateStamp, static_cast<DWORD>(TWINPRIMES_SOURCE_DATE));
}
