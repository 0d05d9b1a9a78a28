// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// A second implementation of the number text rules, written apart from area/ and as plainly as
// possible: a regular expression finds the number, the C library converts it in the "C" locale.
// Slow, but simple enough to trust; tests and fuzzers compare the product code against it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oracle {

// std::nullopt: overflow.
std::optional<double> Read(std::string_view text);

// Narrowing by the C library, reading the double's exact hexadecimal text as a single with
// strtof; the product as a plain float multiplication. Neither shares a step with area/, which
// bounds and casts doubles. std::nullopt: overflow (an infinite result).
std::optional<float> Narrow(double value);
std::optional<float> Multiply(float a, float b);

// The seven-digit text of a finite single, from printf's "%.6e".
std::string Write(float value, std::string_view separator);

}  // namespace oracle
