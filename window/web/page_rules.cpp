// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/web/page_rules.h"

#include <algorithm>

namespace tavrel::page {

using rules::ClientAt;
using rules::Exact;
using rules::Extent;
using rules::kSmallestFactor;
using rules::PixelsAt;
using rules::PlaceAt;
using rules::ReadingOrder;
using rules::ScaleForText;
using rules::WindowScale;

// Measures at 96 dots per inch, one dot per CSS pixel, so the factor is relative to the table's
// size at 100%. Touch can raise the text, then the factor; the factor's later growth leaves
// controlPoints as ScaleForText gave it.
PageScale ScaleForPage(double uiPoints, bool touch, const ControlNeed& need) {
    const double points = touch ? std::max(uiPoints, kTouchTextPoints) : uiPoints;
    // Room without end: the window only grows.
    constexpr int kUnbounded = 1 << 24;
    const WindowScale grown = ScaleForText(points, 96, {kUnbounded, kUnbounded}, need);
    double factor = grown.factor;
    if (touch) {
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.takesFocus) {
                // The lowest focusable control decides, since the largest quotient wins: one 22
                // pixels high at factor 1 asks for 44 / 22 = 2, one 44 high only for 1.
                factor = std::max(factor, kTouchTargetPixels / Exact(spec.place.height, 96));
            }
        }
    }
    return {factor, grown.controlPoints};
}

// Taken from the controls' extent, not the table's client, so the blank edge beyond the controls
// may be cut before the page turns to one column.
int PageWindowWidth(double factor) {
    return PixelsAt(Extent().width, 96 * factor);
}

// Both `sizes` and the result's `controls` are indexed as kControls, whatever the reading order.
// The window's layout returns early; the column is built downwards, with `y` as the top of the
// next free line.
PagePlaces PlacePage(double factor, PixelSize room,
                     std::span<const PixelSize, layout::kControls.size()> sizes) {
    const double dpi = 96 * factor;
    PagePlaces page{};
    page.diagramFactor = factor;
    // A prompt takes its caption's size; every other control at least its table's place.
    const auto at = [&](std::size_t i, double dotsPerInch) {
        // The resolution is a parameter because the diagram below tries factors smaller than the
        // page's.
        PixelRect place = PlaceAt(layout::kControls[i].place, dotsPerInch);
        if (layout::kControls[i].look == layout::Look::Prompt) {
            place.width = sizes[i].width;
            place.height = sizes[i].height;
        }
        return place;
    };
    const layout::Twips extent = Extent();
    if (PageWindowWidth(factor) <= room.width) {
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) page.controls[i] = at(i, dpi);
        const PixelSize table = ClientAt(dpi);
        // The room cuts the table's client, but never below the extent: a table height of 400 in a
        // room of 350 with an extent of 380 gives 380.
        page.client = {std::max(PixelsAt(extent.width, dpi), std::min(table.width, room.width)),
                       std::max(PixelsAt(extent.height, dpi), std::min(table.height, room.height))};
        return page;
    }
    page.oneColumn = true;
    const int margin = PixelsAt(kColumnMargin, dpi);
    // A room narrower than its two margins gives a width of 0, not a negative one.
    const int width = std::max(0, room.width - 2 * margin);
    const auto height = [&](std::size_t i) { return std::max(at(i, dpi).height, sizes[i].height); };
    int y = margin;
    const auto order = ReadingOrder();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const layout::ControlSpec& spec = layout::kControls[i];
        if (spec.look == layout::Look::Prompt) {
            if (!spec.names) continue;  // one of the diagram's words: with the diagram
            page.controls[i] = {margin, y, sizes[i].width, sizes[i].height};
            // No margin is added here, so the prompt sits directly on the control it names.
            y += sizes[i].height;
            continue;
        }
        if (spec.kind != layout::Kind::PushButton) {
            page.controls[i] = {margin, y, width, height(i)};
            y += height(i) + margin;
            continue;
        }
        // The buttons that follow one another: a row where each caption fits its share.
        std::size_t end = k;
        while (end < order.size() &&
               layout::kControls[order[end]].kind == layout::Kind::PushButton) {
            ++end;
        }
        // At least 1, as order[k] is itself a button, so the division below never has a zero
        // divisor.
        const int count = static_cast<int>(end - k);
        // Three buttons in 304 pixels with margins of 8 get (304 - 16) / 3 = 96 each. In a very
        // narrow column the share can be negative; no caption then fits and the buttons stack.
        const int share = (width - (count - 1) * margin) / count;
        bool row = true;
        int rowHeight = 0;
        for (std::size_t b = k; b < end; ++b) {
            // One caption too wide stacks the whole group.
            row = row && sizes[order[b]].width <= share;
            rowHeight = std::max(rowHeight, height(order[b]));
        }
        for (std::size_t b = k; b < end; ++b) {
            const int n = static_cast<int>(b - k);
            if (row) {
                page.controls[order[b]] = {margin + n * (share + margin), y, share, rowHeight};
            } else {
                page.controls[order[b]] = {margin, y, width, height(order[b])};
                y += height(order[b]) + margin;
            }
        }
        // Stacked buttons have already moved `y` on, one by one.
        if (row) y += rowHeight + margin;
        // The loop's own ++k then lands on the first control after the group.
        k = end - 1;
    }
    // The diagram: the outline and the words that name its sides, as they stand at a factor.
    const layout::Twips& shape = layout::kShape1.place;
    // Only the words' places scale with `f`; their sizes stay those measured, so the width does
    // not shrink in proportion and the factor has to be searched for.
    const auto diagram = [&](double f) {
        const PixelRect box = PlaceAt(shape, 96 * f);
        int left = box.left, top = box.top;
        int right = box.left + box.width, bottom = box.top + box.height;
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const layout::ControlSpec& spec = layout::kControls[i];
            if (spec.look != layout::Look::Prompt || spec.names) continue;
            const PixelRect word = at(i, 96 * f);
            left = std::min(left, word.left);
            top = std::min(top, word.top);
            right = std::max(right, word.left + word.width);
            bottom = std::max(bottom, word.top + word.height);
        }
        return PixelRect{left, top, right - left, bottom - top};
    };
    double diagramFactor = factor;
    // Steps of 1/64, from 1 to 0.984375 and so on, end at the first width that fits or at
    // kSmallestFactor, where the diagram may still be wider than the column.
    while (diagramFactor > kSmallestFactor && diagram(diagramFactor).width > width) {
        diagramFactor = std::max(kSmallestFactor, diagramFactor - 1.0 / 64);
    }
    const PixelRect block = diagram(diagramFactor);
    page.diagramFactor = diagramFactor;
    // Moves the block's top left corner to the margin and `y`: with block.left 20 and a margin of
    // 8, x is -12, and a word at 20 lands at 8.
    page.diagramOrigin = {margin - block.left, y - block.top};
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::ControlSpec& spec = layout::kControls[i];
        if (spec.look != layout::Look::Prompt || spec.names) continue;
        const PixelRect word = at(i, 96 * diagramFactor);
        page.controls[i] = {word.left + page.diagramOrigin.x, word.top + page.diagramOrigin.y,
                            word.width, word.height};
    }
    // The height is not cut to the room: a longer column scrolls.
    page.client = {room.width, y + block.height + margin};
    return page;
}

}  // namespace tavrel::page
