// The three rules by which numbers become text: the plain number text of every
// number in the report, the title and the result message; the grouped count of
// the result message; the error code of the failure messages.
#pragma once

#include <cstdint>
#include <string>

// Up to 15 significant digits, no leading "0" before the point, no trailing
// zeros, exponent form beyond 15 digits: 3 -> "3", 0.35 -> ".35", 1e15 -> "1E+15".
std::string formatPlain(long double value);

// The integers from 0 below this have a plain number text of just their
// decimal digits; from it on the text takes the exponent form.
constexpr std::uint64_t plainIntegerLimit = 1000000000000000;  // 10^15

// Digits in groups of three behind the mask "### ### ### ### ###":
// 440312 -> "   440 312" (every mask blank left of the number stays). A count
// of 19 or more digits keeps 18 significant ones, the rest become zeros.
// Counts are never negative; one that is gets its magnitude laid out and "-"
// in front of the whole text, so that it cannot pass for a count.
std::string formatGroupedCount(std::int64_t count);

// An operating-system error code with one blank in front: 5 -> " 5".
std::string formatErrorCode(std::uint32_t code);
