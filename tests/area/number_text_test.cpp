// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "area/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

namespace {

using tavrel::MultiplySingles;
using tavrel::NarrowToSingle;
using tavrel::NumberFromText;
using tavrel::TextFromSingle;

// What the tables below expect where a number is out of range. It is kept apart from 0, which
// NumberFromText gives for a text without a number and for a value too small to hold.
constexpr std::optional<double> kOverflow = std::nullopt;

// Compares bit patterns, so that -0 and 0 differ.
::testing::AssertionResult SameDouble(std::optional<double> expected,
                                      std::optional<double> actual) {
    // Two overflows are equal, and an overflow never equals a number. Once has_value() agrees on
    // both sides, testing `expected` alone guards both dereferences.
    if (expected.has_value() == actual.has_value() &&
        (!expected ||
         std::bit_cast<std::uint64_t>(*expected) == std::bit_cast<std::uint64_t>(*actual))) {
        return ::testing::AssertionSuccess();
    }
    // %a writes the double exactly, in hexadecimal, so two neighbours that differ in the last bit
    // do not look alike in the failure message.
    auto show = [](std::optional<double> v) {
        if (!v) return std::string("overflow");
        char b[64];
        std::snprintf(b, sizeof b, "%a", *v);
        return std::string(b);
    };
    return ::testing::AssertionFailure()
           << "expected " << show(expected) << ", got " << show(actual);
}

// One row of a reading table. `text` is a std::string and not a char pointer because a row may
// hold a NUL in the middle, which would otherwise cut it short; `expected` without a value means
// overflow.
struct ReadCase {
    std::string text;
    std::optional<double> expected;
    const char* why;
};

// Runs a table through NumberFromText. It uses EXPECT, so one wrong row does not hide those after
// it, and the message gives the text and the reason since the line reported is the same for all
// rows.
void ExpectReads(std::span<const ReadCase> cases) {
    for (const auto& c : cases) {
        EXPECT_TRUE(SameDouble(c.expected, NumberFromText(c.text)))
            << '"' << c.text << "\": " << c.why;
    }
}

// The rules pinned here: spaces, tabs and line feeds are dropped wherever they stand, then the
// longest start that forms a number is read and the rest ignored. "1 . 5 e 2" becomes 1.5e2, so
// 150; "1e+" has no exponent digits, so only the 1 counts. Overflow is judged by the whole value
// and not by the exponent alone: 0.00001e309 is 1e304 and fits, and 100000e-328 is 1e-323, which
// is not yet zero.
TEST(NumberFromText, ReadsTheLongestLeadingNumber) {
    // Some literals are split in two on purpose. A \x escape takes every hex digit that follows,
    // so "\xA0" and "5" must stay apart, and "\0" directly before 7 would be read as the octal
    // escape \07. The length 3 given with the NUL row keeps the 7 behind the NUL in the text.
    const ReadCase cases[] = {
        {"", 0.0, "empty"},
        {"abc", 0.0, "no number"},
        {"  12  ", 12.0, "blanks around"},
        {"1 2", 12.0, "blank inside"},
        {" 1 615 ", 1615.0, "thousands typed with spaces"},
        {"1\t2\n3", 123.0, "tab and line feed are blanks too"},
        {"- 7", -7.0, "blank after the sign"},
        {"1 . 5 e 2", 150.0, "blanks everywhere"},
        {"1\r2", 1.0, "carriage return is not a blank"},
        {"\xC2\xA0"
         "5",
         0.0, "no-break space is not a blank"},
        {"1\xC2\xA0"
         "5",
         1.0, "no-break space ends the number"},
        {"\xD9\xA3", 0.0, "Arabic-Indic digit is no digit"},
        {std::string("5\0"
                     "7",
                     3),
         5.0, "NUL ends the number"},
        {"3.5cm", 3.5, "unit after"},
        {"3 cm", 3.0, "unit after a blank"},
        {"1,5", 1.0, "comma ends it"},
        {"$5", 0.0, "currency sign first"},
        {".5", 0.5, "point first"},
        {"5.", 5.0, "point last"},
        {"-.5", -0.5, "sign then point"},
        {"+3", 3.0, "plus sign"},
        {"+-3", 0.0, "two signs"},
        {"-", 0.0, "sign alone"},
        {".", 0.0, "point alone"},
        {"-.e5", 0.0, "no digit at all"},
        {"1.2.3", 1.2, "second point ends it"},
        {"-7", -7.0, "negative"},
        {"-0", -0.0, "negative zero stays negative"},
        {"2.5E3", 2500.0, "exponent"},
        {"2.5e-3", 0.0025, "small exponent"},
        {"1.e5", 1e5, "point before the exponent"},
        {"1e", 1.0, "exponent letter alone"},
        {"1e+", 1.0, "exponent sign without digits"},
        {"1E+0 2", 100.0, "blank inside the exponent is removed"},
        {"1d5", 1.0, "only E begins an exponent"},
        {"0x1F", 0.0, "C hex is not a number here"},
        {"inf", 0.0, "no infinity"},
        {"nan", 0.0, "no NaN"},
        {"-infinity", 0.0, "no signed infinity"},
        {"0e999999999999", 0.0, "zero with a huge exponent is zero, not overflow"},
        {"1E-400", 0.0, "too small rounds to zero, no overflow"},
        {"-1E-400", -0.0, "too small, negative"},
        {"4e-320", 4e-320, "subnormal double"},
        {"2.4703282292062328e-324", 0x1p-1074, "just above half the least subnormal"},
        {"2.4703282292062327e-324", 0.0, "just below it"},
        {"1E400", kOverflow, "beyond the doubles"},
        {"-1E400", kOverflow, "beyond the doubles, negative"},
        {"1.7976931348623157e308", 1.7976931348623157e308, "largest double"},
        {"1.7976931348623159e308", kOverflow, "rounds to infinity"},
        {"1e99999999999999999999999", kOverflow, "exponent beyond any integer"},
        {"0.00001e309", 1e304, "leading zeros count against the exponent"},
        {"100000e-328", 1e-323, "integer digits count for the exponent"},
    };
    ExpectReads(cases);
}

// Above 2^53 = 9007199254740992 the doubles are 2 apart, so an odd integer there lies exactly
// between two of them and goes to the one with the even last bit: ...993 down to ...992, ...995 up
// to ...996. Any digit other than zero behind ...993, however far, puts it above the middle and
// gives ...994.
TEST(NumberFromText, RoundsCorrectlyAtHardCases) {
    const ReadCase cases[] = {
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022, "largest subnormal boundary"},
        {"2.2250738585072012e-308", 0x1p-1022, "least normal"},
        {"9007199254740993", 0x1p+53, "tie between 2^53 and 2^53+2, to even"},
        {"9007199254740995", 0x1.0000000000002p+53, "tie, to even upward"},
        {"9007199254740993.0000000000000000000000000000001", 0x1.0000000000001p+53,
         "a far digit breaks the tie"},
        {"0.1", 0.1, "not exact in binary"},
        {"1.1", 1.1, "not exact in binary"},
        {"7.2057594037927933e16", 72057594037927936.0, "near a power of two"},
    };
    ExpectReads(cases);
}

