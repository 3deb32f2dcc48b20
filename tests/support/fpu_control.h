// Reads and sets the x87 control word, so that tests can leave a thread the
// way Windows leaves it (53-bit precision) before the program sets it up, or
// the way foreign code on the main thread may leave it; and reads and clears
// the exception flags of the status word.
#pragma once

constexpr unsigned short doublePrecisionControlWord = 0x027F;
constexpr unsigned short extendedPrecisionControlWord = 0x037F;

inline void setControlWord(unsigned short controlWord) {
    __asm__ volatile("fldcw %0" : : "m"(controlWord));
}

inline unsigned short readControlWord() {
    unsigned short controlWord = 0;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    return controlWord;
}

// The six exception flags of the status word (bits 0-5), read without waiting
// for a pending exception.
inline unsigned short readExceptionFlags() {
    unsigned short statusWord = 0;
    __asm__ volatile("fnstsw %0" : "=m"(statusWord));
    return statusWord & 0x3F;
}

inline void clearExceptionFlags() {
    __asm__ volatile("fnclex");
}
