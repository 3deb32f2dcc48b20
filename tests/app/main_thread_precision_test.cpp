// The callback's arithmetic under the x87 words that foreign code on the main
// thread leaves behind: shell extensions of the save dialog, printer drivers
// and input methods can load 53- or 24-bit precision or unmask exceptions.
// Each message is delivered with such a word loaded, and what the callback
// computes must be what it computes under the program's own word, without a
// floating-point exception, and the foreign word must be back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <cstdint>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/controls.h"
#include "app/main_dialog.h"
#include "engine/shared_state.h"
#include "engine/worker_launch.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fpu_control.h"
#include "tests/support/message_boxes.h"
#include "tests/support/worker_end.h"

namespace {
struct ForeignWord {
    unsigned short controlWord;
    const char* what;
};

const ForeignWord foreignWords[] = {
    {extendedPrecisionControlWord, "the program's own word"},
    {doublePrecisionControlWord, "53-bit precision"},
    {0x007F, "24-bit precision"},
    {0x037B, "zero divide unmasked"},
};

// Floating-point exceptions raised in this thread since the handler was set.
int floatExceptions = 0;
DWORD firstFloatException = 0;

bool isFloatException(DWORD code) {
    return (code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW) ||
           code == STATUS_FLOAT_MULTIPLE_FAULTS || code == STATUS_FLOAT_MULTIPLE_TRAPS;
}

// Records the exception and lets the program go on with every exception
// masked and the flags cleared, so that the test fails with the code rather
// than the process dying.
LONG CALLBACK recordFloatException(EXCEPTION_POINTERS* exception) {
    DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (!isFloatException(code)) return EXCEPTION_CONTINUE_SEARCH;
    if (floatExceptions++ == 0) firstFloatException = code;
    CONTEXT* context = exception->ContextRecord;
#if defined(__x86_64__)
    // x86-64 keeps the x87 state only as the FXSAVE image.
    context->FltSave.ControlWord |= 0x3F;
    context->FltSave.StatusWord &= static_cast<WORD>(~0x80FFu);
#else
    context->FloatSave.ControlWord |= 0x3F;
    context->FloatSave.StatusWord &= ~0x80FFu;
    // The same two words in the FXSAVE image, which the system may restore instead.
    auto* fxsave = reinterpret_cast<WORD*>(context->ExtendedRegisters);
    fxsave[0] |= 0x3F;
    fxsave[1] &= static_cast<WORD>(~0x80FFu);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}

// A worker that ends at once, as the real one does.
DWORD WINAPI endingWorker(LPVOID) {
    endWorker();
    return 0;
}

class MainThreadPrecision : public DialogWithStandInWorker {
protected:
    MainThreadPrecision() : DialogWithStandInWorker(endingWorker) {}

    void SetUp() override {
        floatExceptions = 0;
        exceptionHandler = AddVectoredExceptionHandler(1, recordFloatException);
        DialogWithStandInWorker::SetUp();
    }

    void TearDown() override {
        DialogWithStandInWorker::TearDown();
        RemoveVectoredExceptionHandler(exceptionHandler);
    }

    // Delivers one message with the foreign word loaded, as foreign code on
    // this thread leaves it, and loads the program's word again once the
    // callback has returned; nothing in between computes.
    INT_PTR deliverUnder(unsigned short controlWord, UINT message, WPARAM wParam) {
        setControlWord(controlWord);
        INT_PTR handled = mainDialogCallback(dialog, message, wParam, 0);
        wordAfterCallback = readControlWord();
        setControlWord(extendedPrecisionControlWord);
        return handled;
    }

    // What every delivery must leave: no exception, the caller's word back.
    void expectCleanReturn(const ForeignWord& word) {
        EXPECT_EQ(floatExceptions, 0) << "exception 0x" << std::hex << firstFloatException;
        EXPECT_EQ(wordAfterCallback, word.controlWord) << "the caller's word was not restored";
        floatExceptions = 0;
    }

    PVOID exceptionHandler = nullptr;
    unsigned short wordAfterCallback = 0;
};

BarMessage position(int bar, WPARAM value) { return {bar, PBM_SETPOS, value, 0}; }
}  // namespace

