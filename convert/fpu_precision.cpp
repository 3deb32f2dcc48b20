// Sets the x87 control word that every computing thread needs. The extended
// format only carries its 64-bit significand while the precision control says
// so; a thread that Windows left at 53 bits would round 36012.623 - 36000.123
// to 12.5 instead of 12.500000000000409.
//
// The scope gives the caller its word back rather than leaving the program's:
// the main thread's handlers are also called from within the message loops of
// others (the save dialog with its shell extensions, a message box), and code
// that chose 53 bits or trapping on a zero divide goes on computing after we
// return. Nothing of ours relies on the word left behind, since every handler
// that computes sets it again at its entry.
#include "convert/fpu_precision.h"

namespace {
// Precision control 64 bits (bits 8-9 = 11), rounding to nearest (bits 10-11
// = 00), all six exceptions masked (bits 0-5 set), bit 6 reserved as 1.
constexpr unsigned short extendedControlWord = 0x037F;

void loadControlWord(unsigned short controlWord) {
    __asm__ volatile("fldcw %0" : : "m"(controlWord) : "memory");
}

// Exception flags left set raise their exception as soon as a word that
// unmasks them is loaded: the caller's flags when ours is, ours (a zero
// divide, an inexact quotient) when the caller's comes back. The caller's
// flags are dropped, so a pending one cannot fire inside our arithmetic.
void clearExceptionFlags() {
    __asm__ volatile("fnclex" : : : "memory");
}
}  // namespace

void useExtendedPrecision() {
    loadControlWord(extendedControlWord);
}

void clearX87State() {
    unsigned short controlWord = 0;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord) : : "memory");
    // fninit clears the flags and marks every register empty, but keeps what
    // the registers held: the eight zeros pushed between two of them
    // overwrite that. It also loads 0x037F, so the thread's word comes back.
    __asm__ volatile(
        "fninit\n\t"
        "fldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\t"
        "fninit"
        :
        :
        : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    loadControlWord(controlWord);
}

ExtendedPrecisionScope::ExtendedPrecisionScope() : callerControlWord(0) {
    __asm__ volatile("fnstcw %0" : "=m"(callerControlWord) : : "memory");
    clearExceptionFlags();
    loadControlWord(extendedControlWord);
}

ExtendedPrecisionScope::~ExtendedPrecisionScope() {
    clearExceptionFlags();
    loadControlWord(callerControlWord);
}
