// How a test replaces a seam (engine/seams.h, convert/seams.h, app/seams.h)
// and gives it back, whatever way the test ends.
#pragma once

// Points a seam at a replacement for the guard's lifetime, then back.
template <typename Pointer>
class SeamGuard {
public:
    SeamGuard(Pointer& replaced, Pointer replacement) : seam(replaced), saved(replaced) {
        seam = replacement;
    }
    ~SeamGuard() { seam = saved; }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;

private:
    Pointer& seam;
    Pointer saved;
};
