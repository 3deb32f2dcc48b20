// Reading the status of the places root made.
#include "tests/support/fault_place.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <windows.h>

// Each name is used twice, as the first word matched in the status file and as the subfolder's
// name, so it can hold no spaces.
const char* const smallDiskPlace = "tmpfs-huge-bitmaps";
const char* const shortZerosPlace = "tmpfs-short-zeros";

namespace {
// The folder of the places as Wine sees it, given by the build on the Z: drive.
std::string placesFolder() {
    std::string path = TWINPRIMES_FAULT_PLACES;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
}  // namespace

FaultPlace faultPlace(const std::string& name) {
    FaultPlace place;
    std::ifstream status(placesFolder() + "\\status.txt");
    if (!status) {
        place.reason = "the fault places were not made: root makes them (scripts/test.sh run "
                       "as root, or tests/faults/fault-places.sh make)";
        return place;
    }
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream words(line);
        std::string placeName, state;
        words >> placeName >> state;
        if (placeName != name) continue;
        place.available = state == "ok";
        // The rest of the line after name and state is free text: "tmpfs-short-zeros ok mounted"
        // gives the reason "tmpfs-short-zeros: mounted". With nothing after the state it stays
        // empty before the prefix.
        std::getline(words >> std::ws, place.reason);
        place.reason = name + ": " + place.reason;
        // The path is set whatever the state, so callers must test available, not an empty path.
        place.path = placesFolder() + "\\" + name;
        return place;
    }
    place.reason = name + ": not listed in the status of the fault places";
    return place;
}

std::string makeFolderIn(const std::string& parent) {
    static unsigned made = 0;
    // The process id keeps test processes apart, the count the calls within one. A leftover folder
    // of the same name makes CreateDirectoryA fail, hence an empty result.
    std::string folder = parent + "\\run-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++made);
    return CreateDirectoryA(folder.c_str(), nullptr) ? folder : "";
}
