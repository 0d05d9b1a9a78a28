#include "area/commands.h"

#include <optional>

#include "area/number_text.h"

namespace tavrel {
namespace {

// A box's text as a single. The text is read once, here.
std::optional<float> ReadSingle(WindowOperations& form, Control box) {
    const std::optional<double> number = NumberFromText(form.ReadText(box));
    if (!number) return std::nullopt;
    return NarrowToSingle(*number);
}

}  // namespace

CalculateResult Calculate(WindowOperations& form, std::string_view decimalSeparator) {
    // The length is read and narrowed before the width is even read: an overflow in the length
    // must leave the width unread.
    const std::optional<float> length = ReadSingle(form, Control::txtLength);
    if (!length) return CalculateResult::LengthTooLarge;
    const std::optional<float> width = ReadSingle(form, Control::txtWidth);
    if (!width) return CalculateResult::WidthTooLarge;
    const std::optional<float> area = MultiplySingles(*length, *width);
    if (!area) return CalculateResult::AreaTooLarge;

    form.SetCaption(Control::lblArea, TextFromSingle(*area, decimalSeparator));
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
    form.SetText(Control::txtWidth, "");
    form.SetText(Control::txtLength, "");
    form.SetCaption(Control::lblArea, "");
    form.MoveFocus(Control::txtLength);  // ready to type the next length
}

void Exit(WindowOperations& form) {
    form.EndProgram();
}

}  // namespace tavrel
