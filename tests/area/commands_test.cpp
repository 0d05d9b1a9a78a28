// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "area/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_window.h"

namespace {

using tavrel::CalculateResult;
using tavrel::Control;
using testing_support::RecordingWindow;
using Log = std::vector<std::string>;

// Builds the window the tests hand to Calculate, Clear and Exit, which they then check through its
// texts, focus, log and `ended`. The fields are set directly, so the log starts empty and a test
// can compare the whole of it with what one command did. The caption "old" and the focus on
// cmdCalculate are marks: a command that stops early must leave both as they are, and one that
// runs through must change both.
RecordingWindow WindowWith(std::string length, std::string width) {
    RecordingWindow w;
    w.texts[Control::txtLength] = std::move(length);
    w.texts[Control::txtWidth] = std::move(width);
    w.texts[Control::lblArea] = "old";
    w.focus = Control::cmdCalculate;
    return w;
}

// Only the boxes' texts are read or written and only the result's caption set: a button's text
// or a box's caption is no operation, and does not compile.
template <class T>
concept ReadsText = requires(tavrel::WindowOperations& form, T control) {
    // Never run: the concept asks only whether this call compiles for a T.
    form.ReadText(control);
};
template <class T>
concept SetsCaption = requires(tavrel::WindowOperations& form, T control) {
    form.SetCaption(control, "");
};
// Checked while compiling, so a form that took a plain Control here would stop the build. The
// negated terms matter as much as the first: they keep ReadText closed to the other types.
static_assert(ReadsText<tavrel::TextBox> && !ReadsText<tavrel::Control> &&
              !ReadsText<tavrel::Label>);
static_assert(SetsCaption<tavrel::Label> && !SetsCaption<tavrel::Control> &&
              !SetsCaption<tavrel::TextBox>);

// Each row runs the whole path: read both texts, narrow, multiply, write. 12345 * 6789 is
// 83810205, the nearest single is 83810208, and seven digits of that are 8.381021E+07. &HFFFF
// reads as -1 and &O17 as 15, hence -15.
TEST(Calculate, ShowsTheAreaOfTheTwoTexts) {
    const struct {
        const char *length, *width, *area, *why;
    } cases[] = {
        {"", "", "0", "both empty"},
        {"3", "4", "12", "the typical use"},
        {"2.5", "3", "7.5", "fraction"},
        {"-2", "3", "-6", "negative"},
        {"-2", "0", "0", "negative zero shows no sign"},
        {"1.1", "1.1", "1.21", "single precision, seven digits"},
        {"12345", "6789", "8.381021E+07", "product is no single"},
        {"abc", "5", "0", "no number counts as 0"},
        {"3 cm", "2 cm", "6", "units after the numbers"},
        {"1.00000005", "9999999", "9999999", "narrowed before multiplying (doubles give 1E+07)"},
        {"&HFFFF", "&O17", "-15", "hex times octal"},
        {"3.4028235E38", "1", "3.402823E+38", "largest single"},
    };
    for (const auto& c : cases) {
        // A new window for each row, so that no caption or focus is left over from the row before.
        RecordingWindow w = WindowWith(c.length, c.width);
        ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(w, ".")) << c.why;
        EXPECT_EQ(c.area, w.texts[Control::lblArea]) << c.why;
        EXPECT_EQ(Control::cmdClear, w.focus) << c.why;
    }
}

// The log is compared as a whole, so an extra read, a swapped order or a focus set before the
// caption fails here even if the final window looks right.
TEST(Calculate, ReadsLengthThenWidthOnceThenCaptionThenFocus) {
    RecordingWindow w = WindowWith("3", "4");
    ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(w, "."));
    EXPECT_EQ((Log{"read txtLength", "read txtWidth", "caption lblArea=12", "focus cmdClear"}),
              w.log);
    EXPECT_EQ("3", w.texts[Control::txtLength]);  // boxes untouched
    EXPECT_EQ("4", w.texts[Control::txtWidth]);
}

// The separator goes into the written text alone: "2.5" is still read with a point when "," is
// given. In the second half "7,5" ends at its comma, so the area is 7 * 1.
TEST(Calculate, WritesWithTheGivenSeparator) {
    RecordingWindow w = WindowWith("2.5", "3");
    ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(w, ","));
    EXPECT_EQ("7,5", w.texts[Control::lblArea]);
    // A comma is not read back as a decimal point.
    RecordingWindow again = WindowWith("7,5", "1");
    ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(again, ","));
    EXPECT_EQ("7", again.texts[Control::lblArea]);
}

