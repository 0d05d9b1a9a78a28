#include "window/rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrel::rules {
namespace {

constexpr double kTwipsPerInch = 1440.0;

// Twips in pixels, unrounded.
double Exact(int twips, double dotsPerInch) {
    return twips * dotsPerInch / kTwipsPerInch;
}

}  // namespace

std::array<std::size_t, layout::kControls.size()> TabOrder() {
    std::array<std::size_t, layout::kControls.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return layout::kControls[a].tabPosition < layout::kControls[b].tabPosition;
    });
    return order;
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
    // The factor the controls need at `points`: against their exact places, so that the rounded
    // places at that factor are never a pixel short of the need.
    const auto needed = [&](double points) {
        double factor = 1.0;
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const PixelSize want = need(i, points);
            const layout::Twips& place = layout::kControls[i].place;
            if (want.width > 0) {
                factor = std::max(factor, want.width / Exact(place.width, dotsPerInch));
            }
            if (want.height > 0) {
                factor = std::max(factor, want.height / Exact(place.height, dotsPerInch));
            }
        }
        return factor;
    };
    const double largest =
        std::max(1.0, std::min(available.width / Exact(layout::kClientWidth, dotsPerInch),
                               available.height / Exact(layout::kClientHeight, dotsPerInch)));
    const double factor = needed(uiPoints);
    if (factor <= largest) return {factor, uiPoints};
    double points = uiPoints;
    while (points - 0.5 >= kSmallestPoints && needed(points) > largest) points -= 0.5;
    return {largest, points};
}

std::string_view ChoosePromptFace(std::span<const std::string_view> standIns,
                                  const FaceInstalled& installed, const CaptionWidth& width,
                                  double dotsPerInch) {
    if (installed(layout::kPromptFace)) return layout::kPromptFace;
    // The room to spare, in pixels, of the prompt that comes closest to its neighbour.
    const auto slack = [&](std::string_view face) {
        int least = INT_MAX;
        for (const layout::ControlSpec& spec : layout::kControls) {
            if (spec.look != layout::Look::Prompt) continue;
            const int right = PixelsAt(spec.place.left, dotsPerInch) + width(face, spec.text);
            least = std::min(least, PixelsAt(layout::PromptRoom(spec), dotsPerInch) - right);
        }
        return least;
    };
    std::string_view best;
    int bestSlack = INT_MIN;
    for (const std::string_view face : standIns) {
        if (!installed(face)) continue;
        const int room = slack(face);
        if (room > 0) return face;
        if (room > bestSlack) {
            best = face;
            bestSlack = room;
        }
    }
    return best;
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

bool IsCommandButton(Control control) {
    return control == Control::cmdCalculate || control == Control::cmdClear ||
           control == Control::cmdExit;
}

std::optional<Control> PressedByEnter(std::optional<Control> focused, EnterKey key) {
    if (focused && IsCommandButton(*focused) && !key.modified && !key.repeat) return focused;
    return std::nullopt;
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

std::string_view SeparatorForLatinDigits(std::string_view localeSeparator,
                                         std::string_view localeZeroDigit) {
    if (localeSeparator.empty() || (!localeZeroDigit.empty() && localeZeroDigit != "0")) {
        return ".";
    }
    return localeSeparator;
}

}  // namespace tavrel::rules
