// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The rules must not change with the process locale: a German user's C library reads and writes
// "," as the decimal point, the rules never do.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>

#include "area/number_text.h"

// glibc keeps the locale search path that setlocale() builds from LOCPATH for the life of the
// process; LeakSanitizer would report it at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:argz_add_sep\n";
}

namespace {

#ifdef _WIN32
constexpr const char* kGerman = "German_Germany.1252";  // the C runtime's name for it
#else
constexpr const char* kGerman = "de_DE.UTF-8";  // ctest compiles it into LOCPATH
#endif

// Puts the German locale in force for one test and the C locale back after it, whether the test
// passed or not, so that no later test in the program runs German.
class ProcessLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(nullptr, std::setlocale(LC_ALL, kGerman)) << "no " << kGerman << " locale";
#ifndef _WIN32
        std::locale::global(std::locale(kGerman));  // libstdc++ on Windows has only "C"
#endif
    }
    void TearDown() override {
#ifndef _WIN32
        std::locale::global(std::locale::classic());
#endif
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(ProcessLocale, ChangesNothing) {
    // The fixture works: the C library now reads a comma as the decimal point.
    ASSERT_EQ(2.5, std::strtod("2,5", nullptr));

    EXPECT_EQ(2.5, tavrel::NumberFromText("2.5"));
    EXPECT_EQ(2.0, tavrel::NumberFromText("2,5"));
    EXPECT_EQ("7.5", tavrel::TextFromSingle(7.5f));
    EXPECT_EQ("1.234568E+07", tavrel::TextFromSingle(12345678.0f));
    EXPECT_EQ("7,5", tavrel::TextFromSingle(7.5f, ","));
}

}  // namespace
