#include <gtest/gtest.h>

#include <string>

// The sources are UTF-8; the compiler must store the texts as Windows-1250.
TEST(TextBytes, czechLiteralIsWindows1250) {
    const std::string text = "Výsledek:";
    EXPECT_EQ(text, std::string("\x56\xFD\x73\x6C\x65\x64\x65\x6B\x3A"));
    const std::string title = "Prvočísla lišící se o 2";
    EXPECT_EQ(title, std::string("Prvo\xE8\xEDsla li\x9A\xED\x63\xED se o 2"));
}
