// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The window's rules without a toolkit: fake measures stand in for Qt's and Windows' own.
#include "window/rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/control_index.h"
#include "tests/support/fake_window.h"
#include "tests/support/mul_div.h"

namespace tavrel::rules {
void PrintTo(const PromptFont& font, std::ostream* out) {
    *out << '"' << font.face << "\" at " << font.points;
}
void PrintTo(const WindowScale& scale, std::ostream* out) {
    *out << "factor " << scale.factor << ", " << scale.controlPoints << " pt, client "
         << scale.client.width << " x " << scale.client.height;
}
}  // namespace tavrel::rules

namespace {

using tavrel::Control;
using tavrel::rules::PixelRect;
using tavrel::rules::PixelSize;
namespace layout = tavrel::layout;
namespace rules = tavrel::rules;
using testing_support::Index;

// Every other test takes the captions and colours from the table (layout-dump for the scripts):
// this one pins the table's own, as the window must show them, so that a slip there still fails.
TEST(Table, TheWindowsOwnTitleCaptionsAndRed) {
    EXPECT_EQ(layout::kTitle, "Area of a Tavrel");
    const std::map<std::string_view, std::string_view> captions = {
        {"Label1", "Enter the Length"},
        {"Label2", "Enter the Width"},
        {"Label3", "Area"},
        {"cmdCalculate", "Calculate"},
        {"cmdClear", "Clear"},
        {"cmdExit", "Exit"},
        {"Label4", "Length"},
        {"Label5", "Width"},
        {"txtLength", ""},
        {"txtWidth", ""},
        {"lblArea", ""},
    };
    std::map<std::string_view, std::string_view> table;
    for (const auto& spec : layout::kControls) table[spec.name] = spec.text;
    EXPECT_EQ(table, captions);
    const auto rgb = [](layout::Rgb c) { return std::vector<int>{c.red, c.green, c.blue}; };
    EXPECT_EQ(rgb(layout::kShape1.color), (std::vector<int>{255, 0, 0})) << "the outline";
    EXPECT_EQ(rgb(layout::kPromptText), (std::vector<int>{255, 0, 0})) << "the prompts";
    EXPECT_EQ(rgb(layout::kBackground), (std::vector<int>{0, 0, 0})) << "the window";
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
        // The window at the smallest factor, 0.5: the line would scale to 1, but stays 2.
        {48, {{{128, 144, 97, 2}, {128, 199, 97, 2}, {128, 144, 2, 57}, {223, 144, 2, 57}}}},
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
    EXPECT_EQ(scale, (rules::WindowScale{1.0, 9.0, {707, 602}}));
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

TEST(ScaleForText, TheWindowStaysOnTheScreenShrinkingTheFontLast) {
    // Buttons whose captions need 10 pixels a point (at 96 dpi) or `perPoint` at other densities.
    const auto needs = [](double perPoint) {
        return [perPoint](std::size_t i, double points) -> PixelSize {
            if (layout::kControls[i].kind != layout::Kind::PushButton) return {0, 0};
            return {static_cast<int>(points * perPoint), 20};
        };
    };
    // The controls and the diagram take 449 x 424 of the table's 707 x 602 at 96 dpi, 465 x 440
    // with a prompt's line to spare.
    const struct {
        double points, dpi, perPoint;
        PixelSize room;
        rules::WindowScale scale;
        const char* why;
    } rows[] = {
        {9, 96, 10, {1920, 1040}, {90.0 / 81, 9, {786, 669}}, "room for it all: the need's factor"},
        {9,
         96,
         10,
         {1000, 500},
         {90.0 / 81, 9, {786, 500}},
         "the client cut to the screen: only background lost"},
        {16,
         96,
         10,
         {1414, 723},
         {723.0 / 440, 13, {1162, 723}},
         "the controls themselves too large: the largest factor that holds them, 13 pt fits it"},
        {9,
         96,
         6,
         {640, 480},
         {1, 9, {640, 480}},
         "the standard font on a screen smaller than the table"},
        {9, 144, 10, {1350, 700}, {1, 9, {1061, 700}}, "144 dpi on 1366 x 768: the table, cut"},
        {9,
         192,
         12,
         {1350, 700},
         {700.0 / 880, 9, {1125, 700}},
         "192 dpi on 1366 x 768: everything scaled down to the screen"},
        {9,
         96,
         10,
         {0, 0},
         {rules::kSmallestFactor, 4, {233, 220}},
         "no room reported: the smallest factor, the controls' extent, the font as far as it "
         "helps"},
    };
    for (const auto& row : rows) {
        const auto scale = rules::ScaleForText(row.points, row.dpi, row.room, needs(row.perPoint));
        EXPECT_DOUBLE_EQ(scale.factor, row.scale.factor) << row.why;
        EXPECT_EQ(scale.controlPoints, row.scale.controlPoints) << row.why;
        EXPECT_EQ(scale.client, row.scale.client) << row.why;
    }
    // A button that is never less than 25 pixels high, whatever its font: in a window at 0.6 of
    // the table (buttons 48.6 x 19.8) the font comes down until the caption fits across, to
    // 4.5 pt, and no further for the height it cannot help.
    const auto leastHeight = [](std::size_t i, double points) -> PixelSize {
        if (layout::kControls[i].kind != layout::Kind::PushButton) return {0, 0};
        return {static_cast<int>(points * 10), 25};
    };
    const auto floor = rules::ScaleForText(9, 96, {279, 264}, leastHeight);
    EXPECT_DOUBLE_EQ(floor.factor, 264.0 / 440);
    EXPECT_EQ(floor.controlPoints, 4.5);
}

TEST(ScaleForText, TheFontComesDownToTheSmallestSizeAndNoFurther) {
    // No room: the factor 0.5, buttons 40.5 pixels wide. Captions `perPoint` pixels a point.
    const struct {
        int perPoint;
        double points;
        const char* why;
    } rows[] = {
        {27, 1.5, "40 pixels at 1.5 pt: fits one step above the smallest"},
        {40, rules::kSmallestPoints, "40 pixels at 1 pt: fits only at the smallest size"},
        {41, rules::kSmallestPoints, "never fits: the smallest size, not below it"},
    };
    for (const auto& row : rows) {
        const auto need = [&row](std::size_t i, double points) -> PixelSize {
            if (layout::kControls[i].kind != layout::Kind::PushButton) return {0, 0};
            return {static_cast<int>(points * row.perPoint), 20};
        };
        const auto scale = rules::ScaleForText(9, 96, {0, 0}, need);
        EXPECT_DOUBLE_EQ(scale.factor, rules::kSmallestFactor) << row.why;
        EXPECT_EQ(scale.controlPoints, row.points) << row.why;
    }
}

TEST(ScaleForText, TheResultGrowsWithItsTextBeyondTheStandardSize) {
    // Buttons that need 7 pixels a point across; the widest area `perPoint` a point, against a
    // box 81 wide: its shortfall at 9 pt, if any, is allowed there, half of it at 11.25 pt, none
    // from 13.5 pt.
    const auto needs = [](int perPoint) {
        return [perPoint](std::size_t i, double points) -> PixelSize {
            const auto& spec = layout::kControls[i];
            if (spec.kind == layout::Kind::PushButton) return {static_cast<int>(points * 7), 20};
            if (spec.control == Control::lblArea) return {static_cast<int>(points * perPoint), 20};
            return {0, 0};
        };
    };
    const struct {
        double points;
        int perPoint;
        double factor;
        const char* why;
    } rows[] = {
        {9, 12, 1, "108 at 9 pt, 27 short: the table still"},
        {18, 12, 216.0 / 81, "216 at 18 pt, large text: all of it, wider than the buttons"},
        {18, 8, 144.0 / 81, "an area that fits at 9 pt has no shortfall"},
        {12, 6, 84.0 / 81, "then the buttons' need may be the larger"},
        {11.25, 12, (135.0 - 13) / 81, "half way to large text: half the shortfall allowed"},
    };
    for (const auto& row : rows) {
        const auto scale = rules::ScaleForText(row.points, 96, {3840, 2100}, needs(row.perPoint));
        EXPECT_DOUBLE_EQ(scale.factor, row.factor) << row.why;
    }
}

TEST(FrameOnScreen, TheWholeFrameOnTheFreeAreaTopLeftFirst) {
    // A work area from (0, 30), 1366 x 738, as under a top panel.
    const PixelRect room{0, 30, 1366, 738};
    const struct {
        PixelRect frame;
        rules::PixelPoint at;
        const char* why;
    } rows[] = {
        {{100, 100, 709, 631}, {100, 100}, "inside: stays"},
        {{657, 137, 709, 631}, {657, 137}, "touching the right and bottom edges: stays"},
        {{658, 138, 709, 631}, {657, 137}, "a pixel over both: moved back by one"},
        {{-5, 10, 709, 631}, {0, 30}, "over the left and under the panel"},
        {{200, 200, 1500, 900}, {0, 30}, "larger than the room: its top left corner at the room's"},
        {{-10, 300, 1366, 738}, {0, 30}, "exactly the room's size"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::FrameOnScreen(row.frame, room), row.at) << row.why;
    }
}

TEST(ClientAfterLayOut, AWindowTheUserResizedKeepsItsSize) {
    const PixelSize table{707, 602}, larger{978, 833};
    const struct {
        PixelSize now;
        std::optional<PixelSize> before;
        PixelSize designed, client;
        const char* why;
    } rows[] = {
        {{0, 0}, std::nullopt, table, table, "the first layout: the design"},
        {table, table, larger, larger, "as laid out: it grows with the text"},
        {larger, larger, table, table, "and shrinks back"},
        {{1000, 800},
         table,
         larger,
         {1000, 833},
         "enlarged by the user: kept, grown where smaller"},
        {{1000, 900}, table, table, {1000, 900}, "enlarged: kept when the text shrinks"},
        {{600, 500}, table, larger, larger, "made smaller by the user: never below the design"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::ClientAfterLayOut(row.now, row.before, row.designed), row.client)
            << row.why;
    }
}

// Every face is `perChar` pixels a character at 12 points, in proportion at other sizes.
rules::CaptionWidth Widths(std::map<std::string_view, int> perChar) {
    return [perChar](std::string_view face, double points, std::string_view caption) {
        return static_cast<int>(static_cast<double>(caption.size()) * perChar.at(face) * points /
                                12);
    };
}
rules::FaceInstalled Installed(std::set<std::string_view> faces) {
    return [faces](std::string_view face) { return faces.count(face) > 0; };
}

TEST(ChoosePromptFont, OkayDElseTheFirstThatFitsElseTheClosestThenSmallerUntilClear) {
    // "Enter the Length" (16 characters) must end left of txtLength at 112 pixels: 6 a
    // character (96) fits, 7 (112) touches the box, 8 (128) overlaps it.
    const std::array<std::string_view, 5> standIns{"Wide", "Touching", "Narrow", "Narrower",
                                                   "Huge"};
    const auto widths = Widths({{"OkayD", 6},
                                {"Wide", 8},
                                {"Narrow", 6},
                                {"Narrower", 5},
                                {"Touching", 7},
                                {"Huge", 200},
                                {"", 9}});
    const struct {
        std::set<std::string_view> installed;
        rules::PromptFont chosen;
        const char* why;
    } rows[] = {
        {{"OkayD", "Narrow"}, {"OkayD", 12}, "the designed face, where it fits"},
        {{"Wide", "Narrow", "Narrower"},
         {"Narrow", 12},
         "the first stand-in that fits, not the narrowest"},
        {{"Touching", "Narrower"}, {"Narrower", 12}, "touching the box is not fitting"},
        // 16 x 8 x p / 12 pixels: 112 at 10.5 points touches, 106 at 10 clears.
        {{"Wide"}, {"Wide", 10}, "none fits at 12: the closest, smaller until clear"},
        {{"Wide", "Touching"}, {"Touching", 11.5}, "the closest is the one that touches"},
        {{}, {"", 9}, "none installed: the toolkit's default face, smaller until clear"},
        {{"Huge"}, {"Huge", rules::kSmallestPoints}, "never below the smallest size"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::ChoosePromptFont(standIns, Installed(row.installed), widths, 12, 96),
                  row.chosen)
            << row.why;
    }
    // OkayD too comes down, where a density makes it too wide; and the room scales with the
    // density: at 144 dpi it is 168 pixels, so 11 a character (176) overlaps, 9 (144) fits.
    EXPECT_EQ(
        rules::ChoosePromptFont(standIns, Installed({"OkayD"}), Widths({{"OkayD", 8}}), 12, 96),
        (rules::PromptFont{"OkayD", 10}));
    EXPECT_EQ(rules::ChoosePromptFont(std::array<std::string_view, 2>{"Wide", "Narrow"},
                                      Installed({"Wide", "Narrow"}),
                                      Widths({{"Narrow", 9}, {"Wide", 11}}), 12, 144),
              (rules::PromptFont{"Narrow", 12}));
}

TEST(ChoosePromptFont, TheDiagramsWidthStaysShortOfTheOutline) {
    // "Width" stands at 200 pixels, the outline's left side at 256: 56 pixels of room. A face
    // whose "Width" is `width` pixels at 12 pt (in proportion below) and every other caption
    // narrow enough.
    const struct {
        int width;
        double points;
        const char* why;
    } rows[] = {
        {55, 12, "a pixel short of the outline"},
        {56, 11.5, "touching the outline: smaller"},
        {66, 10, "over it: smaller until clear (55 at 10 pt)"},
    };
    for (const auto& row : rows) {
        const rules::CaptionWidth width = [&row](std::string_view, double points,
                                                 std::string_view caption) {
            const double atTwelve =
                caption == "Width" ? row.width : 4.0 * static_cast<double>(caption.size());
            return static_cast<int>(atTwelve * points / 12);
        };
        EXPECT_EQ(rules::ChoosePromptFont({}, Installed({"OkayD"}), width, 12, 96),
                  (rules::PromptFont{"OkayD", row.points}))
            << row.why;
    }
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

TEST(FitResultPoints, FromALargerUiFontOffTheHalfPoints) {
    // A desktop font of 11.25 pt: the steps are 11.25, 10.75, … and never land on the smallest
    // size itself, so the last step would go below it.
    const PixelSize inside{79, 31};
    const struct {
        double advancePerPoint, inkLeft;
        double points;
        const char* why;
    } rows[] = {
        {6, 0, 11.25, "fits at the UI font: 67.5 + 2 <= 78"},
        {7, 0, 10.75, "one step down: 75.25 + 2 <= 78"},
        {6, -2, rules::kSmallestPoints, "never fits: the smallest, not the 0.75 a step gives"},
    };
    for (const auto& row : rows) {
        const auto measure = [&row](double points) {
            return rules::TextReach{row.advancePerPoint * points, row.inkLeft,
                                    row.advancePerPoint * points, 0, points};
        };
        EXPECT_EQ(rules::FitResultPoints(11.25, inside, 2, measure), row.points) << row.why;
    }
}

TEST(FitResultPoints, AClearPixelOnEverySideExactlyAtTheEdge) {
    // Inside 79 x 31, indent 2: the text may reach x = 78 and y = 30 (exclusive), and start at 1.
    // `at9` is the reach at 9 pt; any smaller size fits easily.
    const PixelSize inside{79, 31};
    const struct {
        rules::TextReach at9;
        double points;
        const char* why;
    } rows[] = {
        {{76, 0, 76, 0, 20}, 9, "right edge at 78: a pixel clear"},
        {{77, 0, 77, 0, 20}, 8.5, "right edge at 79: on the frame's inner pixel"},
        {{40, 0, 76, 0, 20}, 9, "ink to 78 past a shorter advance"},
        {{40, 0, 77, 0, 20}, 8.5, "ink to 79"},
        {{40, 0, 40, 0, 28}, 9, "bottom at 30: a pixel clear"},
        {{40, 0, 40, 0, 29}, 8.5, "bottom at 31"},
        {{40, 0, 40, -1, 20}, 9, "ink a pixel above the start: top at 1"},
        {{40, 0, 40, -2, 20}, 8.5, "ink two above: top at 0, on the frame"},
    };
    for (const auto& row : rows) {
        const auto measure = [&row](double points) {
            return points >= 9 ? row.at9 : rules::TextReach{10, 0, 10, 0, 10};
        };
        EXPECT_EQ(rules::FitResultPoints(9, inside, 2, measure), row.points) << row.why;
    }
}

TEST(ResultNeed, TheWidestAreaAtTheIndentAClearPixelAndTheFrame) {
    const struct {
        rules::TextReach widest;
        int indent, frame;
        PixelSize need;
        const char* why;
    } rows[] = {
        {{90, 0, 90, 0, 15}, 2, 1, {95, 20}, "advance 90 + indent 2 + clear 1 + frame 2"},
        {{90, 0, 92.5, 0, 15}, 2, 1, {98, 20}, "ink past the advance counts, rounded up"},
        {{90.2, 0, 90, 0, 15.1}, 2, 1, {96, 21}, "a fraction of a pixel is a whole one"},
        {{90, 0, 90, 0, 15}, 3, 2, {98, 23}, "a larger indent and frame (at 144 dpi)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::ResultNeed(row.widest, row.indent, row.frame), row.need) << row.why;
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
    // `taken`: the window handles the Enter and the toolkit must not (on every button, pressing
    // or not); in a box the toolkit keeps it.
    const struct {
        std::optional<Control> focused;
        rules::EnterKey key;
        bool taken;
        std::optional<Control> pressed;
        const char* why;
    } rows[] = {
        {Control::cmdCalculate, {}, true, Control::cmdCalculate, "the focused button"},
        {Control::cmdClear, {}, true, Control::cmdClear, "whichever it is"},
        {Control::cmdExit, {}, true, Control::cmdExit, "Exit too"},
        {Control::txtLength, {}, false, std::nullopt, "Enter in a box presses no button"},
        {Control::txtWidth, {}, false, std::nullopt, "in either box"},
        {Control::lblArea, {}, false, std::nullopt, "nor on the result"},
        {std::nullopt, {}, false, std::nullopt, "no control focused"},
        {Control::cmdClear,
         {.repeat = true},
         true,
         std::nullopt,
         "a held key's repeat: Calculate, then the focus on Clear, would clear the area"},
        {Control::cmdCalculate,
         {.modified = true},
         true,
         std::nullopt,
         "Ctrl, Shift or Alt+Enter: taken, so the toolkit presses no default button either"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::PressedByEnter(row.focused, row.key),
                  (rules::EnterPress{row.taken, row.pressed}))
            << row.why;
    }
}

TEST(Click, TheCommandButtonsAreTheTablesPushButtons) {
    // A row turned into another kind of control, or a button left out of the commands, would
    // leave a button that Enter and the front ends' bindings treat otherwise than it looks.
    for (const auto& spec : layout::kControls) {
        if (!spec.control) continue;
        EXPECT_EQ(rules::IsCommandButton(*spec.control), spec.kind == layout::Kind::PushButton)
            << spec.name;
    }
}

TEST(AreaAnnouncement, ThePromptAndTheAreaOrThatTheWindowIsEmpty) {
    const struct {
        std::string_view area, said;
        const char* why;
    } rows[] = {
        {"12", "Area 12", "after Calculate: what the result's prompt says, then the area"},
        {"7,5", "Area 7,5", "the area as shown, separator and all"},
        {"-3.402823E+38", "Area -3.402823E+38", "the longest"},
        {"", "Cleared", "after Clear, which empties the result"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::AreaAnnouncement(row.area), row.said) << row.why;
    }
    // Read as an object, an empty result is its prompt alone: "Cleared" would be an old event.
    EXPECT_EQ(rules::ResultName("12"), "Area 12");
    EXPECT_EQ(rules::ResultName(""), "Area");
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

TEST(Layout, CreationOrderKeepsTabOrderAndPutsEachPromptBeforeWhatItNames) {
    std::vector<std::string_view> created, stops;
    for (const std::size_t i : rules::CreationOrder()) {
        created.push_back(layout::kControls[i].name);
        if (layout::kControls[i].takesFocus) stops.push_back(layout::kControls[i].name);
    }
    EXPECT_EQ(created, (std::vector<std::string_view>{"Label3", "lblArea", "Label1", "txtLength",
                                                      "Label2", "txtWidth", "cmdCalculate",
                                                      "cmdClear", "cmdExit", "Label4", "Label5"}));
    EXPECT_EQ(stops, (std::vector<std::string_view>{"txtLength", "txtWidth", "cmdCalculate",
                                                    "cmdClear", "cmdExit"}));
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        EXPECT_EQ(layout::kControls[i].tabPosition, static_cast<int>(i))
            << "the table is in tab order";
    }
}

TEST(Layout, ReadingOrderIsTopToBottomWithEachPromptBeforeItsControl) {
    std::vector<std::string_view> read, stops;
    for (const std::size_t i : rules::ReadingOrder()) {
        read.push_back(layout::kControls[i].name);
        if (layout::kControls[i].takesFocus) stops.push_back(layout::kControls[i].name);
    }
    // The boxes above the result though the table lists it first; the diagram's Width above its
    // Length; Calculate, Clear and Exit on one row, left to right.
    EXPECT_EQ(read, (std::vector<std::string_view>{"Label1", "txtLength", "Label2", "txtWidth",
                                                   "Label3", "lblArea", "cmdCalculate", "cmdClear",
                                                   "cmdExit", "Label5", "Label4"}));
    EXPECT_EQ(stops, (std::vector<std::string_view>{"txtLength", "txtWidth", "cmdCalculate",
                                                    "cmdClear", "cmdExit"}))
        << "a page's Tab follows its order, which must stay the tab order";
}

TEST(Copy, CtrlCCopiesTheAreaUnlessABoxHoldsASelection) {
    const struct {
        bool selection;
        std::string_view area;
        rules::Copies copies;
        const char* why;
    } rows[] = {
        {false, "7,5", rules::Copies::Area, "the area as shown, wherever the focus is"},
        {true, "7,5", rules::Copies::BoxSelection, "a selection in the focused box is the box's"},
        {false, "", rules::Copies::Nothing, "an empty result: the clipboard keeps what it has"},
        {true, "", rules::Copies::BoxSelection, "the box copies even with the result empty"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(rules::WhatCtrlCCopies(row.selection, row.area), row.copies) << row.why;
    }
}

TEST(Layout, IndexOfAnUnknownNameIsPastTheEnd) {
    EXPECT_EQ(layout::IndexOf("Shape1"), layout::kControls.size());
    EXPECT_EQ(layout::IndexOf("nothing"), layout::kControls.size());
    EXPECT_EQ(layout::kControls[Index("cmdExit")].name, "cmdExit");
}

}  // namespace
