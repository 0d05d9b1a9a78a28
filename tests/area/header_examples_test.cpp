// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The examples in number_text.h are the documentation of the rules: each must be true.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <type_traits>

#include "area/number_text.h"

namespace {

// The whole of `text` as a number, or false. libc++ 14 (the WebAssembly build's) reads no
// floating point with from_chars; its C library has the C locale alone, so strtod reads the same.
template <typename Number>
bool ReadWhole(const std::string& text, Number& value) {
#if defined(__cpp_lib_to_chars)
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return parsed.ec == std::errc{} && parsed.ptr == text.data() + text.size();
#else
    char* end = nullptr;
    if constexpr (std::is_same_v<Number, float>) {
        value = std::strtof(text.c_str(), &end);
    } else {
        value = std::strtod(text.c_str(), &end);
    }
    return !text.empty() && end == text.data() + text.size();
#endif
}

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
            ASSERT_TRUE(ReadWhole(e, expected)) << "not a number: " << line;
            ASSERT_TRUE(actual.has_value()) << line;
            EXPECT_EQ(expected, *actual) << line;
        } else if (std::regex_match(line, m, writeExample)) {
            ++writes;
            float value = 0;
            const std::string v = m[1].str();
            ASSERT_TRUE(ReadWhole(v, value)) << "not a number: " << line;
            EXPECT_EQ(m[2].str(), tavrel::TextFromSingle(value)) << line;
        }
    }
    // Guards the parser above: a changed comment layout must not silently check nothing.
    EXPECT_GT(reads, 0);
    EXPECT_GT(writes, 0);
}

}  // namespace
