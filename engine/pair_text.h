// The text of one report line, «p p+2», built in a buffer on the stack: the
// pair search formats hundreds of thousands of lines, so the integers below
// 10^15, where the plain number text is just the decimal digits, skip it.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the longest line: two exponent forms and the blank between them.
constexpr std::size_t pairLineCapacity = 48;

// Writes the line of the pair (smaller, smaller + 2) into line, which holds
// pairLineCapacity characters, and returns its length. Each number reads as
// its plain number text (formatPlain); smaller + 2 must not overflow.
std::size_t formatPairLine(std::int64_t smaller, char* line);

// The digits above the last four of one number, kept from line to line: the
// pairs come in ascending order, and at 10^10 some thirty consecutive pairs
// share them, so most lines need only their last four digits worked out.
struct PairTextCache {
    std::int64_t base = 0;  // a multiple of 10^4 from 10^4 on, whose digits are kept; 0 none yet
    char high[16] = {};      // the digits of base / 10^4, then unused room for a whole copy
    std::size_t highLength = 0;
};

// The same line as formatPairLine, built with the help of cache, which is
// refilled whenever a number lies outside its range (in any order of calls).
std::size_t formatPairLine(PairTextCache& cache, std::int64_t smaller, char* line);