// The log tells where Calculate stopped. A length too large leaves the width unread; a product too
// large comes after both reads, as with 1E+20 * 1E+20 = 1E+40, where a single ends near 3.4E+38.
// No row may reach the caption or the focus.
TEST(Calculate, OverflowStopsAtTheFailingStepAndNamesIt) {
    const struct {
        const char *length, *width;
        CalculateResult result;
        Log log;
        const char* message;  // what the user is told of it
        const char* why;
    } cases[] = {
        {"1E400",
         "4",
         CalculateResult::LengthTooLarge,
         {"read txtLength"},
         "The length is too large.",
         "length beyond a double"},
        {"3.5E+38",
         "4",
         CalculateResult::LengthTooLarge,
         {"read txtLength"},
         "The length is too large.",
         "length beyond a single"},
        {"&H100000000",
         "4",
         CalculateResult::LengthTooLarge,
         {"read txtLength"},
         "The length is too large.",
         "hex beyond 32 bits"},
        {"3",
         "1E400",
         CalculateResult::WidthTooLarge,
         {"read txtLength", "read txtWidth"},
         "The width is too large.",
         "width beyond a double"},
        {"3",
         "-3.5E+38",
         CalculateResult::WidthTooLarge,
         {"read txtLength", "read txtWidth"},
         "The width is too large.",
         "width beyond a single"},
        {"1E+20",
         "1E+20",
         CalculateResult::AreaTooLarge,
         {"read txtLength", "read txtWidth"},
         "The area is too large.",
         "product too large"},
        {"1E400",
         "1E400",
         CalculateResult::LengthTooLarge,
         {"read txtLength"},
         "The length is too large.",
         "the length fails first"},
    };
    for (const auto& c : cases) {
        RecordingWindow w = WindowWith(c.length, c.width);
        EXPECT_EQ(c.result, tavrel::Calculate(w, ".")) << c.why;
        EXPECT_EQ(c.log, w.log) << c.why;
        // The old area and the focus stay as WindowWith set them: a failed calculation changes
        // nothing in the window.
        EXPECT_EQ("old", w.texts[Control::lblArea]) << c.why;
        EXPECT_EQ(Control::cmdCalculate, w.focus) << c.why;
        EXPECT_EQ(c.message, tavrel::OverflowMessage(c.result)) << c.why;
    }
    EXPECT_EQ("", tavrel::OverflowMessage(CalculateResult::Shown))
        << "an area shown is no overflow";
}

// The second run starts with the first one's caption and focus in the window, and neither may
// influence the result.
TEST(Calculate, SameTextsGiveTheSameArea) {
    RecordingWindow w = WindowWith(" 1.1 ", "3");
    ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(w, "."));
    const std::string first = w.texts[Control::lblArea];
    ASSERT_EQ(CalculateResult::Shown, tavrel::Calculate(w, "."));
    EXPECT_EQ(first, w.texts[Control::lblArea]);
    // Two equal but wrong areas would pass the comparison above, so the value itself is pinned
    // too.
    EXPECT_EQ("3.3", first);
}

// The log proves the order and that Clear reads nothing; the texts and the focus prove the state
// it leaves.
TEST(Clear, EmptiesWidthLengthAreaThenFocusesLength) {
    RecordingWindow w = WindowWith("3", "4");
    tavrel::Clear(w);
    // The order is Clear's own (commands.h): the writes reach the window one by one, and the
    // focus comes last, into a window already empty.
    EXPECT_EQ((Log{"text txtWidth=", "text txtLength=", "caption lblArea=", "focus txtLength"}),
              w.log);
    EXPECT_EQ("", w.texts[Control::txtLength]);
    EXPECT_EQ("", w.texts[Control::txtWidth]);
    EXPECT_EQ("", w.texts[Control::lblArea]);
    EXPECT_EQ(Control::txtLength, w.focus);

    tavrel::Clear(w);  // an empty window: only the focus matters
    EXPECT_EQ("", w.texts[Control::lblArea]);
    EXPECT_EQ(Control::txtLength, w.focus);
}

// The log holds the one entry "end": no box is read, cleared or given the focus on the way out.
// The recording window only notes the end in `ended`, so the test goes on after Exit.
TEST(Exit, EndsTheProgramAndDoesNothingElse) {
    RecordingWindow w = WindowWith("3", "4");
    tavrel::Exit(w);
    EXPECT_EQ((Log{"end"}), w.log);
    EXPECT_TRUE(w.ended);
}

}  // namespace
