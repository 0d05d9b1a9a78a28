// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// The fixed rules by which a typed text becomes a number and an area becomes text.
//
// Everything here is independent of the process locale and of any toolkit: reading uses
// std::from_chars, writing std::to_chars, and the only locale-dependent piece, the decimal
// separator of the area, is a parameter. The single failure of these rules is overflow, returned
// as std::nullopt.
//
// Reading, NumberFromText:
//   1. Space, tab and line feed are removed wherever they stand. Nothing else is: carriage
//      return, no-break space and every other byte ends a number.
//   2. "&H" / "&O" (either case) start a hexadecimal / octal integer: all digits of that base that
//      follow are read. As an unsigned value, one that fits in 16 bits is a 16-bit two's-complement
//      number, one that fits in 32 bits a 32-bit one, and anything larger overflows. "&" followed
//      by anything else, or by "H"/"O" and no digit, reads as 0.
//   3. Otherwise the longest leading text of the form
//          [+|-] digits with at most one "." among or around them, at least one digit
//          optionally followed by (E|e) [+|-] digits
//      is read, correctly rounded to the nearest double (ties to even). "." is the only decimal
//      point. A value beyond the double range overflows; one too small rounds to a subnormal or
//      to zero. A text with no such beginning reads as 0.
//
// Writing, TextFromSingle: the single's exact value is rounded to seven significant digits (ties
// to even); with x the decimal exponent of that rounded value, -4 <= x <= 6 is written as plain
// digits and anything else as d.ddddddE+xx, with trailing zeros (and a bare separator) dropped in
// both. Zero of either sign is "0"; negatives start with "-".
//
// Examples, each checked by tests/area/header_examples_test.cpp (input -> result):
//   read ""                     -> 0
//   read "abc"                  -> 0
//   read " 1 615 "              -> 1615
//   read "3.5cm"                -> 3.5
//   read "1,5"                  -> 1
//   read "$5"                   -> 0
//   read ".5"                   -> 0.5
//   read "5."                   -> 5
//   read "1.2.3"                -> 1.2
//   read "2.5E3"                -> 2500
//   read "1e"                   -> 1
//   read "0x1F"                 -> 0
//   read "inf"                  -> 0
//   read "&H1F"                 -> 31
//   read "&HFFFF"               -> -1
//   read "&H10000"              -> 65536
//   read "&HFFFFFFFF"           -> -1
//   read "&O17"                 -> 15
//   read "&H100000000"          -> overflow
//   read "1E400"                -> overflow
//   read "1E-400"               -> 0
//   write 12                    -> "12"
//   write -6                    -> "-6"
//   write 7.5                   -> "7.5"
//   write 0.02                  -> "0.02"
//   write 0.0001                -> "0.0001"
//   write 0.00001               -> "1E-05"
//   write 1234567               -> "1234567"
//   write 12345678              -> "1.234568E+07"
//   write 1E+30                 -> "1E+30"
//   write 3.4028234663852886E38 -> "3.402823E+38"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrel {

// std::nullopt: the text holds a number too large for a double, or a hex/octal value too large
// for 32 bits.
[[nodiscard]] std::optional<double> NumberFromText(std::string_view text) noexcept;

// Rounds to the nearest single, ties to even; std::nullopt when the result would be infinite.
// Values too small for a single become a subnormal or a zero of the same sign.
[[nodiscard]] std::optional<float> NarrowToSingle(double value) noexcept;

// The exact product rounded once to the nearest single; std::nullopt when that is infinite.
[[nodiscard]] std::optional<float> MultiplySingles(float a, float b) noexcept;

// `value` must be finite. `decimalSeparator` is UTF-8 and may be longer than one byte.
[[nodiscard]] std::string TextFromSingle(float value, std::string_view decimalSeparator = ".");

}  // namespace tavrel
