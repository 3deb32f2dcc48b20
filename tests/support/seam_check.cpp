// After each test every seam of the program must hold its program value
// again: a test that leaves one replaced fails, and the seam is put back, so
// that the tests after it run against the program's own functions. The
// program values are the ones the seams hold before the first test (a
// system function's address read here may differ from the one the program's
// initializer took, through an import stub). The seams come from each
// folder's list (engine/seam_list.h and its like), each referred to weakly:
// a seam is held when the test program holds its definition, its folder's
// seams.cpp, and its address is null otherwise. So no seam of a list can be
// missed, and no build has to tell which folders' seams a program holds.
#include "tests/support/seam_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/seams.h"
#include "convert/seams.h"
#include "engine/seams.h"

#define SEAM(type, name, programValue) extern type name __attribute__((weak));
#include "app/seam_list.h"
#include "convert/seam_list.h"
#include "engine/seam_list.h"
#undef SEAM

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

// A seam whose definition the program lacks has a null address.
template <typename Pointer>
void holdIfDefined(const char* name, Pointer* seam) {
    if (seam != nullptr) hold(name, *seam);
}

void holdTheProgramsSeams() {
#define SEAM(type, name, programValue) holdIfDefined(#name, &name);
#include "app/seam_list.h"
#include "convert/seam_list.h"
#include "engine/seam_list.h"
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
