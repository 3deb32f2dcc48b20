// The x87 unit computes with a 64-bit significand only while its precision
// control says so. Windows leaves threads at 53 bits, Linux at 64, so every
// thread that computes calls useExtendedPrecision at its entry; code of others
// that runs on the main thread (shell extensions, printer drivers, input
// methods) may load another word later, so the main thread's handlers hold an
// ExtendedPrecisionScope while they compute.
//
// Both hold 64-bit precision across the system calls they make. On x64 the
// control word is nonvolatile, and a caller that changed it is to give a
// callee the standard word (0x027F) unless the callee expects ours. Ours
// (0x037F) differs from it only in the precision field: both mask every
// exception and round to nearest, so no callee can trap or round another way
// under it. The precision field governs x87 arithmetic alone, which x64 code
// does only for an 80-bit long double; the system's code and every MSVC-built
// module compute in SSE, whose word we never change, and mingw-w64's runtime
// resets the unit to 0x037F itself (its _fpreset), the word GCC-built code is
// made for. Every callee gives the word back as it found it, so ours is still
// loaded after each call.
#pragma once

// Sets 64-bit precision, rounding to nearest and all exceptions masked.
void useExtendedPrecision();

// Empties the x87 unit and keeps its control word: no flag, every register
// empty and zero. Under the word of useExtendedPrecision that is the unit's
// initial state. Under Wine every system call saves the unit with the rest
// of the processor's state and loads it back, and the compacted save that
// Wine uses skips a unit in that state: the report's requests, millions of
// calls, took about 1 % less so. Any x87 arithmetic after it leaves the
// state again; it changes no value computed after it.
void clearX87State();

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