// Length alone must neither change a value nor make it fail, so a reader that keeps only a fixed
// number of digits or characters does not pass.
TEST(NumberFromText, LongTexts) {
    // A digit past the first 768 significant ones still decides a tie.
    const std::string half = "9007199254740993." + std::string(1'000'000, '0');
    // With nothing but zeros behind the point this is still the exact tie, which goes to the even
    // 2^53; the one digit added in the next check lifts it to the next double.
    EXPECT_TRUE(SameDouble(0x1p+53, NumberFromText(half)));
    EXPECT_TRUE(SameDouble(0x1.0000000000001p+53, NumberFromText(half + "1")));
    EXPECT_TRUE(SameDouble(
        3.0, NumberFromText(std::string(500'000, ' ') + "3" + std::string(500'000, ' ') + "x")));
    // Overflow and underflow reached by digits alone, with no exponent: 1 and 400 zeros is 1E+400,
    // too large, while the next text is 1E-401, which becomes 0 and is no overflow.
    EXPECT_TRUE(SameDouble(kOverflow, NumberFromText("1" + std::string(400, '0'))));
    EXPECT_TRUE(SameDouble(0.0, NumberFromText("0." + std::string(400, '0') + "1")));
    // A million leading zeros do not widen a hex number: FFFF is still taken as 16 bits, so -1.
    EXPECT_TRUE(SameDouble(-1.0, NumberFromText("&H" + std::string(1'000'000, '0') + "FFFF")));
}

