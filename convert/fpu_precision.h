// The x87 unit computes with a 64-bit significand only while its precision
// control says so. Windows leaves threads at 53 bits, Linux at 64, so every
// thread that computes calls useExtendedPrecision at its entry; code of others
// that runs on the main thread (shell extensions, printer drivers, input
// methods) may load another word later, so the main thread's handlers hold an
// ExtendedPrecisionScope while they compute.
#pragma once

// Sets 64-bit precision, rounding to nearest and all exceptions masked.
void useExtendedPrecision();

// For its lifetime the thread computes at 64-bit precision, rounding to
// nearest, all exceptions masked, whatever word it had; at its end the
// thread has its own word back, with no exception flag pending.
class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope();
    ~ExtendedPrecisionScope();
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

private:
    unsigned short callerControlWord;  // the word at entry, loaded again at the end
};
