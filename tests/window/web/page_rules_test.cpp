// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/web/page_rules.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/control_index.h"

namespace {

using tavrel::rules::PixelRect;
using tavrel::rules::PixelSize;
namespace layout = tavrel::layout;
namespace rules = tavrel::rules;
using testing_support::Index;

// Each row feeds ScaleForPage one point size, with or without touch, and a stub for the control
// sizes, so the expected factor follows from the stub's figures alone. The factor is the largest
// of 1, the ratios of needed to table size and, on touch, 44 / 33.
TEST(ScaleForPage, NeverShrinksAndOnATouchScreenGrowsToAFingertip) {
    // Buttons whose captions need 7 pixels a point across, boxes 2.5 a point down.
    const auto need = [](std::size_t i, double points) -> PixelSize {
        switch (layout::kControls[i].kind) {
            case layout::Kind::PushButton:
                // At 24 points a caption needs 168 pixels against the table's 81, about 2.07
                // times. That beats the boxes' 60 against 33, about 1.82, so the captions set the
                // factor in that row.
                return {static_cast<int>(points * 7), 20};
            case layout::Kind::TextBox:
                return {0, static_cast<int>(points * 2.5)};
            case layout::Kind::Label:
                // A label reports no need of its own, so it can't push the factor up.
                break;
        }
        return {0, 0};
    };
    const struct {
        double points;
        bool touch;
        tavrel::page::PageScale scale;
        const char* why;
    } rows[] = {
        {9, false, {1, 9}, "the standard size: the table"},
        {24,
         false,
         {168.0 / 81, 24},
         "large text: grown for the captions, and no room can shrink it"},
        {9, true, {44.0 / 33, 12}, "touch: 16 px text, a fingertip high (44 of the table's 33)"},
        {11.5, true, {44.0 / 33, 12}, "touch just under 16 px: brought up to it"},
        {12.5, true, {44.0 / 33, 12.5}, "touch just over: the user's size kept"},
        {18, true, {126.0 / 81, 18}, "touch with the captions wider than the fingertip needs"},
    };
    for (const auto& row : rows) {
        const tavrel::page::PageScale scale =
            tavrel::page::ScaleForPage(row.points, row.touch, need);
        // The factor is a computed quotient and is compared with a few units of rounding allowed.
        // The points are passed through or replaced by 12, both exact in a double, so plain
        // equality holds.
        EXPECT_DOUBLE_EQ(scale.factor, row.scale.factor) << row.why;
        EXPECT_EQ(scale.controlPoints, row.scale.controlPoints) << row.why;
        if (row.touch) {
            for (const layout::ControlSpec& spec : layout::kControls) {
                // The fingertip height is asked only of controls that take the focus; the others
                // may stay lower.
                if (!spec.takesFocus) continue;
                EXPECT_GE(rules::PlaceAt(spec.place, 96 * scale.factor).height,
                          tavrel::page::kTouchTargetPixels)
                    << row.why << ": " << spec.name;
            }
        }
    }
}

// What each control takes on the page at the factor 1: prompts their captions (9 pixels a
// character, 18 high), buttons `button` wide, boxes and the result a line 21 high.
std::array<PixelSize, layout::kControls.size()> PageSizes(int button, double grow = 1) {
    // The array runs parallel to layout::kControls, so an index found for a control there also
    // finds its size here.
    std::array<PixelSize, layout::kControls.size()> sizes{};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        if (spec.look == layout::Look::Prompt) {
            sizes[i] = {static_cast<int>(static_cast<double>(spec.text.size()) * 9 * grow),
                        static_cast<int>(18 * grow)};
        } else {
            // `grow` leaves `button` as it is, so a row's button width is in final pixels even at
            // the factor 2. Width 0 means that the control asks for no width of its own.
            sizes[i] = {spec.kind == layout::Kind::PushButton ? button : 0,
                        static_cast<int>(21 * grow)};
        }
    }
    return sizes;
}

