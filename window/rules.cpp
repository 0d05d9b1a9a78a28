// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "window/rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrel::rules {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// How far right a prompt may reach, in twips: the left edge of the nearest control or outline to
// the right of its designed place that shares some of its height (else the client area's edge).
// A font for the prompts that keeps every prompt short of it keeps them clear of their boxes.
constexpr int PromptRoom(const layout::ControlSpec& prompt) {
    const auto overlapsDown = [&prompt](const layout::Twips& t) {
        return t.top < prompt.place.top + prompt.place.height &&
               prompt.place.top < t.top + t.height;
    };
    int room = layout::kClientWidth;
    for (const layout::ControlSpec& other : layout::kControls) {
        if (other.place.left > prompt.place.left && overlapsDown(other.place)) {
            room = std::min(room, other.place.left);
        }
    }
    const layout::Twips& shape = layout::kShape1.place;
    if (shape.left > prompt.place.left && overlapsDown(shape)) room = std::min(room, shape.left);
    return room;
}
static_assert(PromptRoom(layout::kControls[0]) == 1680, "Label1 ends short of txtLength");

}  // namespace

double Exact(int twips, double dotsPerInch) {
    return twips * dotsPerInch / kTwipsPerInch;
}

layout::Twips Extent() {
    int right = layout::kShape1.place.left + layout::kShape1.place.width;
    int bottom = layout::kShape1.place.top + layout::kShape1.place.height;
    for (const layout::ControlSpec& spec : layout::kControls) {
        right = std::max(right, spec.place.left + spec.place.width);
        bottom = std::max(bottom, spec.place.top + spec.place.height);
    }
    constexpr int kLine = 240;
    return {0, 0, right + kLine, bottom + kLine};
}

int PixelsAt(int twips, double dotsPerInch) {
    // std::lround rounds halves away from zero; twips * dpi / 1440 is exact for whole densities,
    // so a half is seen as one.
    return static_cast<int>(std::lround(Exact(twips, dotsPerInch)));
}

PixelRect PlaceAt(const layout::Twips& place, double dotsPerInch) {
    return {PixelsAt(place.left, dotsPerInch), PixelsAt(place.top, dotsPerInch),
            PixelsAt(place.width, dotsPerInch), PixelsAt(place.height, dotsPerInch)};
}

PixelSize ClientAt(double dotsPerInch) {
    return {PixelsAt(layout::kClientWidth, dotsPerInch),
            PixelsAt(layout::kClientHeight, dotsPerInch)};
}

std::array<PixelRect, 4> OutlineSides(double dotsPerInch) {
    const layout::Twips& box = layout::kShape1.place;
    const int left = PixelsAt(box.left, dotsPerInch), top = PixelsAt(box.top, dotsPerInch);
    const int right = PixelsAt(box.left + box.width, dotsPerInch);
    const int bottom = PixelsAt(box.top + box.height, dotsPerInch);
    const int line =
        std::max(layout::kShape1.linePixels,
                 static_cast<int>(std::lround(layout::kShape1.linePixels * dotsPerInch / 96.0)));
    return {{{left, top, right - left, line},
             {left, bottom - line, right - left, line},
             {left, top, line, bottom - top},
             {right - line, top, line, bottom - top}}};
}

WindowScale ScaleForText(double uiPoints, double dotsPerInch, PixelSize available,
                         const ControlNeed& need) {
    // The factors the controls need at `points`, across and down (below 1 where they would fit
    // a smaller window): against their exact places, so that the rounded places at that factor
    // are never a pixel short of the need.
    struct Factors {
        double across = 0, down = 0;
        double Larger() const { return std::max(across, down); }
    };
    const std::size_t result = layout::IndexOf(Control::lblArea);
    const int shortfall =
        std::max(0, need(result, kStandardPoints).width -
                        PixelsAt(layout::kControls[result].place.width, dotsPerInch));
    const auto needed = [&](double points) {
        Factors factors;
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            PixelSize want = need(i, points);
            if (i == result) {
                // All of it up to the standard size, none from half as large again.
                const double share = std::clamp(
                    (1.5 * kStandardPoints - points) / (0.5 * kStandardPoints), 0.0, 1.0);
                want.width -= static_cast<int>(shortfall * share);
            }
            const layout::Twips& place = layout::kControls[i].place;
            if (want.width > 0) {
                factors.across =
                    std::max(factors.across, want.width / Exact(place.width, dotsPerInch));
            }
            if (want.height > 0) {
                factors.down =
                    std::max(factors.down, want.height / Exact(place.height, dotsPerInch));
            }
        }
        return factors;
    };
    const layout::Twips extent = Extent();
    const double largest =
        std::max(kSmallestFactor, std::min(available.width / Exact(extent.width, dotsPerInch),
                                           available.height / Exact(extent.height, dotsPerInch)));
    double factor = std::max(1.0, needed(uiPoints).Larger()), points = uiPoints;
    if (factor > largest) {
        // The largest size whose text fits the smaller controls. A control's own least height
        // (a button's, a box's) does not shrink with its text: where the window is too small
        // for it even at the smallest size, the text need only fit across and as far down as
        // can be.
        const double down = std::max(largest, needed(kSmallestPoints).down);
        while (points - 0.5 >= kSmallestPoints) {
            const Factors want = needed(points);
            if (want.across <= largest && want.down <= down) break;
            points -= 0.5;
        }
        factor = largest;
    }
    const PixelSize table = ClientAt(dotsPerInch * factor);
    return {factor,
            points,
            {std::min(table.width,
                      std::max(available.width, PixelsAt(extent.width, dotsPerInch * factor))),
             std::min(table.height,
                      std::max(available.height, PixelsAt(extent.height, dotsPerInch * factor)))}};
}

