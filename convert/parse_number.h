// The rule by which the text of the limit box becomes a number.
#pragma once

#include <string_view>

// Reads a decimal number (optional sign, one optional point, optional exponent)
// or a radix number introduced by "&" after leading blanks, tabs and line feeds;
// stops at the first character that does not fit. Never fails: no number is 0.
long double parseNumber(std::string_view text);
