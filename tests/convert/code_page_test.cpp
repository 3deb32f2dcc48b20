#include <gtest/gtest.h>
#include <windows.h>

// Texts are Windows-1250 bytes and reach the screen through the ANSI calls; a
// process under another code page would garble them, so this fails loudly.
TEST(CodePage, processRunsUnderWindows1250) {
    EXPECT_EQ(GetACP(), 1250u) << "run Wine under a Czech locale (LANG=cs_CZ.UTF-8)";
}
