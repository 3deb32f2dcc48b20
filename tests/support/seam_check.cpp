// After each test every seam of the program must hold its program value
// again: a test that leaves one replaced fails, and the seam is put back, so
// that the tests after it run against the program's own functions. The
// program values are the ones the seams hold before the first test (a
// system function's address read here may differ from the one the program's
// initializer took, through an import stub). The seams come from the lists
// of the folders whose seams.cpp the test program holds (engine/seam_list.h
// and its like): the build finds those folders in the program's sources and
// libraries and defines TWINPRIMES_HOLDS_<FOLDER>_SEAMS for each
// (cmake/project-targets.cmake), so no seam of a held list can be missed.
// (Weak references, null where a seam is missing, would need no build help,
// but x86-64 mingw reaches them through .refptr stubs that the linker cannot
// leave unresolved.)
#include "tests/support/seam_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/seams.h"
#include "convert/seams.h"
#include "engine/seams.h"

namespace {
class HeldSeam {
public:
    virtual ~HeldSeam() = default;
    virtual void expectProgramValue() = 0;
};

template <typename Pointer>
class HeldSeamOf : public HeldSeam {
public:
    HeldSeamOf(const char* seamName, Pointer& heldSeam)
        : name(seamName), seam(heldSeam), programValue(heldSeam) {}

    void expectProgramValue() override {
        if (seam == programValue) return;
        ADD_FAILURE() << "the test left " << name << " replaced (it is put back now)";
        seam = programValue;
    }

private:
    const char* name;
    Pointer& seam;
    Pointer programValue;
};

std::vector<std::unique_ptr<HeldSeam>> heldSeams;

template <typename Pointer>
void hold(const char* name, Pointer& seam) {
    heldSeams.push_back(std::make_unique<HeldSeamOf<Pointer>>(name, seam));
}

void holdTheProgramsSeams() {
#define SEAM(type, name, programValue) hold(#name, name);
#ifdef TWINPRIMES_HOLDS_APP_SEAMS
#include "app/seam_list.h"
#endif
#ifdef TWINPRIMES_HOLDS_CONVERT_SEAMS
#include "convert/seam_list.h"
#endif
#ifdef TWINPRIMES_HOLDS_ENGINE_SEAMS
#include "engine/seam_list.h"
#endif
#undef SEAM
}

class SeamCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (const auto& seam : heldSeams)
            seam->expectProgramValue();
    }
};
}  // namespace

void checkSeamsAfterEachTest() {
    holdTheProgramsSeams();
    // GoogleTest tells a test's end to its listeners last first: appended
    // after the printer of results, the check comes before it, so that a
    // test failed here reads as failed.
    testing::UnitTest::GetInstance()->listeners().Append(new SeamCheck);
}
