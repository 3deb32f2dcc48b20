#include "tests/e2e/result_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {
// The result box's second line: the seconds and the rate as plain number
// texts (digits, maybe a point, maybe an exponent; no grouping, no blanks).
const std::regex secondsAndRate(
    R"((-?(?:\d+(?:\.\d+)?|\.\d+)(?:E[-+]\d+)?)s, \((-?(?:\d+(?:\.\d+)?|\.\d+)(?:E[-+]\d+)?)/s\)\.)");
}  // namespace

void expectResultText(const std::string& text, const std::string& groupedCount) {
    std::size_t lineEnd = text.find("\r\n");
    ASSERT_NE(lineEnd, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, lineEnd), "Celkové množství dvojic je: " + groupedCount);
    std::smatch numbers;
    std::string second = text.substr(lineEnd + 2);
    ASSERT_TRUE(std::regex_match(second, numbers, secondsAndRate)) << second;
    double seconds = std::strtod(numbers[1].str().c_str(), nullptr);
    EXPECT_GT(seconds, 0.0) << second;
    EXPECT_LT(seconds, 60.0) << second;
}
