// Reads and sets the x87 control word, so that tests can leave a thread the
// way Windows leaves it (53-bit precision) before the program sets it up.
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
