// The numbers the page and the module's exports agree on beyond tavrel::Control's and
// tavrel::rules::Copies': what tavrel_enter answers. make_page writes them into the page's
// facts.js, so that the page reads the module's answers with the module's own numbers.
#pragma once

namespace tavrel::web {

inline constexpr int kEnterKept = 0;          // the browser keeps the key
inline constexpr int kEnterTakenNothing = 1;  // the window takes it and presses nothing
inline constexpr int kEnterPressesFirst = 2;  // the window presses the button: this plus its number

}  // namespace tavrel::web
