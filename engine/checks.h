// Checks of the invariants whose breach would corrupt memory or let two
// workers share the globals: a bitmap index within the bitmap, a scan that
// stays inside it, a worker that Start has claimed. TWINPRIMES_ASSERT is on
// where TWINPRIMES_CHECKS is defined: in Debug builds (CMakeLists.txt) and in
// the sanitized native test programs (cmake/project-targets.cmake). In
// Release and in the plain RelWithDebInfo trees of the tests and benchmarks
// it compiles to nothing, so the hot loops pay nothing for it.
#pragma once

#ifdef TWINPRIMES_CHECKS
#include <cstdio>
#include <cstdlib>

// Names the failed check and where it is, then ends the process at once.
[[noreturn]] inline void failedCheck(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

#define TWINPRIMES_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : failedCheck(#condition, __FILE__, __LINE__))
#else
// Not evaluated: only its type is taken.
#define TWINPRIMES_ASSERT(condition) static_cast<void>(sizeof(condition))
#endif