TEST_F(MainThreadPrecision, startCapturesTheLimitAndItsRoot) {
    struct StartCase {
        const char* limitText;
        std::int64_t limit;
        std::int64_t sqrtLimit;
    };
    // 10^17 - 1 needs 57 bits; 123456789 needs 27.
    const StartCase cases[] = {
        {"99999999999999999", 99999999999999999, 316227766},
        {"123456789", 123456789, 11111},
    };
    for (const ForeignWord& word : foreignWords) {
        for (const StartCase& start : cases) {
            SCOPED_TRACE(testing::Message() << word.what << ", " << start.limitText);
            SetWindowTextA(GetDlgItem(dialog, IDC_TXT_LIMIT), start.limitText);
            EXPECT_EQ(deliverUnder(word.controlWord, WM_COMMAND,
                                   MAKEWPARAM(IDC_BTN_START, BN_CLICKED)), 1);
            expectCleanReturn(word);
            EXPECT_EQ(limit, start.limit);
            EXPECT_EQ(sqrtLimit, start.sqrtLimit);
            ASSERT_TRUE(workerEndedWithin(10000)) << "the stand-in worker did not end";
            mainDialogCallback(dialog, WM_TIMER, 0, 0);  // concludes the job
        }
    }
}

TEST_F(MainThreadPrecision, tickSendsTheBarPercentages) {
    struct Progress {
        JobState state;
        std::int64_t cursor;
        std::int64_t divisor;  // sqrtLimit while sieving, limit while pairing
        int bar;
        WPARAM position;
    };
    // 100 times each cursor of the first two rows is exact only in 64 bits.
    const Progress cases[] = {
        {Sieving, 99999999, 100000000, IDC_PRG_SIEVE, 99},
        {Pairing, 99999999999999999, 100000000000000000, IDC_PRG_PAIRS, 99},
        {Pairing, 50000000, 100000000, IDC_PRG_PAIRS, 50},
        {Sieving, 30, 0, IDC_PRG_SIEVE, 0},  // zero divisor
    };
    for (const ForeignWord& word : foreignWords) {
        for (const Progress& progress : cases) {
            SCOPED_TRACE(testing::Message() << word.what << ", " << progress.cursor << " / "
                                            << progress.divisor);
            jobState.store(progress.state);
            bool sieving = progress.state == Sieving;
            sieveCursor.store(sieving ? progress.cursor : 0);
            sqrtLimit = sieving ? progress.divisor : 0;
            pairCursor.store(sieving ? 0 : progress.cursor);
            limit = sieving ? 0 : progress.divisor;
            barMessages.clear();
            EXPECT_EQ(deliverUnder(word.controlWord, WM_TIMER, 0), 1);
            expectCleanReturn(word);
            EXPECT_EQ(barMessages, std::vector<BarMessage>{position(progress.bar, progress.position)});
        }
    }
}

TEST_F(MainThreadPrecision, conclusionTextsAreExact) {
    struct Result {
        double seconds;
        std::int64_t limit;
        const char* text;
    };
    const Result results[] = {
        {0, 100000000, "Celkové množství dvojic je:    440 312\r\n0s, (9.99999999999999E+998/s)."},
        {12.5, 100000000, "Celkové množství dvojic je:    440 312\r\n12.5s, (8000000/s)."},
        {1E-12, 100000000, "Celkové množství dvojic je:    440 312\r\n.000000000001s, (1E+20/s)."},
        // At 53 bits the rate would read 88684522.8919419.
        {80.06455261254119, 7100486649,
         "Celkové množství dvojic je:    440 312\r\n80.0645526125412s, (88684522.891942/s)."},
    };
    for (const ForeignWord& word : foreignWords) {
        for (const Result& result : results) {
            SCOPED_TRACE(testing::Message() << word.what << ", " << result.seconds << " s");
            simulateEndedWorker(Finished);
            pairCount.store(440312);
            elapsedSeconds = result.seconds;
            limit = result.limit;
            AnsweredBox box;
            HANDLE watcher = watchForBox("Výsledek:", 10000, &box);
            EXPECT_EQ(deliverUnder(word.controlWord, WM_TIMER, 0), 1);
            joinBoxWatcher(watcher);
            expectCleanReturn(word);
            EXPECT_TRUE(box.found);
            EXPECT_EQ(box.text, result.text);
        }
        SCOPED_TRACE(word.what);
        simulateEndedWorker(Pairing);
        EXPECT_EQ(deliverUnder(word.controlWord, WM_TIMER, 0), 1);
        expectCleanReturn(word);
        EXPECT_EQ(textOf(dialog), std::string(appTitle) + " - Přerušeno (2)");
    }
}