TEST(NumberFromText, NumbersAcrossTheInlineBufferEdge) {
    // A blank inside a number makes the reader copy its characters, into 64 inline bytes and to
    // the heap beyond them. Every length from 60 to 70 characters, with the blank in each place
    // that starts the copy at a different moment, must read as the same number without its
    // blank (which the reader only views in place, never copies).
    const struct {
        // Not used where `beforeExponent` is set; the 0 in that row only fills the place.
        std::size_t at;  // where the blank goes, from the start (or, if `beforeExponent`, the
                         // exponent letter's index)
        bool beforeExponent;
        const char* why;
    } placements[] = {
        {0, false, "leading: the number is still viewed in place"},
        {1, false, "after the first digit: almost all of it copied"},
        {32, false, "in the middle"},
        {63, false, "just before the 64th character"},
        {64, false, "just after it"},
        {0, true, "before the exponent letter, which then forces the copy"},
    };
    // The lengths run from below to above the 64 bytes, so that the edge falls before, at and
    // after the end of the number.
    for (std::size_t length = 60; length <= 70; ++length) {
        // Digits that are all different in a row, so that a lost or doubled one changes the value.
        std::string plain;
        // The digits run 1 to 9 and begin again: character 0 is '1', character 8 is '9', character
        // 9 is '1'.
        for (std::size_t i = 0; i < length; ++i) plain += static_cast<char>('1' + i % 9);
        // Four digits give way to the four characters of "e-12", so both forms have the same
        // length: at 64 this is 60 digits and the exponent.
        std::string withExponent = plain.substr(0, length - 4) + "e-12";
        for (const auto& p : placements) {
            const std::string& base = p.beforeExponent ? withExponent : plain;
            const std::size_t at = p.beforeExponent ? base.find('e') : p.at;
            // std::string::insert throws for a place beyond the end. Lengths 60 to 62 therefore
            // skip the places 63 and 64, and length 63 skips 64; a place equal to the length is
            // allowed and puts the blank last.
            if (at > base.size()) continue;
            std::string spaced = base;
            spaced.insert(at, " ");
            EXPECT_TRUE(SameDouble(NumberFromText(base), NumberFromText(spaced)))
                << length << " characters, blank " << p.why;
            // A bare exponent letter after the copy is cut off again.
            EXPECT_TRUE(SameDouble(NumberFromText(base), NumberFromText(spaced + "e+")))
                << length << " characters and a bare \"e+\", blank " << p.why;
        }
    }
    // The differential above must not pass by reading both texts wrongly the same way.
    EXPECT_TRUE(SameDouble(1e69, NumberFromText("1 " + std::string(69, '0'))));
    // Without its blank this text has exactly 64 characters: the sign, the 1 and 62 zeros. The one
    // above has 70.
    EXPECT_TRUE(SameDouble(-1e62, NumberFromText("-1 " + std::string(62, '0'))));
}

// The value chooses the width, not the count of digits. Up to FFFF it is taken as a signed 16-bit
// number, so &H8000 is 32768 - 65536 = -32768; from there to FFFFFFFF as a signed 32-bit one, so
// &H10000 is a positive 65536 again. Beyond that it is overflow, even for a text too long for 64
// bits, which must not wrap round to a small value. Octal follows the same limits: &O177777 is
// 65535, so -1, and &O40000000000 is 2^32.
TEST(NumberFromText, HexAndOctalWrapAtEachWidth) {
    const ReadCase cases[] = {
        {"&H1F", 31.0, "hex"},
        {"&h1f", 31.0, "lower case"},
        {"& H 1 F", 31.0, "blanks removed first"},
        {"&H7FFF", 32767.0, "largest positive 16-bit"},
        {"&H8000", -32768.0, "16-bit sign bit"},
        {"&HFFFF", -1.0, "16-bit all ones"},
        {"&H0FFFF", -1.0, "leading zero does not widen"},
        {"&H10000", 65536.0, "first 32-bit value"},
        {"&H7FFFFFFF", 2147483647.0, "largest positive 32-bit"},
        {"&H80000000", -2147483648.0, "32-bit sign bit"},
        {"&HFFFFFFFF", -1.0, "32-bit all ones"},
        {"&H100000000", kOverflow, "beyond 32 bits"},
        {"&HFFFFFFFFFFFFFFFFFFFF", kOverflow, "far beyond 64 bits"},
        {"&H1FG", 31.0, "stops at a non-digit"},
        {"&H", 0.0, "no digit"},
        {"&HG", 0.0, "no hex digit"},
        {"&O17", 15.0, "octal"},
        {"&o17", 15.0, "lower case"},
        {"&O78", 7.0, "8 is no octal digit"},
        {"&O8", 0.0, "no octal digit"},
        {"&O77777", 32767.0, "largest positive 16-bit"},
        {"&O100000", -32768.0, "16-bit sign bit"},
        {"&O177777", -1.0, "16-bit all ones"},
        {"&O200000", 65536.0, "first 32-bit value"},
        {"&O37777777777", -1.0, "32-bit all ones"},
        {"&O40000000000", kOverflow, "beyond 32 bits"},
        {"&17", 0.0, "no base letter"},
        {"&", 0.0, "ampersand alone"},
        {"&X1F", 0.0, "unknown base letter"},
        {"-&H1F", 0.0, "no sign before &H"},
        {"&H-1", 0.0, "no sign after &H"},
    };
    ExpectReads(cases);
}

