// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// What a tavrel-eval command line asks for, and the small text rules of its answers: pure
// functions, so that every rule of the command line is tested as a table without a process. The
// forms of the command line are written once, in the program's usage (kUsage, tavrel_eval.cpp).
//
// Options may stand in any order before the operands; "--" ends them. An operand that starts
// with "-" and a digit or "." is a number text, not an option, so "tavrel-eval -2 3" and
// "tavrel-eval -.5 4" work. The separator is "." unless --separator gives another, whatever the
// locale: scripts read the answers, and need one format. The first of --help and --version
// answers at once, whatever follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavrel::cli {

enum class Mode { Calculate, Read, Write, Help, Version };

struct Request {
    Mode mode = Mode::Calculate;
    std::string separator = ".";
    std::vector<std::string_view> operands;  // none: one case a line from standard input
    friend bool operator==(const Request&, const Request&) = default;
};

// A mistake in the command line, said in one line (without the program's name).
struct UsageError {
    std::string why;
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

// `windowsHelp`: "/?" asks for the usage too, as Windows programs take it.
[[nodiscard]] std::variant<Request, UsageError> ParseArguments(
    std::span<const std::string_view> args, bool windowsHelp = false);

// The single whose IEEE bits are these 8 hexadecimal digits, either case; nothing for another
// length, a non-digit, a sign, or the bits of an infinity or NaN.
[[nodiscard]] std::optional<float> SingleFromBits(std::string_view bits) noexcept;

// An input quoted in a message: printable ASCII as it is, every other byte and the backslash
// itself as \xHH, so that a pasted escape sequence reaches the terminal as text and not as a
// command, and a typed "\x1b" stays distinct from a real Escape.
[[nodiscard]] std::string Escaped(std::string_view text);

}  // namespace tavrel::cli
