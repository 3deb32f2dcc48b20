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

// The x87 unit as fxsave stores it, which leaves the unit as it was: the
// control word (bytes 0-1), the status word (2-3), one bit per register in
// use (byte 4), the last instruction and operand (6-23), and the eight
// registers, sixteen bytes each from byte 32 on.
struct X87Image {
    alignas(16) unsigned char bytes[512];
};

inline X87Image saveX87Unit() {
    X87Image image{};
    __asm__ volatile("fxsave %0" : "=m"(image.bytes));
    return image;
}
