// Fuzzes the grouped count text with every 64-bit count (the first 8 bytes of
// the input). Its digits, blanks removed, must be the count's decimal digits
// (18 significant ones and a zero for a count of 19 digits), in groups of
// three from the right behind the mask's four blanks, the leftmost group
// taking what is left; a negative count gets its magnitude's text behind "-".
#include <cstdint>
#include <string>

#include "convert/fpu_precision.h"
#include "convert/number_text.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
constexpr std::uint64_t digitFormLimit = 1000000000000000000;  // 10^18
constexpr std::size_t maskGroups = 5;
constexpr std::size_t maskPlaces = 15;

// The count's digits; one of 19 digits keeps 18, its last rounded ties to even.
std::string expectedDigits(std::uint64_t magnitude) {
    if (magnitude < digitFormLimit)
        return std::to_string(magnitude);
    std::uint64_t kept = magnitude / 10;
    std::uint64_t dropped = magnitude % 10;
    if (dropped > 5 || (dropped == 5 && kept % 2 != 0))
        ++kept;  // 2^63 / 10 is far below 10^18, so no carry adds a digit
    return std::to_string(kept) + "0";
}

// Groups of three from the right, all the rest in the fifth group, and one
// blank in front for every mask group left empty.
std::string expectedLayout(const std::string& digits) {
    std::size_t lastFour = 4 * 3;
    std::size_t groups = (digits.size() + 2) / 3;
    std::string text = digits.size() > lastFour ? digits.substr(0, digits.size() - lastFour)
                                                : digits.substr(0, digits.size() - 3 * (groups - 1));
    for (std::size_t at = text.size(); at < digits.size(); at += 3)
        text += " " + digits.substr(at, 3);
    std::size_t usedGroups = groups < maskGroups ? groups : maskGroups;
    return std::string(maskGroups - usedGroups, ' ') + text;
}

std::string withoutBlanks(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    return digits;
}

void checkCount(std::int64_t count) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(count);
    if (count < 0)
        magnitude = 0 - magnitude;
    std::string digits = expectedDigits(magnitude);
    std::string text = formatGroupedCount(count);
    std::string detail = std::to_string(count) + " -> \"" + text + "\"";
    std::string laidOut = count < 0 ? text.substr(text.empty() ? 0 : 1) : text;
    FUZZ_CHECK(count >= 0 || (!text.empty() && text[0] == '-'), detail);
    FUZZ_CHECK(withoutBlanks(laidOut) == digits, detail + ", digits " + digits);
    FUZZ_CHECK(laidOut == expectedLayout(digits), detail + ", expected \"" + expectedLayout(digits) + "\"");
    if (digits.size() <= maskPlaces)
        FUZZ_CHECK(laidOut.size() == digits.size() + 4, detail);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    useExtendedPrecision();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkCount(int64FromBytes(data, size, 0));
    return 0;
}
