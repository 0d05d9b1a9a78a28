// The window's rules without a toolkit: fake measures stand in for Qt's and Windows' own.
#include "window/rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_window.h"
#include "tests/support/mul_div.h"

namespace {

using tavrel::Control;
using tavrel::rules::PixelRect;
using tavrel::rules::PixelSize;
namespace layout = tavrel::layout;
namespace rules = tavrel::rules;

std::size_t Index(std::string_view name) {
    const std::size_t i = layout::IndexOf(name);
    EXPECT_LT(i, layout::kControls.size()) << name;
    return i;
}

TEST(PixelsAt, AgreesWithWindowsIntegerRoundingAtEveryWholeDensity) {
    // MulDivPixels is MulDiv's integer arithmetic; PixelsAt works in doubles so that it can
    // take a scaled, fractional density too. At whole densities they must never differ, halves
    // included.
    for (int dpi = 72; dpi <= 480; ++dpi) {
        for (int twips = 0; twips <= 12000; ++twips) {
            ASSERT_EQ(rules::PixelsAt(twips, dpi), testing_support::MulDivPixels(twips, dpi))
                << twips << " twips at " << dpi << " dpi";
        }
    }
}

TEST(PixelsAt, FractionalDensities) {
    const struct {
        int twips;
        double dpi;
        int pixels;
        const char* why;
    } rows[] = {
        {1215, 96, 81, "the boxes' width at the table's density"},
        {1215, 120, 101, "101.25 rounds down"},
        {1215, 144, 122, "121.5: halves away from zero"},
        {1215, 96 * 1.1, 89, "a scale for large text: 89.1"},
        {10605, 96 * 1.3827160493827162, 978, "the client width at the factor 112/81"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::PixelsAt(row.twips, row.dpi), row.pixels) << row.why;
    }
}

TEST(OutlineSides, EqualSidesAtEveryScale) {
    const struct {
        double dpi;
        std::array<PixelRect, 4> sides;  // top, bottom, left, right
    } rows[] = {
        {96, {{{256, 288, 193, 2}, {256, 399, 193, 2}, {256, 288, 2, 113}, {447, 288, 2, 113}}}},
        // Edges at 320, 360, 561.25 and 501.25; the line 2.5, rounded to 3 on all four sides.
        {120, {{{320, 360, 241, 3}, {320, 498, 241, 3}, {320, 360, 3, 141}, {558, 360, 3, 141}}}},
        // 673.5 and 601.5 round up, and the right and bottom sides still get the full line.
        {144, {{{384, 432, 290, 3}, {384, 599, 290, 3}, {384, 432, 3, 170}, {671, 432, 3, 170}}}},
        {192, {{{512, 576, 386, 4}, {512, 798, 386, 4}, {512, 576, 4, 226}, {894, 576, 4, 226}}}},
    };
    for (const auto& row : rows) {
        const auto sides = rules::OutlineSides(row.dpi);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(sides[i], row.sides[i]) << "side " << i << " at " << row.dpi << " dpi";
        }
    }
}

// Buttons that need `button` for their captions and boxes that need `boxHeight` for a line, at
// 9 points; each grows in proportion to the points.
rules::ControlNeed Needs(PixelSize button, int boxHeight) {
    return [=](std::size_t i, double points) -> PixelSize {
        const double grow = points / 9.0;
        switch (layout::kControls[i].kind) {
            case layout::Kind::PushButton:
                return {static_cast<int>(button.width * grow),
                        static_cast<int>(button.height * grow)};
            case layout::Kind::TextBox:
                return {0, static_cast<int>(boxHeight * grow)};
            case layout::Kind::Label:
                break;
        }
        return {0, 0};
    };
}

TEST(ScaleForText, StandardTextKeepsTheTableExactly) {
    const auto scale = rules::ScaleForText(9, 96, {1920, 1040}, Needs({62, 23}, 21));
    EXPECT_EQ(scale, (rules::WindowScale{1.0, 9.0}));
}

TEST(ScaleForText, TheWindowGrowsJustEnoughForTheWidestNeed) {
    const struct {
        PixelSize button;
        int boxHeight;
        double factor;
        const char* why;
    } rows[] = {
        {{112, 23}, 21, 112.0 / 81, "a caption 112 wide in an 81-pixel button"},
        {{62, 40}, 21, 40.0 / 33, "a caption 40 high"},
        {{62, 23}, 50, 50.0 / 33, "a line of text 50 high in a 33-pixel box"},
        {{100, 23}, 45, 45.0 / 33, "the box's need is the larger one"},
    };
    for (const auto& row : rows) {
        const auto scale =
            rules::ScaleForText(9, 96, {3840, 2100}, Needs(row.button, row.boxHeight));
        EXPECT_DOUBLE_EQ(scale.factor, row.factor) << row.why;
        EXPECT_EQ(scale.controlPoints, 9.0) << row.why;
        // And at that factor every rounded place holds its need.
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const PixelRect place = rules::PlaceAt(layout::kControls[i].place, 96 * scale.factor);
            const PixelSize need = Needs(row.button, row.boxHeight)(i, 9);
            EXPECT_GE(place.width, need.width) << row.why << ", control " << i;
            EXPECT_GE(place.height, need.height) << row.why << ", control " << i;
        }
    }
}

