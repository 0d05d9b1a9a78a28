// The examples in number_text.h are the documentation of the rules: each must be true.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <string>

#include "area/number_text.h"

namespace {

TEST(HeaderExamples, AreTrue) {
    std::ifstream header(TAVREL_NUMBER_TEXT_HEADER);
    ASSERT_TRUE(header) << TAVREL_NUMBER_TEXT_HEADER;
    const std::regex readExample(R"re(^//\s+read "([^"]*)"\s+-> (\S+)$)re");
    const std::regex writeExample(R"re(^//\s+write (\S+)\s+-> "([^"]*)"$)re");
    int reads = 0, writes = 0;
    std::string line;
    std::smatch m;
    while (std::getline(header, line)) {
        if (std::regex_match(line, m, readExample)) {
            ++reads;
            const auto actual = tavrel::NumberFromText(m[1].str());
            if (m[2] == "overflow") {
                EXPECT_FALSE(actual.has_value()) << line;
                continue;
            }
            double expected = 0;
            const std::string e = m[2].str();
            const auto parsed = std::from_chars(e.data(), e.data() + e.size(), expected);
            ASSERT_TRUE(parsed.ec == std::errc{} && parsed.ptr == e.data() + e.size())
                << "not a number: " << line;
            ASSERT_TRUE(actual.has_value()) << line;
            EXPECT_EQ(expected, *actual) << line;
        } else if (std::regex_match(line, m, writeExample)) {
            ++writes;
            float value = 0;
            const std::string v = m[1].str();
            const auto parsed = std::from_chars(v.data(), v.data() + v.size(), value);
            ASSERT_TRUE(parsed.ec == std::errc{} && parsed.ptr == v.data() + v.size())
                << "not a number: " << line;
            EXPECT_EQ(m[2].str(), tavrel::TextFromSingle(value)) << line;
        }
    }
    // Guards the parser above: a changed comment layout must not silently check nothing.
    EXPECT_GT(reads, 0);
    EXPECT_GT(writes, 0);
}

}  // namespace
