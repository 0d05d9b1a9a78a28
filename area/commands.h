// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What the three buttons of the window do. The commands keep no state: they read the window,
// compute, and write back, all through the five operations of WindowOperations, so they run the
// same on the real window and on an in-memory one.
#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// The controls the commands address, named as in the window.
enum class Control { txtLength, txtWidth, lblArea, cmdCalculate, cmdClear, cmdExit };
// Of those, the ones that hold a text the commands read or write, each kind its own type, so
// that reading a button's text or writing a box's caption does not compile.
enum class TextBox {
    txtLength = static_cast<int>(Control::txtLength),
    txtWidth = static_cast<int>(Control::txtWidth)
};
enum class Label { lblArea = static_cast<int>(Control::lblArea) };
constexpr Control ControlOf(TextBox box) {
    return static_cast<Control>(box);
}
constexpr Control ControlOf(Label label) {
    return static_cast<Control>(label);
}

// The commands' whole view of the window. Texts are UTF-8.
class WindowOperations {
  public:
    // The box's whole text, exactly as the user left it.
    virtual std::string ReadText(TextBox box) = 0;
    virtual void SetText(TextBox box, std::string_view text) = 0;
    virtual void SetCaption(Label label, std::string_view text) = 0;
    virtual void MoveFocus(Control control) = 0;
    // Ends the program. Nothing in the window may run after it; the command calling it does
    // nothing further.
    virtual void EndProgram() = 0;

  protected:
    ~WindowOperations() = default;
};

// Shown: the area is in lblArea and the focus on cmdClear. Otherwise the named step overflowed
// and the window was left exactly as it was.
enum class CalculateResult { Shown, LengthTooLarge, WidthTooLarge, AreaTooLarge };
// What the user is told of an overflow, such as "The length is too large."; empty for Shown.
std::string_view OverflowMessage(CalculateResult result);

// `decimalSeparator` is the user's, UTF-8.
[[nodiscard]] CalculateResult Calculate(WindowOperations& form, std::string_view decimalSeparator);
// Clear empties txtWidth, then txtLength, then lblArea, and then moves the focus to txtLength, in
// exactly that order: each write reaches the window as it is made (a front end redraws or tells
// a screen reader of each), so the order is part of what Clear does, and the focus comes last,
// into a window already empty. It cannot fail.
void Clear(WindowOperations& form);
void Exit(WindowOperations& form);

}  // namespace tavrel