TEST(ScaleForText, NeverLargerThanTheScreenShrinkingTheFontInstead) {
    // Room for 1.2 times the table: the window stops there and the font shrinks in half points
    // until the widest caption (10 pixels a point) fits 1.2 x 81 = 97.2 pixels: 9.5 points.
    const PixelSize room{1414, 723};  // 2 x 707 wide, 723 / 602 = 1.2010 high
    const auto needs = [](std::size_t i, double points) -> PixelSize {
        if (layout::kControls[i].kind != layout::Kind::PushButton) return {0, 0};
        return {static_cast<int>(points * 10), 20};
    };
    const auto scale = rules::ScaleForText(16, 96, room, needs);
    EXPECT_DOUBLE_EQ(scale.factor, 723.0 / 602);
    EXPECT_EQ(scale.controlPoints, 9.5);

    // A screen smaller than the table itself: the window stays at the table's size.
    const auto small = rules::ScaleForText(9, 96, {640, 480}, needs);
    EXPECT_EQ(small, (rules::WindowScale{1.0, 8.0}));
}

// Every face is `perChar` pixels a character, unless listed.
rules::CaptionWidth Widths(std::map<std::string_view, int> perChar) {
    return [perChar](std::string_view face, std::string_view caption) {
        return static_cast<int>(caption.size()) * perChar.at(face);
    };
}
rules::FaceInstalled Installed(std::set<std::string_view> faces) {
    return [faces](std::string_view face) { return faces.count(face) > 0; };
}

TEST(ChoosePromptFace, OkayDElseTheFirstThatFitsElseTheClosest) {
    // "Enter the Length" (16 characters) must end left of txtLength at 112 pixels: 6 a
    // character (96) fits, 7 (112) touches the box, 8 (128) overlaps it.
    const std::array<std::string_view, 3> standIns{"Wide", "Narrow", "Narrower"};
    const auto widths =
        Widths({{"OkayD", 8}, {"Wide", 8}, {"Narrow", 6}, {"Narrower", 5}, {"Touching", 7}});
    const struct {
        std::set<std::string_view> installed;
        std::string_view chosen;
        const char* why;
    } rows[] = {
        {{"OkayD", "Narrow"}, "OkayD", "the designed face, however wide"},
        {{"Wide", "Narrow", "Narrower"},
         "Narrow",
         "the first stand-in that fits, not the narrowest"},
        {{"Wide"}, "Wide", "none fits: the closest there is"},
        {{}, "", "none installed: the toolkit's default"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::ChoosePromptFace(standIns, Installed(row.installed), widths, 96),
                  row.chosen)
            << row.why;
    }
    const std::array<std::string_view, 2> touching{"Touching", "Wide"};
    EXPECT_EQ(rules::ChoosePromptFace(touching, Installed({"Touching", "Wide"}), widths, 96),
              "Touching")
        << "touching the box is closer than overlapping it";
    const std::array<std::string_view, 2> touchingFirst{"Touching", "Narrow"};
    EXPECT_EQ(rules::ChoosePromptFace(touchingFirst, Installed({"Touching", "Narrow"}), widths, 96),
              "Narrow")
        << "a face whose prompt touches its box does not fit: the next that clears it does";
    // At 144 dpi the room is 168 pixels: 11 a character (176) overlaps, 9 (144) fits.
    const auto scaled = Widths({{"Narrow", 9}, {"Wide", 11}});
    EXPECT_EQ(rules::ChoosePromptFace(std::array<std::string_view, 2>{"Wide", "Narrow"},
                                      Installed({"Wide", "Narrow"}), scaled, 144),
              "Narrow");
}

TEST(FitResultPoints, FromTheUiFontDownInHalfPoints) {
    // A label 81 x 33 with a one-pixel frame: 79 x 31 inside, the text from the indent of 2.
    const PixelSize inside{79, 31};
    const struct {
        double advancePerPoint, inkLeft, inkOverhang, bottomPerPoint;
        double points;
        const char* why;
    } rows[] = {
        {6, 0, 0, 2, 9, "short text keeps the UI font: 54 + 2 <= 78"},
        {10, 0, 0, 2, 7.5, "a wide text: 75 + 2 <= 78 at 7.5, not at 8"},
        {6, 0, 30, 2, 7.5, "ink past the advance counts: 6p + 30 + 2 <= 78"},
        {6, -1, 0, 2, 9, "ink a pixel left of the start still clears the frame"},
        {6, -2, 0, 2, rules::kSmallestPoints, "ink on the frame at any size: the smallest"},
        {1, 0, 0, 3.5, 8, "a tall text: 3.5p + 2 <= 30"},
    };
    for (const auto& row : rows) {
        const auto measure = [&](double points) {
            return rules::TextReach{row.advancePerPoint * points, row.inkLeft,
                                    row.advancePerPoint * points + row.inkOverhang, 0,
                                    row.bottomPerPoint * points};
        };
        EXPECT_EQ(rules::FitResultPoints(9, inside, 2, measure), row.points) << row.why;
    }
}

