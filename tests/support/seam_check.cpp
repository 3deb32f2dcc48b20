// After each test every seam of the program must hold its program value
// again: a test that leaves one replaced fails, and the seam is put back, so
// that the tests after it run against the program's own functions. The
// program values are the ones the seams hold before the first test (a
// system function's address read here may differ from the one the program's
// initializer took, through an import stub). Which seams a test program
// holds is told by the build (twinprimes_test), from the sources and
// libraries it is made of.
#include "tests/support/seam_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#if defined(TWINPRIMES_ENGINE_SEAMS) || defined(TWINPRIMES_ENGINE_WIN32_SEAMS)
#include "engine/seams.h"
#endif
#ifdef TWINPRIMES_CONVERT_WIN32_SEAMS
#include "convert/seams.h"
#endif
#ifdef TWINPRIMES_APP_SEAMS
#include "app/seams.h"
#endif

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
#if defined(TWINPRIMES_ENGINE_SEAMS) || defined(TWINPRIMES_ENGINE_WIN32_SEAMS)
    hold("afterSieveBatchSeam", afterSieveBatchSeam);
    hold("segmentSizesSeam", segmentSizesSeam);
#ifdef _WIN32
    hold("readProcessorInformationSeam", readProcessorInformationSeam);
#endif
#endif
#ifdef TWINPRIMES_ENGINE_WIN32_SEAMS
    hold("readLocalTimeSeam", readLocalTimeSeam);
    hold("showFailureSeam", showFailureSeam);
    hold("deleteFileSeam", deleteFileSeam);
    hold("createFileSeam", createFileSeam);
    hold("flushViewSeam", flushViewSeam);
    hold("pauseBeforeRetrySeam", pauseBeforeRetrySeam);
    hold("createThreadSeam", createThreadSeam);
#endif
#ifdef TWINPRIMES_CONVERT_WIN32_SEAMS
    hold("writeFileSeam", writeFileSeam);
#endif
#ifdef TWINPRIMES_APP_SEAMS
    hold("workerThreadBodySeam", workerThreadBodySeam);
#endif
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
