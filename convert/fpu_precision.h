// The x87 unit computes with a 64-bit significand only while its precision
// control says so. Windows leaves threads at 53 bits, Linux at 64, so every
// thread that computes calls this at its entry.
#pragma once

// Sets 64-bit precision, rounding to nearest and all exceptions masked.
void useExtendedPrecision();
