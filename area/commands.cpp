// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

#include "area/commands.h"

#include <optional>

#include "area/number_text.h"

namespace tavrel {
namespace {

// A box's text as a single. The text is read once, here.
std::optional<float> ReadSingle(WindowOperations& form, TextBox box) {
    const std::optional<double> number = NumberFromText(form.ReadText(box));
    if (!number) return std::nullopt;
    return NarrowToSingle(*number);
}

}  // namespace

CalculateResult Calculate(WindowOperations& form, std::string_view decimalSeparator) {
    // The length is read and narrowed before the width is even read: an overflow in the length
    // must leave the width unread.
    const std::optional<float> length = ReadSingle(form, TextBox::txtLength);
    if (!length) return CalculateResult::LengthTooLarge;
    const std::optional<float> width = ReadSingle(form, TextBox::txtWidth);
    if (!width) return CalculateResult::WidthTooLarge;
    const std::optional<float> area = MultiplySingles(*length, *width);
    if (!area) return CalculateResult::AreaTooLarge;

    form.SetCaption(Label::lblArea, TextFromSingle(*area, decimalSeparator));
    form.MoveFocus(Control::cmdClear);  // so that the next Space or Enter clears the window
    return CalculateResult::Shown;
}

std::string_view OverflowMessage(CalculateResult result) {
    switch (result) {
        case CalculateResult::LengthTooLarge:
            return "The length is too large.";
        case CalculateResult::WidthTooLarge:
            return "The width is too large.";
        case CalculateResult::AreaTooLarge:
            return "The area is too large.";
        case CalculateResult::Shown:
            break;
    }
    return {};
}

void Clear(WindowOperations& form) {
    form.SetText(TextBox::txtWidth, "");
    form.SetText(TextBox::txtLength, "");
    form.SetCaption(Label::lblArea, "");
    form.MoveFocus(Control::txtLength);  // ready to type the next length
}

void Exit(WindowOperations& form) {
    form.EndProgram();
}

}  // namespace tavrel