PixelSize ClientAfterLayOut(PixelSize now, std::optional<PixelSize> laidOutBefore,
                            PixelSize designed) {
    if (!laidOutBefore || now == *laidOutBefore) return designed;
    return {std::max(now.width, designed.width), std::max(now.height, designed.height)};
}

PixelPoint FrameOnScreen(PixelRect frame, PixelRect room) {
    // The right and bottom limits first, then the left and top, which win where both cannot hold.
    return {std::max(room.left, std::min(frame.left, room.left + room.width - frame.width)),
            std::max(room.top, std::min(frame.top, room.top + room.height - frame.height))};
}

PromptFont ChoosePromptFont(std::span<const std::string_view> standIns,
                            const FaceInstalled& installed, const CaptionWidth& width,
                            double points, double dotsPerInch) {
    // The room to spare, in pixels, of the prompt that comes closest to its neighbour.
    const auto slack = [&](std::string_view face, double size) {
        int least = INT_MAX;
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.look != layout::Look::Prompt) continue;
            const int right = PixelsAt(spec.place.left, dotsPerInch) + width(face, size, spec.text);
            least = std::min(least, PixelsAt(PromptRoom(spec), dotsPerInch) - right);
        }
        return least;
    };
    std::string_view chosen;
    if (installed(layout::kPromptFace)) {
        chosen = layout::kPromptFace;
    } else {
        int closest = INT_MIN;
        for (const std::string_view face : standIns) {
            if (!installed(face)) continue;
            const int room = slack(face, points);
            if (room > closest) {
                chosen = face;
                closest = room;
            }
            if (room > 0) break;
        }
    }
    while (points - 0.5 >= kSmallestPoints && slack(chosen, points) <= 0) points -= 0.5;
    return {chosen, points};
}

double FitResultPoints(double uiPoints, PixelSize inside, int indent, const MeasureText& measure) {
    double points = uiPoints;
    for (; points > kSmallestPoints; points -= 0.5) {
        const TextReach reach = measure(points);
        const double left = indent + std::min(0.0, reach.inkLeft);
        const double right = indent + std::max(reach.advance, reach.inkRight);
        const double top = indent + std::min(0.0, reach.top);
        const double bottom = indent + reach.bottom;
        if (left >= 1 && top >= 1 && right <= inside.width - 1 && bottom <= inside.height - 1) {
            return points;
        }
    }
    return std::max(points, kSmallestPoints);
}

PixelSize ResultNeed(const TextReach& widest, int indent, int frameWidth) {
    const double around = indent + 1 + 2 * frameWidth;
    return {static_cast<int>(std::ceil(std::max(widest.advance, widest.inkRight) + around)),
            static_cast<int>(std::ceil(widest.bottom + around))};
}

bool IsCommandButton(Control control) {
    return control == Control::cmdCalculate || control == Control::cmdClear ||
           control == Control::cmdExit;
}

EnterPress PressedByEnter(std::optional<Control> focused, EnterKey key) {
    if (!focused || !IsCommandButton(*focused)) return {false, std::nullopt};
    if (key.modified || key.repeat) return {true, std::nullopt};
    return {true, focused};
}

std::optional<std::string_view> Click(Control button, WindowOperations& form,
                                      std::string_view decimalSeparator) {
    switch (button) {
        case Control::cmdCalculate: {
            const CalculateResult result = Calculate(form, decimalSeparator);
            if (result != CalculateResult::Shown) return OverflowMessage(result);
            break;
        }
        case Control::cmdClear:
            Clear(form);
            break;
        case Control::cmdExit:
            Exit(form);
            break;
        default:
            break;  // not a button: a click on it runs nothing
    }
    return std::nullopt;
}

Copies WhatCtrlCCopies(bool focusedBoxHasSelection, std::string_view area) {
    if (focusedBoxHasSelection) return Copies::BoxSelection;
    return area.empty() ? Copies::Nothing : Copies::Area;
}

std::string AreaAnnouncement(std::string_view area) {
    return area.empty() ? std::string(kClearedAnnouncement) : ResultName(area);
}

std::string ResultName(std::string_view area) {
    std::string name;
    for (const layout::ControlSpec& spec : layout::kControls) {
        if (spec.names == Control::lblArea) name = spec.text;  // the result's prompt, "Area"
    }
    if (!area.empty()) name += ' ' + std::string(area);
    return name;
}

std::string_view SeparatorForLatinDigits(std::string_view localeSeparator,
                                         std::string_view localeZeroDigit) {
    if (localeSeparator.empty() || (!localeZeroDigit.empty() && localeZeroDigit != "0")) {
        return ".";
    }
    return localeSeparator;
}

}  // namespace tavrel::rules