// The limit is not the largest single but the middle between it and 2^128, 0x1.ffffffp+127. Below
// the middle a value comes down to the largest single; at the middle the tie goes to the even
// side, which is 2^128, and that is overflow. Ties elsewhere work alike: singles above 2^24 are 2
// apart, so 16777217 goes to 16777216 and 16777219 to 16777220. Values too small give a zero that
// keeps its sign.
TEST(NarrowToSingle, RoundsToNearestEvenAndOverflowsOnlyToInfinity) {
    constexpr float kMax = std::numeric_limits<float>::max();
    const struct {
        double value;
        std::optional<float> expected;
        const char* why;
    } cases[] = {
        {1.1, 0x1.19999ap+0f, "1.10000002384185791015625"},
        {16777217.0, 16777216.0f, "tie, to even"},
        {16777219.0, 16777220.0f, "tie, to even upward"},
        {3.4028235e38, kMax, "rounds down to the largest single"},
        {0x1.fffffefffffffp+127, kMax, "just below the halfway point"},
        {0x1.ffffffp+127, std::nullopt, "halfway to 2^128 rounds to infinity"},
        {3.40282357e38, std::nullopt, "above the halfway point"},
        {-3.5e38, std::nullopt, "negative overflow"},
        {1e300, std::nullopt, "far beyond"},
        {1e-46, 0.0f, "too small: zero"},
        {-1e-46, -0.0f, "too small, negative: negative zero"},
        {1e-45, 0x1p-149f, "least subnormal"},
        {-0.0, -0.0f, "negative zero kept"},
    };
    for (const auto& c : cases) {
        const auto actual = NarrowToSingle(c.value);
        // ASSERT and not EXPECT: the comparison below dereferences `actual`, which must hold a
        // value whenever `expected` does.
        ASSERT_EQ(c.expected.has_value(), actual.has_value()) << c.why;
        if (c.expected) {
            // Compared as bits, since == would take -0 and 0 for equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*c.expected),
                      std::bit_cast<std::uint32_t>(*actual))
                << c.why;
        }
    }
}

// The exact product of two singles has at most 48 significant bits, so a double holds it and a
// single rounding gives the result. 12345 * 6789 = 83810205 lies where singles are 8 apart and
// goes to 83810208. At the bottom, 2^-75 * 2^-75 is half of the least subnormal 2^-149 and ties to
// zero, while 1.5 * 2^-149 ties upward to 2^-148. Only a product too large has no value; one too
// small is 0.
TEST(MultiplySingles, RoundsTheExactProductOnce) {
    constexpr float kMax = std::numeric_limits<float>::max();
    const struct {
        float a, b;
        std::optional<float> expected;
        const char* why;
    } cases[] = {
        {3, 4, 12.0f, "plain"},
        {12345, 6789, 83810208.0f, "83810205 is no single"},
        {0x1.19999ap+0f, 0x1.19999ap+0f, 0x1.35c290p+0f, "1.1 * 1.1"},
        {-2, 0, -0.0f, "negative zero"},
        {kMax, 1, kMax, "largest kept"},
        {kMax, 2, std::nullopt, "overflow"},
        {1e20f, 1e20f, std::nullopt, "overflow of two moderate values"},
        {-1e20f, 1e20f, std::nullopt, "negative overflow"},
        {1e-30f, 1e-30f, 0.0f, "underflow to zero"},
        {0x1p-74f, 0x1p-75f, 0x1p-149f, "exactly the least subnormal"},
        {0x1p-75f, 0x1p-75f, 0.0f, "half the least subnormal: tie, to even zero"},
        {0x1.8p-74f, 0x1p-75f, 0x1p-148f, "one and a half subnormals: tie, to even"},
    };
    for (const auto& c : cases) {
        // The factors are singles already, so these rows test the product's rounding alone,
        // without that of reading a text.
        const auto actual = MultiplySingles(c.a, c.b);
        ASSERT_EQ(c.expected.has_value(), actual.has_value()) << c.why;
        if (c.expected) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*c.expected),
                      std::bit_cast<std::uint32_t>(*actual))
                << c.why;
        }
    }
}