TEST(Click, EachButtonRunsItsCommandAndNothingElseRunsAny) {
    testing_support::RecordingWindow form;
    form.texts[Control::txtLength] = "3";
    form.texts[Control::txtWidth] = "4";
    EXPECT_EQ(rules::Click(Control::cmdCalculate, form, ","), std::nullopt);
    EXPECT_EQ(form.texts[Control::lblArea], "12");
    EXPECT_EQ(form.focus, Control::cmdClear);

    form.texts[Control::txtLength] = "1E+20";
    form.texts[Control::txtWidth] = "1E+20";
    EXPECT_EQ(rules::Click(Control::cmdCalculate, form, "."), "The area is too large.");
    EXPECT_EQ(form.texts[Control::lblArea], "12") << "an overflow leaves the area";

    EXPECT_EQ(rules::Click(Control::cmdClear, form, "."), std::nullopt);
    EXPECT_EQ(form.texts[Control::lblArea], "");
    EXPECT_EQ(form.focus, Control::txtLength);

    const std::size_t before = form.log.size();
    for (Control passive : {Control::txtLength, Control::txtWidth, Control::lblArea}) {
        EXPECT_EQ(rules::Click(passive, form, "."), std::nullopt);
    }
    EXPECT_EQ(form.log.size(), before) << "no command for a box or the result";

    EXPECT_EQ(rules::Click(Control::cmdExit, form, "."), std::nullopt);
    EXPECT_TRUE(form.ended);
}

TEST(Click, EnterPressesOnlyTheFocusedButtonOncePerPress) {
    const struct {
        std::optional<Control> focused;
        rules::EnterKey key;
        std::optional<Control> pressed;
        const char* why;
    } rows[] = {
        {Control::cmdCalculate, {}, Control::cmdCalculate, "the focused button"},
        {Control::cmdClear, {}, Control::cmdClear, "whichever it is"},
        {Control::cmdExit, {}, Control::cmdExit, "Exit too"},
        {Control::txtLength, {}, std::nullopt, "Enter in a box presses no button"},
        {Control::txtWidth, {}, std::nullopt, "in either box"},
        {std::nullopt, {}, std::nullopt, "no control focused"},
        {Control::cmdClear,
         {.repeat = true},
         std::nullopt,
         "a held key's repeat: Calculate, then the focus on Clear, would clear the area"},
        {Control::cmdCalculate, {.modified = true}, std::nullopt, "Ctrl, Shift or Alt+Enter"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::PressedByEnter(row.focused, row.key), row.pressed) << row.why;
    }
    int buttons = 0;
    for (const auto& spec : layout::kControls) {
        if (spec.control && rules::IsCommandButton(*spec.control)) {
            ++buttons;
            EXPECT_EQ(spec.kind, layout::Kind::PushButton) << spec.name;
        }
    }
    EXPECT_EQ(buttons, 3);
}

TEST(SeparatorForLatinDigits, TheSeparatorThatGoesWithLatinDigits) {
    const struct {
        std::string_view separator, zero, expected;
        const char* why;
    } rows[] = {
        {".", "0", ".", "en_US"},
        {",", "0", ",", "de_DE"},
        {",", "0", ",", "ar_DZ and ar_MA write Latin digits with a comma"},
        {"\u066B", "\u0660", ".", "ar_EG: U+066B belongs to Arabic-Indic digits"},
        {"\u066B", "\u06F0", ".", "fa_IR: Persian digits"},
        {"", "0", ".", "no separator known"},
        {",", "", ",", "no digit known: the separator as given"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::SeparatorForLatinDigits(row.separator, row.zero), row.expected) << row.why;
    }
}

TEST(Layout, TabOrderVisitsTheFiveFocusableControlsInTurn) {
    std::vector<std::string_view> stops;
    for (const std::size_t i : rules::TabOrder()) {
        if (layout::kControls[i].takesFocus) stops.push_back(layout::kControls[i].name);
    }
    EXPECT_EQ(stops, (std::vector<std::string_view>{"txtLength", "txtWidth", "cmdCalculate",
                                                    "cmdClear", "cmdExit"}));
}

TEST(Layout, IndexOfAnUnknownNameIsPastTheEnd) {
    EXPECT_EQ(layout::IndexOf("Shape1"), layout::kControls.size());
    EXPECT_EQ(layout::IndexOf("nothing"), layout::kControls.size());
    EXPECT_EQ(layout::kControls[Index("cmdExit")].name, "cmdExit");
}

}  // namespace
