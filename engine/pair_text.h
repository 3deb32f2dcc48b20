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
