// The places root makes for the tests from the Linux side
// (tests/faults/fault-places.sh), found through the status file it writes, so
// that a test whose place is missing can skip with the reason. Besides the
// fault tests' small disks and unwritable files, one small disk that no test
// fills takes the jobs of the 64-bit program whose bitmaps are gigabytes or
// more: there they meet the full-disk ending before a zero is written.
#pragma once

#include <string>

// One place of tests/faults/fault-places.sh: its path as Wine sees it, or
// why the script could not make it.
struct FaultPlace {
    bool available = false;
    std::string path;
    std::string reason;
};

// The place of that name; unavailable with a reason when the script did not
// make it or did not run.
FaultPlace faultPlace(const std::string& name);

// The 16 MiB tmpfs that no test fills, for bitmaps far beyond its room.
extern const char* const smallDiskPlace;

// The 160 KiB tmpfs on which the zero fill's own writes meet the full disk.
extern const char* const shortZerosPlace;

// A new empty folder of this process inside parent (a place), named by the
// process and a count; empty when none could be made.
std::string makeFolderIn(const std::string& parent);
