// Sets the x87 control word that every computing thread needs. The extended
// format only carries its 64-bit significand while the precision control says
// so; a thread that Windows left at 53 bits would round 36012.623 - 36000.123
// to 12.5 instead of 12.500000000000409.
#include "convert/fpu_precision.h"

namespace {
// Precision control 64 bits (bits 8-9 = 11), rounding to nearest (bits 10-11
// = 00), all six exceptions masked (bits 0-5 set), bit 6 reserved as 1.
constexpr unsigned short extendedControlWord = 0x037F;
}

void useExtendedPrecision() {
    unsigned short controlWord = extendedControlWord;
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}