// In the reasons, x is the decimal exponent of the value after rounding to seven digits. From -4
// to 6 the text is plain, otherwise it has an exponent of at least two digits. Rounding comes
// first: 9.9999995e-05 becomes 1.000000e-04, so x is -4 and the text 0.0001, while the single just
// below it stays at x = -5. Exact ties go to the even digit: 12345665 keeps its 6, 12345675 turns
// its 7 into 8.
TEST(TextFromSingle, WritesSevenDigitsPlainOrExponent) {
    const struct {
        float value;
        const char* expected;
        const char* why;
    } cases[] = {
        {12, "12", "integer"},
        {-6, "-6", "negative"},
        {0.0f, "0", "zero"},
        {-0.0f, "0", "negative zero has no sign"},
        {7.5f, "7.5", "fraction"},
        {1.21000004f, "1.21", "1.1 squared in singles"},
        {1.0f / 3, "0.3333333", "seven digits"},
        {1234567, "1234567", "largest plain integer, x = 6"},
        {12345678, "1.234568E+07", "x = 7 switches to exponent form"},
        {9999999, "9999999", "x = 6"},
        {10000000, "1E+07", "trailing zeros and point dropped"},
        {83810208, "8.381021E+07", "the area of 12345 by 6789"},
        {12345665, "1.234566E+07", "tie, to even (down)"},
        {12345675, "1.234568E+07", "tie, to even (up)"},
        {999999.9375f, "999999.9", "999999.96 as a single"},
        {1.99999988f, "2", "rounding carries through every digit at run time"},
        {0.02f, "0.02", "small plain"},
        {0.0001f, "0.0001", "x = -4, still plain"},
        {0.00012345678f, "0.0001234568", "x = -4 with seven digits"},
        {0.00001f, "1E-05", "x = -5, exponent form"},
        {9.9999995e-05f, "0.0001", "rounding carries into x = -4"},
        {9.99999902e-05f, "9.999999E-05", "the single just below the carry"},
        {1e30f, "1E+30", "exponent form without fraction"},
        {-1.5e-10f, "-1.5E-10", "negative exponent form"},
        {std::numeric_limits<float>::max(), "3.402823E+38", "largest single"},
        {-std::numeric_limits<float>::max(), "-3.402823E+38", "longest text"},
        {0x1p-149f, "1.401298E-45", "least subnormal"},
        {1.17549435e-38f, "1.175494E-38", "least normal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, TextFromSingle(c.value)) << c.why;
    }
}

// The separator is a text and not one character, so it may take several bytes. It stands only
// where a fraction follows; sign, digits and exponent are the same with any separator.
TEST(TextFromSingle, UsesTheGivenSeparator) {
    EXPECT_EQ("7,5", TextFromSingle(7.5f, ","));
    EXPECT_EQ("0,0001", TextFromSingle(0.0001f, ","));
    EXPECT_EQ("1,234568E+07", TextFromSingle(12345678, ","));
    EXPECT_EQ("12", TextFromSingle(12, ","));  // no separator where no fraction
    // The expected text is split because \xAB followed directly by 5 would be read as one longer
    // escape.
    EXPECT_EQ(
        "7\xD9\xAB"
        "5",
        TextFromSingle(7.5f, "\xD9\xAB"));  // Arabic decimal separator, 2 bytes
    // The same separator in a negative number with an exponent; here too the literal is split, as
    // both 5 and E are hex digits.
    EXPECT_EQ(
        "-1\xD9\xAB"
        "5E-10",
        TextFromSingle(-1.5e-10f, "\xD9\xAB"));
}

}  // namespace