// The rows come in pairs one pixel apart, so a comparison that is off by one fails on one side. At
// 320 the two margins and two gaps of 8 leave 288, a third of which is 96: captions of 96 stay in
// a row, 97 stack. At 264 the column is 248 against a diagram of 249, yet the factor expected is
// 63 / 64, not 248 / 249, so narrowing goes in steps.
TEST(PlacePage, TheWindowWhereItFitsAcrossAndOneColumnWhereNot) {
    // The controls and the diagram take 465 pixels across with a prompt's line to spare, 930 at
    // the factor 2; a column's buttons share what is left of the room after three margins.
    const struct {
        double factor;
        int roomWidth, button;
        bool oneColumn, buttonsInARow;
        double diagramFactor;
        const char* why;
    } rows[] = {
        {1, 465, 62, false, true, 1, "the window's extent exactly fits: the window"},
        {1, 464, 62, true, true, 1, "a pixel narrower: one column"},
        {2, 930, 62, false, true, 2, "grown for large text, exactly fitting"},
        {2, 929, 62, true, true, 2, "grown, a pixel short"},
        {1, 320, 96, true, true, 1, "400 % of 1280: each caption just fits its third"},
        {1, 320, 97, true, false, 1, "a pixel wider: the buttons one below the other"},
        {1, 265, 62, true, true, 1, "the diagram exactly as wide as the column"},
        {1, 264, 62, true, true, 63.0 / 64, "a pixel narrower: the diagram narrowed"},
    };
    for (const auto& row : rows) {
        const auto sizes = PageSizes(row.button, row.factor);
        const tavrel::page::PagePlaces page =
            tavrel::page::PlacePage(row.factor, {row.roomWidth, 300}, sizes);
        EXPECT_EQ(page.oneColumn, row.oneColumn) << row.why;
        // PageWindowWidth has to name the same threshold at which PlacePage changes layout;
        // changing one without the other fails here.
        EXPECT_EQ(page.oneColumn, row.roomWidth < tavrel::page::PageWindowWidth(row.factor))
            << row.why;
        EXPECT_DOUBLE_EQ(page.diagramFactor, row.diagramFactor) << row.why;
        const auto place = [&](std::string_view name) { return page.controls[Index(name)]; };
        // Equal tops for two of the buttons stand for the whole row. In the window layout they
        // must be equal too.
        EXPECT_EQ(place("cmdClear").top == place("cmdCalculate").top, row.buttonsInARow) << row.why;
        EXPECT_LE(page.client.width, row.roomWidth) << row.why << ": nothing scrolls sideways";
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const PixelRect r = page.controls[i];
            EXPECT_LE(r.left + r.width, page.client.width) << row.why << ", control " << i;
            EXPECT_LE(r.top + r.height, page.client.height) << row.why << ", control " << i;
            EXPECT_GE(r.left, 0) << row.why << ", control " << i;
            if (layout::kControls[i].look == layout::Look::Prompt) {
                EXPECT_EQ((PixelSize{r.width, r.height}), sizes[i]) << "a prompt is its caption";
            }
        }
        // With the window's layout only the left and top edges must match the table, since a
        // prompt takes the size of its caption instead.
        if (!row.oneColumn) {
            for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
                const PixelRect table = rules::PlaceAt(layout::kControls[i].place, 96 * row.factor);
                EXPECT_EQ(page.controls[i].left, table.left) << row.why << ", control " << i;
                EXPECT_EQ(page.controls[i].top, table.top) << row.why << ", control " << i;
            }
            EXPECT_EQ(page.diagramOrigin, (rules::PixelPoint{0, 0})) << row.why;
            continue;
        }
        // In the column: each prompt right above what it names, in reading order top to bottom,
        // nothing overlapping, the boxes and the result as wide as the column.
        const int margin = rules::PixelsAt(tavrel::page::kColumnMargin, 96 * row.factor);
        for (const auto& [prompt, box] :
             {std::pair{"Label1", "txtLength"}, std::pair{"Label2", "txtWidth"},
              std::pair{"Label3", "lblArea"}}) {
            EXPECT_EQ(place(prompt).top + place(prompt).height, place(box).top) << row.why;
            EXPECT_EQ(place(prompt).left, place(box).left) << row.why;
            EXPECT_EQ(place(box).width, row.roomWidth - 2 * margin) << row.why;
        }
        int top = 0;
        for (const std::size_t i : rules::ReadingOrder()) {
            // Prompts that name no control are left out of the order check but still go through
            // the overlap check below. Equal tops pass, as buttons in a row share one.
            if (layout::kControls[i].names || layout::kControls[i].look != layout::Look::Prompt) {
                EXPECT_GE(page.controls[i].top, top) << row.why << ", control " << i;
                top = page.controls[i].top;
            }
            for (std::size_t j = 0; j < i; ++j) {
                const PixelRect a = page.controls[i], b = page.controls[j];
                // Edges that merely touch count as apart, which is needed because a box starts
                // exactly where its prompt ends.
                const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                   a.top + a.height <= b.top || b.top + b.height <= a.top;
                EXPECT_TRUE(apart) << row.why << ": controls " << i << " and " << j;
            }
        }
        // The outline below the buttons, its words beside and under it as in the window.
        const PixelRect outline = rules::PlaceAt(layout::kShape1.place, 96 * page.diagramFactor);
        // The outline's place is scaled by the diagram's own factor first and then moved by
        // diagramOrigin, which is in page pixels and may be negative.
        const int outlineLeft = outline.left + page.diagramOrigin.x;
        const int outlineTop = outline.top + page.diagramOrigin.y;
        EXPECT_GE(outlineTop, place("cmdExit").top + place("cmdExit").height + margin) << row.why;
        EXPECT_LE(outlineLeft + outline.width, row.roomWidth - margin) << row.why;
        EXPECT_LE(place("Label5").left + place("Label5").width, outlineLeft) << row.why;
        EXPECT_GE(place("Label4").top, outlineTop + outline.height) << row.why;
    }
}

