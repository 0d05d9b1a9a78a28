// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// tavrel-eval's command line as a table; tavrel_eval_test.sh runs the program as a whole.
#include "cli/request.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace tavrel::cli {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in Request's own namespace;
// it prints both sides when a comparison of requests fails. The operands appear as a count, so the
// row's why is what tells which command line was tried.
void PrintTo(const Request& r, std::ostream* out) {
    *out << "mode " << static_cast<int>(r.mode) << ", separator \"" << r.separator << "\", "
         << r.operands.size() << " operands";
}
}  // namespace tavrel::cli

namespace {

using tavrel::cli::Mode;
using tavrel::cli::Request;
using tavrel::cli::UsageError;

// The vector is gone when Parse returns, but the views in it point at string literals, which last
// for the whole run. windowsHelp is off by default, so the two tables expect the same on every
// platform.
std::variant<Request, UsageError> Parse(std::vector<std::string_view> args,
                                        bool windowsHelp = false) {
    return tavrel::cli::ParseArguments(args, windowsHelp);
}

TEST(ParseArguments, WhatEachCommandLineAsksFor) {
    const struct {
        std::vector<std::string_view> args;
        // Compared whole, so a row also pins what is dropped or defaulted: the "3" before
        // --version must not remain among the operands, and a row without --separator must report
        // ".".
        Request request;
        const char* why;
    } rows[] = {
        {{}, {Mode::Calculate, ".", {}}, "no arguments: areas from standard input"},
        {{"3", "4"}, {Mode::Calculate, ".", {"3", "4"}}, "one area"},
        {{"-2", "3"}, {Mode::Calculate, ".", {"-2", "3"}}, "\"-\" and a digit is a number"},
        {{"-.5", "4"}, {Mode::Calculate, ".", {"-.5", "4"}}, "\"-\" and a point is a number"},
        {{"3", "-4", "--separator", ","},
         {Mode::Calculate, ",", {"3", "-4"}},
         "options after the operands"},
        {{"--separator", "\xD9\xAB", "1", "2"},
         {Mode::Calculate, "\xD9\xAB", {"1", "2"}},
         "a separator of two bytes"},
        {{"--", "-x", "4"}, {Mode::Calculate, ".", {"-x", "4"}}, "\"--\" ends the options"},
        {{"-", "4"}, {Mode::Calculate, ".", {"-", "4"}}, "a lone \"-\" is an operand"},
        {{"--read"}, {Mode::Read, ".", {}}, "texts from standard input"},
        {{"--read", "&HFFFF"}, {Mode::Read, ".", {"&HFFFF"}}, "one text"},
        {{"--read", "--read", "1"}, {Mode::Read, ".", {"1"}}, "the same mode twice"},
        {{"--write", "7f7fffff"}, {Mode::Write, ".", {"7f7fffff"}}, "one single"},
        {{"--help"}, {Mode::Help, ".", {}}, "help"},
        {{"-h", "--bogus"}, {Mode::Help, ".", {}}, "help answers before what follows"},
        {{"3", "--version"}, {Mode::Version, ".", {}}, "version, after an operand"},
        {{"-V"}, {Mode::Version, ".", {}}, "short version"},
    };
    for (const auto& row : rows) {
        const auto parsed = Parse(row.args);
        // Must hold before std::get, which throws std::bad_variant_access for the other
        // alternative. ASSERT leaves the test at the first such row, while a wrong request below
        // is reported and the loop goes on.
        ASSERT_TRUE(std::holds_alternative<Request>(parsed)) << row.why;
        EXPECT_EQ(std::get<Request>(parsed), row.request) << row.why;
    }
}

// Order decides between help and a mistake: --bogus before --help is an error here, while -h
// before --bogus is help in the table above. With windowsHelp off, "/?" is an ordinary operand and
// fails for being alone, as "3" does.
TEST(ParseArguments, MistakesSayWhatIsWrongAndWhereToLook) {
    const struct {
        std::vector<std::string_view> args;
        // The message without its ending, which is the same for each row and is added at the
        // comparison.
        std::string why;
    } rows[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x1"}, "unknown option -x1"},
        {{"-\x1b[2J"}, "unknown option -\\x1b[2J"},
        {{"--separator"}, "--separator needs a value"},
        {{"--separator", ""}, "--separator needs a non-empty value"},
        {{"--read", "--write"}, "give --read or --write, not both"},
        {{"3"}, "give both LENGTH and WIDTH, or neither"},
        {{"1", "2", "3"}, "give both LENGTH and WIDTH, or neither"},
        {{"--", "--help"}, "give both LENGTH and WIDTH, or neither"},  // no help after "--"
        {{"--read", "1", "2"}, "--read takes at most one TEXT"},
        {{"--write", "3f800000", "0"}, "--write takes at most one BITS"},
        {{"--bogus", "--help"}, "unknown option --bogus"},
        {{"/?"}, "give both LENGTH and WIDTH, or neither"},
    };
    for (const auto& row : rows) {
        const auto parsed = Parse(row.args);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << row.why;
        EXPECT_EQ(std::get<UsageError>(parsed).why, row.why + "; try tavrel-eval --help");
    }
}

TEST(ParseArguments, SlashQuestionMarkIsHelpOnlyOnWindows) {
    EXPECT_EQ(std::get<Request>(Parse({"/?"}, true)).mode, Mode::Help);
    // After "--" even the Windows help switch is an operand, and "1" completes the pair that a
    // calculation needs. The parentheses around the expected request keep the macro from splitting
    // it at its commas.
    EXPECT_EQ(std::get<Request>(Parse({"--", "/?", "1"}, true)),
              (Request{Mode::Calculate, ".", {"/?", "1"}}));
}

// The prefix, sign, non-digit and blank rows are each eight characters long, so a check of the
// length alone would let them through. 7f7fffff and 7f800000 are neighbours: the largest finite
// pattern and infinity, the first to be refused.
TEST(SingleFromBits, ExactlyEightHexDigitsOfAFiniteSingle) {
    const struct {
        std::string_view bits;
        std::optional<std::uint32_t> single;  // its bits, or none
        const char* why;
    } rows[] = {
        {"3f800000", 0x3f800000, "one"},
        {"7F7FFFFF", 0x7f7fffff, "upper case: the largest single"},
        {"80000000", 0x80000000, "negative zero"},
        {"00000001", 0x00000001, "least subnormal, leading zeros"},
        {"3f80000", std::nullopt, "seven digits"},
        {"3f8000000", std::nullopt, "nine digits"},
        {"", std::nullopt, "none"},
        {"0x3f8000", std::nullopt, "a C prefix"},
        {"-3f80000", std::nullopt, "a sign"},
        {"3f80000g", std::nullopt, "a non-digit"},
        {" 3f80000", std::nullopt, "a blank"},
        {"7f800000", std::nullopt, "infinity"},
        {"ff800000", std::nullopt, "negative infinity"},
        {"7fc00000", std::nullopt, "NaN"},
    };
    for (const auto& row : rows) {
        const auto single = tavrel::cli::SingleFromBits(row.bits);
        ASSERT_EQ(single.has_value(), row.single.has_value()) << row.why;
        if (single) {
            // Compares bits because -0.0 == 0.0 as floats, which would hide a lost sign in the
            // 80000000 row.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*single), *row.single) << row.why;
        }
    }
}

TEST(Escaped, PrintableAsciiAsItIsEverythingElseAsHex) {
    const struct {
        // A view can carry the NUL row's length of 3; made from the literal alone it would end
        // after "a".
        std::string_view text, shown;
        const char* why;
    } rows[] = {
        {"3 cm", "3 cm", "printable"},
        {"\x1b[2J", "\\x1b[2J", "Escape never reaches the terminal"},
        {"a\\x1b", "a\\x5cx1b", "a typed backslash stays apart from an escaped byte"},
        {"\t\r\n", "\\x09\\x0d\\x0a", "control characters"},
        {"\x7f", "\\x7f", "DEL"},
        {"\xC3\xA9", "\\xc3\\xa9", "UTF-8, byte by byte"},
        {std::string_view("a\0b", 3), "a\\x00b", "NUL"},
        {"~ ", "~ ", "the ends of printable ASCII"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(tavrel::cli::Escaped(row.text), row.shown) << row.why;
    }
}

}  // namespace