// Exact pixels pin down what the relations above leave open. Boxes and buttons ask for 21 pixels
// but get 33, and buttons asking for 62 get their full third of 96.
TEST(PlacePage, TheColumnAt400PercentOfADesktopInPixels) {
    // 320 CSS pixels across: a margin of 8, a column of 304, the buttons' thirds 96 each.
    const tavrel::page::PagePlaces page = tavrel::page::PlacePage(1, {320, 200}, PageSizes(62));
    const auto place = [&](std::string_view name) { return page.controls[Index(name)]; };
    EXPECT_EQ(place("Label1"), (PixelRect{8, 8, 144, 18}));
    EXPECT_EQ(place("txtLength"), (PixelRect{8, 26, 304, 33}));
    EXPECT_EQ(place("txtWidth"), (PixelRect{8, 85, 304, 33}));
    // Each group starts 8 below the last: txtWidth ends at 85 + 33 = 118, its successor's prompt
    // takes 126 to 144, and the result follows directly.
    EXPECT_EQ(place("lblArea"), (PixelRect{8, 144, 304, 33}));
    EXPECT_EQ(place("cmdCalculate"), (PixelRect{8, 185, 96, 33}));
    // The third button starts after two thirds and two gaps: 8 + 2 * (96 + 8) = 216.
    EXPECT_EQ(place("cmdExit"), (PixelRect{216, 185, 96, 33}));
    // The diagram from Width's left edge at 200 and the outline's top at 288, moved to (8, 226).
    EXPECT_EQ(page.diagramOrigin, (rules::PixelPoint{-192, -62}));
    EXPECT_EQ(place("Label5"), (PixelRect{8, 274, 45, 18}));
    EXPECT_EQ(place("Label4"), (PixelRect{128, 346, 54, 18}));
    // Label4 ends at 346 + 18 = 364, and a margin of 8 makes 372. That is more than the room's
    // height of 200, so the height may exceed the room while the width may not.
    EXPECT_EQ(page.client, (PixelSize{320, 372}));
}

}  // namespace
